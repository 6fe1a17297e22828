/*
 * Drives the asset system by hand, one Tick per frame, against small JSON files in a temporary
 * folder, and checks what its handles report on the way. The fixture writes the files, registers a
 * component and fills the catalog before it builds the system, so a test only issues a request,
 * ticks and reads the handle. Requests finish in Tick, not in the call that makes them, and the
 * live handle count shows whether one was left unreleased. Later tests let a PlayerLoop do the
 * ticking, and catalog parsing is tested without the fixture.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetReference.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "support/TempFolder.hpp"

namespace Platform::Assets {
namespace {

namespace fs = std::filesystem;

// Carries one number from the template file into a live component. The file says 4 and an unread
// field would leave 0, so a test can tell the two apart.
class Marker : public Behaviour {
public:
    int value = 0;
};

class AssetSystemTest : public ::testing::Test {
protected:
    // Catalog entries and files differ on purpose of the failing cases: Missing has an entry but
    // no file, Broken names a component type that is not registered, and Garbage stops in the
    // middle of its objects array. Mending one of them here would break its case in
    // FailingLoadTest.
    AssetSystemTest() {
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        // Root's child is a reference to a template, so loading this scene also has to read
        // templates/Lamp.json.
        Write("scenes/Start.json", R"({"format": "vv-scene", "version": 1, "name": "Start",
            "objects": [{"name": "Root", "children": [{"template": "Lamp"}]}, {"name": "Directional Light"}]})");
        Write("scenes/Broken.json",
              R"({"format": "vv-scene", "version": 1, "objects": [{"components": [{"type": "Nope"}]}]})");
        Write("scenes/Garbage.json", R"({"format": "vv-scene", "version": 1, "objects": [)");
        Write("templates/Lamp.json", R"({"format": "vv-template", "version": 1,
            "root": {"name": "Lamp", "components": [{"type": "Marker", "fields": {"value": 4}}]}})");
        Write("items.json", R"({"items": [1, 2, 3]})");
        registry.Register<Marker>("Marker", [](Marker& m, const Json& f, DocumentContext& ctx) {
            m.value = Fields::GetInt(f, "value", 0, ctx);
        });
        catalog.Add("Start", AssetKind::Scene, "scenes/Start.json");
        catalog.Add("Broken", AssetKind::Scene, "scenes/Broken.json");
        catalog.Add("Garbage", AssetKind::Scene, "scenes/Garbage.json");
        catalog.Add("Missing", AssetKind::Scene, "scenes/Missing.json");
        catalog.Add("Escape", AssetKind::Data, "../outside.json");
        catalog.Add("Lamp", AssetKind::Template, "templates/Lamp.json");
        catalog.Add("Items", AssetKind::Data, "items.json");
        // Built last, once registry and catalog are filled. The registry stays open after that: a
        // test that registers "Marker" again gets the new component from this same system.
        assets = std::make_unique<AssetSystem>(catalog, Files::ResourceStore({root}), scenes, registry);
    }
    // Drops the system while scenes, registry and catalog still exist. If a test has already reset
    // the pointer, this does nothing.
    ~AssetSystemTest() override { assets.reset(); }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a load reads it. It creates no folders, which is why the constructor makes them
    // first.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    TempFolder folder;
    // Initialised from folder, which must stay declared above it because members are built in
    // declaration order.
    fs::path root = folder.Path;
    SceneManager scenes;
    ComponentRegistry registry;
    AssetCatalog catalog;
    std::unique_ptr<AssetSystem> assets;
};

TEST_F(AssetSystemTest, SceneLoadsOverSeveralFramesWithProgressAndReleasesOnUnload) {
    auto handle = assets->LoadSceneAsync("Start");
    std::vector<float> progress{handle.GetPercentComplete()};
    int frames = 0;
    // The cap of 10 frames turns a load that never finishes into a failed expectation instead of a
    // hang.
    while (!handle.IsDone() && frames < 10) {
        assets->Tick();
        ++frames;
        progress.push_back(handle.GetPercentComplete());
    }
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    ASSERT_EQ(handle.GetStatus(), AsyncOperationStatus::Succeeded) << handle.GetError();
    auto scene = handle.GetResult().scene;
    EXPECT_EQ(scene->GetName(), "Start");
    EXPECT_EQ(scene->GetPath(), "Start");
    auto roots = scene->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1]->GetName(), "Directional Light");
    // Follows the nested template: Root's child Lamp comes from the template file, and so does the
    // 4 in its Marker.
    EXPECT_EQ(roots[0]->GetTransform().FindChild("Lamp")->GetGameObject().GetComponent<Marker>()->value, 4);
    EXPECT_EQ(assets->GetLiveHandleCount(), 1);
    // The engine's immediate unload gives the load handle back as well.
    scenes.UnloadScene(*scene);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(assets->GetLiveHandleCount(), 0);
    EXPECT_THROW(handle.GetResult(), AssetError);
}

TEST_F(AssetSystemTest, UnloadSceneAsyncUnloadsAndReleases) {
    auto handle = assets->LoadSceneAsync("Start");
    assets->Tick();
    assets->Tick();
    // The scene and its load handle go within this call, but the unload has a handle of its own
    // that completes on the next Tick and must be released before the live count returns to 0.
    auto unload = assets->UnloadSceneAsync(handle);
    EXPECT_EQ(scenes.GetSceneByName("Start"), nullptr);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(unload.IsDone());
    assets->Tick();
    EXPECT_EQ(unload.GetStatus(), AsyncOperationStatus::Succeeded);
    assets->Release(unload);
    EXPECT_EQ(assets->GetLiveHandleCount(), 0);
}

// One address to load as a scene, and a piece of text that the resulting error must contain.
struct FailingLoad {
    const char* address;
    const char* error;
};

class FailingLoadTest : public AssetSystemTest, public ::testing::WithParamInterface<FailingLoad> {};

TEST_P(FailingLoadTest, ReportsFailedStatusAndLeavesNoScene) {
    // Set in each case but aimed at "Start" only, so the other addresses still fail for their own
    // reasons.
    assets->InjectFailure("Start");
    auto handle = assets->LoadSceneAsync(GetParam().address);
    for (int i = 0; i < 3 && !handle.IsDone(); ++i) assets->Tick();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_NE(handle.GetError().find(GetParam().error), std::string::npos) << handle.GetError();
    EXPECT_THROW(handle.GetResult(), AssetError);
    EXPECT_EQ(scenes.GetSceneCount(), 1);  // only the initial empty scene
    // A failed handle is released like a successful one; failing does not excuse the caller from
    // it.
    assets->Release(handle);
    EXPECT_EQ(assets->GetLiveHandleCount(), 0);
}

// "Lamp" is in the catalog and its file is sound, but it is listed as a template while the test
// asks for a scene, so the kind check is what stops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingLoadTest,
    ::testing::Values(FailingLoad{"Start", "Injected failure"}, FailingLoad{"Nowhere", "Unknown address"},
                      FailingLoad{"Missing", "missing file"}, FailingLoad{"Broken", "unknown component type"},
                      FailingLoad{"Garbage", "not valid JSON"}, FailingLoad{"Lamp", "requested kind"}));

TEST_F(AssetSystemTest, InjectedFailureThenRetrySucceeds) {
    // The count of 1 is used up by the first load. The second request for the same address then
    // takes the usual two ticks and succeeds.
    assets->InjectFailure("Start", 1);
    auto first = assets->LoadSceneAsync("Start");
    assets->Tick();
    EXPECT_EQ(first.GetStatus(), AsyncOperationStatus::Failed);
    assets->Release(first);
    auto second = assets->LoadSceneAsync("Start");
    assets->Tick();
    assets->Tick();
    EXPECT_EQ(second.GetStatus(), AsyncOperationStatus::Succeeded);
}

TEST_F(AssetSystemTest, InstantiateTwiceGivesIndependentInstancesAndReleaseDestroys) {
    GameObject& parent = scenes.CreateGameObject("Parent");
    auto a = assets->InstantiateAsync("Lamp", &parent.GetTransform());
    auto b = assets->InstantiateAsync("Lamp", &parent.GetTransform());
    // Asking for an instance changes nothing in the scene yet; both lamps appear under the parent
    // in the one Tick below.
    EXPECT_FALSE(a.IsDone());
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 0);
    assets->Tick();
    ASSERT_TRUE(a.IsDone() && b.IsDone());
    GameObject* first = a.GetResult().Get();
    GameObject* second = b.GetResult().Get();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Writing 9 to one instance must leave the other at the template's 4, which shows that they
    // share no component state.
    first->GetComponent<Marker>()->value = 9;
    EXPECT_EQ(second->GetComponent<Marker>()->value, 4);
    // An instance can be given back through its object or through its handle. Here the object
    // leads the system to handle a, which turns invalid; below, releasing handle b destroys the
    // second object.
    EXPECT_TRUE(assets->ReleaseInstance(*first));
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 1);
    assets->Release(b);
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 0);
    EXPECT_EQ(assets->GetLiveHandleCount(), 0);
    // The parent was made by the scene manager, so the system has no handle for it and answers
    // false.
    EXPECT_FALSE(assets->ReleaseInstance(parent));
}

TEST_F(AssetSystemTest, InstantiateAtAPoseArrivesInPlaceBeforeItWakes) {
    // Notes the position at the moment Awake runs. The start value of -1 on each axis lets the
    // test tell an Awake that never ran from one that ran at the wrong place.
    class WakeProbe : public Behaviour {
    public:
        void Awake() override { woke = GetGameObject().GetTransform().GetPosition(); }
        Vector3 woke{-1, -1, -1};
    };
    registry.Register<WakeProbe>("Marker");  // the template's component, now probing
    GameObject& parent = scenes.CreateGameObject("Parent");
    parent.GetTransform().SetLocalPosition({0, 10, 0});
    auto handle = assets->InstantiateAsync("Lamp", Pose{{4, 0, -2}, Quaternion::Identity()}, &parent.GetTransform());
    assets->Tick();
    ASSERT_EQ(handle.GetStatus(), AsyncOperationStatus::Succeeded);
    GameObject* lamp = handle.GetResult().Get();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetTransform().GetParent(), &parent.GetTransform());
    auto* probe = lamp->GetComponent<WakeProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(Approximately(probe->woke, {4, 0, -2}));
    // The pose is in world space. With the parent at y = 10, a world position of (4, 0, -2)
    // becomes a local one of (4, -10, -2).
    EXPECT_TRUE(Approximately(lamp->GetTransform().GetLocalPosition(), {4, -10, -2}));
    assets->Release(handle);
}

TEST_F(AssetSystemTest, ParentDestroyedBeforeArrivalFailsAndMakesNothing) {
    GameObject& parent = scenes.CreateGameObject("Parent");
    auto handle = assets->InstantiateAsync("Lamp", &parent.GetTransform());
    // The request was made with a live parent, which is gone by the time the Tick would attach the
    // lamp. The load then fails, and the lamp does not end up at the root of the scene instead.
    parent.Destroy();
    assets->Tick();
    EXPECT_EQ(handle.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_EQ(scenes.GetActiveScene()->GetRootCount(), 0);
}

TEST_F(AssetSystemTest, DataAssetsLoadOnTheNextFrameAndUnsafePathsFail) {
    auto items = assets->LoadAssetAsync("Items");
    // The path behind this entry climbs out of the root folder with "..". Its failure must not
    // disturb the other load in the same Tick.
    auto escape = assets->LoadAssetAsync("Escape");
    assets->Tick();
    ASSERT_EQ(items.GetStatus(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(items.GetResult()->ParseJson()["items"].size(), 3u);
    EXPECT_EQ(escape.GetStatus(), AsyncOperationStatus::Failed);
}

TEST_F(AssetSystemTest, ReferenceIsDoneBeforeAnyLoadThenFollowsItsLoad) {
    AssetReference reference("Items");
    // A reference that has loaded nothing counts as done, so IsDone alone does not say that an
    // asset is there; IsValid does.
    EXPECT_TRUE(reference.IsDone());
    EXPECT_FALSE(reference.IsValid());
    auto handle = reference.LoadAssetAsync(*assets);
    // Asking again while a load is held returns the same handle, so the single ReleaseAsset below
    // brings the live count to 0.
    EXPECT_EQ(reference.LoadAssetAsync(*assets), handle);
    EXPECT_FALSE(reference.IsDone());
    assets->Tick();
    EXPECT_TRUE(reference.IsDone());
    // The text {"items": [1, 2, 3]} is 20 bytes long, so editing it in the fixture changes this
    // number.
    EXPECT_EQ(handle.GetResult()->bytes.size(), 20u);
    reference.ReleaseAsset(*assets);
    EXPECT_TRUE(reference.IsDone());
    EXPECT_EQ(assets->GetLiveHandleCount(), 0);
}

TEST_F(AssetSystemTest, WaitingTaskResumesInTheLoopWithTheResult) {
    PlayerLoop loop;
    assets->BindToLoop(loop);
    auto handle = assets->LoadAssetAsync("Items");
    auto task = handle.Wait();
    auto result = loop.RunUntilComplete(task, 10);
    EXPECT_EQ(result->address, "Items");
    auto failing = assets->LoadAssetAsync("Nowhere");
    auto failed = failing.Wait();
    // A failed load surfaces as an exception from the waiting task, and RunUntilComplete passes it
    // on to its caller.
    EXPECT_THROW(loop.RunUntilComplete(failed, 10), AssetError);
}

// Records progress once per frame until the load is done, then once more for the final value. Both
// references must outlive the task, since the coroutine uses them after it has been suspended.
Task<int> LoadReportingProgress(AssetSystem& assets, std::vector<float>& progress) {
    auto handle = assets.LoadSceneAsync("Start");
    while (!handle.IsDone()) {
        progress.push_back(handle.GetPercentComplete());
        co_await NextFrame();
    }
    progress.push_back(handle.GetPercentComplete());
    co_return handle.GetResult().scene->GetRootCount();
}

TEST_F(AssetSystemTest, SceneLoadDrivenByTheFrameLoopReportsProgressEachFrame) {
    PlayerLoop loop;
    scenes.BindToLoop(loop);
    assets->BindToLoop(loop);
    std::vector<float> progress;
    auto task = LoadReportingProgress(*assets, progress);
    const int before = loop.Time().FrameCount;
    EXPECT_EQ(loop.RunUntilComplete(task, 10), 2);
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    // Two frames give three readings: 0.0 before the first tick, 0.5 after it and 1.0 after the
    // second.
    EXPECT_EQ(loop.Time().FrameCount - before, 2);
    // The loop is local to this test and is destroyed before the fixture's scenes, so the binding
    // is undone while both exist.
    scenes.UnbindFromLoop();
}

// Loops other than the current one stay alive: rebinding and destruction must take the tick out of them too.
TEST_F(AssetSystemTest, TickLeavesItsLoopWhenThatLoopIsNotCurrent) {
    PlayerLoop first;
    assets->BindToLoop(first);
    PlayerLoop second;  // current from here on
    assets->BindToLoop(second);
    auto handle = assets->LoadAssetAsync("Items");
    first.RunFrame();
    EXPECT_FALSE(handle.IsDone());  // the old binding ticked the load
    // This load needs a single tick, so the loop whose frame completes it is the one that drives
    // the system.
    second.RunFrame();
    EXPECT_TRUE(handle.IsDone());
    assets->Release(handle);
    assets.reset();
    first.RunFrames(2);  // a tick left behind would run on the destroyed system
    second.RunFrames(2);
}

TEST(AssetCatalogTest, LoadsFromTheStoreAndTheShippedCatalogIsValid) {
    const auto root = fs::temp_directory_path() / "vv-catalog-test";
    fs::create_directories(root);
    // An absent catalog is not an error, but one that cannot be parsed is. The store is therefore
    // read once before the file is written, and the folder is removed at the end so that the next
    // run starts without it.
    EXPECT_EQ(AssetCatalog::Load(Files::ResourceStore({root})).Count(), 0);  // missing: empty
    std::ofstream(root / "catalog.json") << "{\"format\": \"vv-catalog\", \"version\": 1, \"assets\": [";
    EXPECT_THROW(AssetCatalog::Load(Files::ResourceStore({root})), AssetError);  // truncated
    fs::remove_all(root);
    EXPECT_NO_THROW(AssetCatalog::Load(Files::ResourceStore::Default()));
}

TEST(AssetCatalogTest, ReadsEntriesAndRejectsBadDocuments) {
    auto catalog = AssetCatalog::FromJson(Json::parse(
        R"({"format": "vv-catalog", "version": 1, "assets": [{"address": "Start", "kind": "scene", "path": "scenes/Start.json"}]})"));
    ASSERT_TRUE(catalog.Find("Start"));
    EXPECT_EQ(catalog.Find("Start")->kind, AssetKind::Scene);
    // Each text is valid JSON, so the parse succeeds and the AssetError has to come from FromJson.
    // In order: not an object, a wrong version, no assets, an unknown kind, an empty address, and
    // an entry that is a number.
    for (const char* bad :
         {R"([])", R"({"format": "vv-catalog", "version": 2, "assets": []})",
          R"({"format": "vv-catalog", "version": 1})",
          R"({"format": "vv-catalog", "version": 1, "assets": [{"address": "A", "kind": "movie", "path": "a"}]})",
          R"({"format": "vv-catalog", "version": 1, "assets": [{"address": "", "kind": "data", "path": "a"}]})",
          R"({"format": "vv-catalog", "version": 1, "assets": [7]})"})
        EXPECT_THROW(AssetCatalog::FromJson(Json::parse(bad)), AssetError) << bad;
}

}  // namespace
}  // namespace Platform::Assets
