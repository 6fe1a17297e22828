// Scene entities over real asset loads: progress order, state order and timing, retries, scene changes.
#include <fstream>

#include <gtest/gtest.h>

#include "app/scenes/SceneLoading.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/DeviceFacts.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Ecs::Scenes;

// Keeps each reported value, repeats included, because the tests compare the whole sequence.
struct ProgressRecorder : ISceneProgressListener {
    std::vector<float> Values;
    void OnProgress(float value) override { Values.push_back(value); }
};

// Several recorders write to one shared log, so the order between listeners shows there, while
// Frames stays separate for each recorder.
struct StateRecorder : IOnSceneStateChangedListener {
    StateRecorder(std::string name, std::vector<std::string>& log, Platform::PlayerLoop& loop)
        : Name(std::move(name)), Log(log), Loop(loop) {}
    void OnSceneStateChanged(Ecs::Entity scene, ESceneState state) override {
        // An entry reads listener:scene:state, with the state as its number: "global:A:2" is the
        // global listener hearing that A is Loaded.
        Log.push_back(Name + ":" + ArchScene(scene) + ":" + std::to_string(static_cast<int>(state)));
        Frames.push_back({state, Loop.Time().FrameCount});
    }
    // Finds the world through the entity's own WorldId; the entity must be alive and carry a
    // SceneEntry.
    static std::string ArchScene(Ecs::Entity scene) {
        return Ecs::World::Get(scene.WorldId)->Get<SceneEntry>(scene).Scene.ToString();
    }
    std::string Name;
    std::vector<std::string>& Log;
    Platform::PlayerLoop& Loop;
    std::vector<std::pair<ESceneState, int>> Frames;
};

// The fatal size check leaves this helper before the loop could read past the shorter list. It
// does not end the calling test.
void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << i;
}

class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"AManager", "A", "BManager", "B"}) {
            // The stream is a temporary, closed at the end of the statement, so the file is
            // complete before anything loads it.
            std::ofstream(Folder.Path / (std::string(name) + ".json"))
                << R"({"format": "vv-scene", "version": 1, "objects": [{"name": "Root"}]})";
            catalog.Add(name, Platform::Assets::AssetKind::Scene, std::string(name) + ".json");
        }
        assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, Platform::Files::ResourceStore({Folder.Path}),
                                                                 manager);
        assets->BindToLoop(loop);
        // Device facts are static and outlive the fixture, so they are reset on both sides: a test
        // that goes offline must not affect the next.
        Platform::Services::Device::Reset();
    }
    void TearDown() override { Platform::Services::Device::Reset(); }

    // Builds the splash scope's services by hand over `entries`.
    void Start(std::vector<SceneEntry> entries) {
        ScenesDatabaseAsset asset{std::move(entries)};
        database = std::make_unique<ScenesDatabase>(asset);
        global = std::make_shared<StateRecorder>("global", log, loop);
        fanOut = std::make_unique<GlobalSceneStateChangedSystem>(
            context, std::vector<std::shared_ptr<IOnSceneStateChangedListener>>{global});
        local = std::make_shared<StateRecorder>("local", log, loop);
        // Adds the scope's own listeners to those of the global system, until Dispose takes them
        // out again.
        container = std::make_unique<LocalSceneStateChangedContainer>(
            std::vector<std::shared_ptr<IOnSceneStateChangedListener>>{local});
        container->Initialize();
        progress = std::make_shared<ProgressRecorder>();
        loader = std::make_shared<AsyncSceneWithProgressLoader>(*assets, progress);
        sceneLoader = std::make_unique<SceneLoaderSystem>(context, loader, *assets, manager);
        // Makes the scene entities and reports their state 0. It must come after both listener
        // groups are in place, or they would miss these first states.
        ScenesInitializeSystem(context, *database).Initialize();
        tick = loop.Add(Platform::LoopPhase::Tick, "scene loader", [this] { sceneLoader->Tick(); });
    }

    // Searches by content address and gives Null when nothing matches. Callers use the result
    // unchecked, so the name must be one passed to Start.
    Ecs::Entity EntityOf(const std::string& scene) {
        Ecs::Entity found = Ecs::Entity::Null;
        Ecs::QueryDescription q;
        q.WithAll<SceneEntry>();
        context.World.ForEach<SceneEntry>(q, [&](Ecs::Entity e, SceneEntry& s) {
            if (s.Scene.ToString() == scene) found = e;
        });
        return found;
    }
    bool IsLoaded(const std::string& scene) {
        return context.World.Get<ESceneState>(EntityOf(scene)) == ESceneState::Loaded;
    }

    TempFolder Folder;
    Platform::PlayerLoop loop{1.0f / 60.0f};
    Platform::SceneManager manager;
    Platform::Assets::AssetCatalog catalog;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    SceneContext context;
    std::unique_ptr<ScenesDatabase> database;
    std::vector<std::string> log;
    std::shared_ptr<StateRecorder> global, local;
    std::unique_ptr<GlobalSceneStateChangedSystem> fanOut;
    std::unique_ptr<LocalSceneStateChangedContainer> container;
    std::shared_ptr<ProgressRecorder> progress;
    std::shared_ptr<AsyncSceneWithProgressLoader> loader;
    std::unique_ptr<SceneLoaderSystem> sceneLoader;
    // Declared last and so destroyed first: its callback uses sceneLoader through this and must be
    // gone before the loader is.
    Platform::Subscription tick;
};

TEST_F(SceneLoadingTest, CleanLoadReportsTheBarInOrderAndWritesStatesToEveryListenerInOrder) {
    // Only A is marked as first, so A loads by itself while B gets an entity in state 0 and stays
    // there.
    Start({{true, SceneId("A"), "AManager"}, {false, SceneId("B"), "BManager"}});
    ASSERT_TRUE(loop.RunUntil([&] { return IsLoaded("A"); }, 200));

    // The manager scene fills 0 to 0.3 and the content scene 0.3 to 0.6, each reporting start,
    // middle and end: 0, 0.15, 0.3, then 0.3, 0.45, 0.6. The last 0.6 is reported once more after
    // both.
    ExpectValues(progress->Values, {0.0f, 0.15f, 0.3f, 0.3f, 0.45f, 0.6f, 0.6f});
    EXPECT_EQ(log, (std::vector<std::string>{"global:A:0", "local:A:0", "global:B:0", "local:B:0", "global:A:1",
                                             "local:A:1", "global:A:2", "local:A:2"}));
    // PrepareToLoad, 4 frames, manager (2 frames), 3 frames, content (2 frames), 2 + 2 frames, 5 frames.
    ASSERT_EQ(global->Frames.size(), 4u);
    // The four entries are A:0, B:0, A:1 and A:2, so this is the time from the start of the load
    // to Loaded, 20 frames in all.
    EXPECT_EQ(global->Frames[3].second - global->Frames[2].second, 4 + 2 + 3 + 2 + 2 + 2 + 5);
    const Ecs::Entity a = EntityOf("A");
    EXPECT_TRUE(context.World.Has<Current>(a));
    EXPECT_FALSE(context.World.Has<MarkToLoad>(a));
    // The manager scene becomes the active one; the content scene is reached through
    // ScenesInstance.
    EXPECT_EQ(manager.GetActiveScene()->GetName(), "AManager");
    EXPECT_EQ(context.World.Get<ScenesInstance>(a).Scene.GetResult().scene->GetName(), "A");
}

TEST_F(SceneLoadingTest, ChangingSceneUnloadsTheCurrentPairFirstAndGivesItsHandlesBack) {
    Start({{true, SceneId("A"), "AManager"}, {false, SceneId("B"), "BManager"}});
    ASSERT_TRUE(loop.RunUntil([&] { return IsLoaded("A"); }, 200));
    // Taken now because A loses its ScenesInstance when it is unloaded.
    auto oldContent = context.World.Get<ScenesInstance>(EntityOf("A")).Scene.GetResult().scene;
    log.clear();
    // MarkToLoad is the request for a change. A has to go through its unloading states 3 and 4
    // before B enters state 1.
    context.World.Add<MarkToLoad>(EntityOf("B"));
    ASSERT_TRUE(loop.RunUntil([&] { return IsLoaded("B"); }, 400));

    EXPECT_EQ(log, (std::vector<std::string>{"global:A:3", "local:A:3", "global:A:4", "local:A:4", "global:B:1",
                                             "local:B:1", "global:B:2", "local:B:2"}));
    EXPECT_FALSE(oldContent->IsLoaded());
    EXPECT_FALSE(context.World.Has<Current>(EntityOf("A")));
    EXPECT_FALSE(context.World.Has<ScenesInstance>(EntityOf("A")));
    EXPECT_TRUE(context.World.Has<Current>(EntityOf("B")));
    // One handle for the manager scene and one for the content scene; four would mean that the old
    // pair was never given back.
    EXPECT_EQ(assets->GetLiveHandleCount(), 2);  // the new pair only
}

TEST_F(SceneLoadingTest, FailedLoadsWaitForTheNetworkAndRetryFromTheStartOfTheirSlice) {
    Platform::Services::DeviceFacts offline;
    offline.NetworkReachable = false;
    Platform::Services::Device::Set(offline);
    // Only the content scene fails, twice, so the manager scene loads normally and gives the first
    // three values, which are cut off below.
    assets->InjectFailure("A", 2);
    Start({{true, SceneId("A"), "AManager"}});
    ASSERT_TRUE(loop.RunUntil([&] { return IsLoaded("A"); }, 1000));

    EXPECT_EQ(loader->FailedLoads(), 2);
    // Each failed try of the content scene ends at once and the next try starts its slice again at 0.3.
    const std::vector<float> content(progress->Values.begin() + 3, progress->Values.end());
    // Two failed tries give 0.3, 0.6 each, without a middle value. The third gives 0.3, 0.45, 0.6,
    // and the closing 0.6 follows.
    ExpectValues(content, {0.3f, 0.6f, 0.3f, 0.6f, 0.3f, 0.45f, 0.6f, 0.6f});
    // Two waits of 10 x 100 ms for the network.
    EXPECT_GE(global->Frames.back().second - global->Frames[1].second, 20 + 2 * 60);
    EXPECT_EQ(assets->GetLiveHandleCount(), 2);  // failed tries were released
}

TEST_F(SceneLoadingTest, NoFirstEntryLoadsNothingAndAnEndedScopeHearsNoMoreStates) {
    Start({{false, SceneId("A"), "AManager"}});
    // Disposed after Start, so the local listener has heard state 0 and must hear nothing from
    // here on.
    container->Dispose();
    loop.RunFrames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"global:A:0", "local:A:0"}));
    EXPECT_TRUE(progress->Values.empty());
    // Without a first entry loading starts only on request, and then works as usual.
    context.World.Add<MarkToLoad>(EntityOf("A"));
    ASSERT_TRUE(loop.RunUntil([&] { return IsLoaded("A"); }, 200));
    // Local listeners are told after global ones, so a local listener still registered would have
    // written the last entry.
    EXPECT_EQ(log.back(), "global:A:2");
    EXPECT_EQ(GlobalSceneStateChangedSystem::LocalCount(), 0u);
}

}  // namespace
