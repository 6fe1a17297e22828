/*
 * Checks prefab lookup by name, the free lists that spawning and despawning draw on, and the typed
 * cache of data assets. An instance is made by a spawn request, goes back by name and object or by
 * its id, and is handed out again in last-returned-first order. Tests that look at where returned
 * instances live set the container before the first despawn. Failures are matched by message text,
 * since the messages name the template that was asked for.
 */
#include <memory>

#include <nlohmann/json.hpp>

#include "PoolFixture.hpp"
#include "platform/core/Errors.hpp"

namespace WorldTest {
namespace {

using Ecs::Game::CompoundPrefabProvider;
using Ecs::Game::Instance;
using Ecs::Game::PrefabRecord;
using Platform::Quaternion;
using Platform::Vector3;

TEST(CompoundPrefabProviderTest, NamesResolveAcrossArraysAndFaultsNameTheTemplate) {
    // "B" is listed with an empty text, which separates the two questions: Has goes by the name
    // alone and says yes, while Get refuses the entry.
    std::vector<std::vector<PrefabRecord>> arrays{{{"A", "a.json"}}, {{"B", ""}}};
    CompoundPrefabProvider provider(arrays);
    EXPECT_EQ(provider.Get("A"), "a.json");
    EXPECT_TRUE(provider.Has("B"));
    EXPECT_FALSE(provider.Has("C"));
    try {
        provider.Get("B");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Prefab \"B\" has null prefab!");
    }
    try {
        provider.Get("C");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Prefab \"C\" not found!");
    }
    // "A" already stands in the first array, so the clash is found across arrays and raised by the
    // constructor, before any lookup.
    arrays.push_back({{"A", "other.json"}});
    try {
        CompoundPrefabProvider twice(arrays);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Two prefabs with same name \"A\" added!");
    }
}

class PrefabPoolsTest : public PoolFixture {};

TEST_F(PrefabPoolsTest, ReturnedInstancesComeBackLastFirstUnderTheContainer) {
    Platform::GameObject& container = scenes.CreateGameObject("PrewarmContainer");
    instances->SetParent(&container.GetTransform());
    std::vector<Instance> made;
    // All three are taken before any is returned, so the pool has nothing to reuse and must make
    // three separate instances.
    for (int i = 0; i < 3; ++i) made.push_back(Take(prefabs->Spawn("Tree", {}, Quaternion::Identity(), true)));
    // New instances are made under "Parent", active as their template.
    EXPECT_EQ(made[0]->GetTransform().GetParent(), parent->Parent());
    EXPECT_TRUE(made[0]->IsActiveSelf());
    // Returning 0, 1, 2 leaves number 2 as the latest return, which the countdown below relies on.
    for (auto& instance : made) prefabs->Despawn("Tree", instance.Require());
    EXPECT_EQ(instances->FreeCount("Tree"), 3u);

    const Vector3 at{4, 0, 2};
    // The index also picks the active flag: 2 and 1 are asked for active, 0 inactive, so reuse is
    // checked both ways.
    for (int i = 2; i >= 0; --i) {
        auto request = prefabs->Spawn("Tree", at, Quaternion::Euler(0, 90, 0), i != 0);
        ASSERT_TRUE(request.IsReady()) << "a warm pool answers at once";
        Instance back = request.Value();
        EXPECT_TRUE(back == made[static_cast<std::size_t>(i)]) << i;
        // Reused instances stay under the container, placed in world space.
        EXPECT_EQ(back->GetTransform().GetParent(), &container.GetTransform());
        EXPECT_TRUE(Platform::Approximately(back->GetTransform().GetPosition(), at));
        EXPECT_EQ(back->IsActiveSelf(), i != 0);
    }
}

TEST_F(PrefabPoolsTest, InactiveSpawnsAndDespawnedPoses) {
    Platform::GameObject& container = scenes.CreateGameObject("PrewarmContainer");
    // The container sits off the origin so that local and world poses differ: a reset to world
    // zero would read as local (-10, 0, 0) below and fail.
    container.GetTransform().SetPosition({10, 0, 0});
    instances->SetParent(&container.GetTransform());
    Instance fresh = Take(prefabs->Spawn("Rock", {1, 2, 3}, Quaternion::Identity(), false));
    EXPECT_FALSE(fresh->IsActiveSelf());
    EXPECT_TRUE(Platform::Approximately(fresh->GetTransform().GetPosition(), Vector3{1, 2, 3}));

    // Scale and rotation are changed first, otherwise the reset on despawn could not be told from
    // a pose that was never touched.
    fresh->GetTransform().SetLocalScale({3, 3, 3});
    fresh->GetTransform().SetLocalRotation(Quaternion::Euler(10, 20, 30));
    prefabs->Despawn("Rock", fresh.Require());
    const Platform::Transform& t = fresh->GetTransform();
    EXPECT_FALSE(fresh->IsActiveSelf());
    EXPECT_EQ(t.GetParent(), &container.GetTransform());
    EXPECT_EQ(t.GetLocalPosition(), Vector3{});
    EXPECT_EQ(t.GetLocalRotation(), Quaternion::Identity());
    EXPECT_EQ(t.GetLocalScale(), Vector3::One());

    Instance reused = Take(prefabs->Spawn("Rock", {}, Quaternion::Identity(), false));
    // The same object must come back, and a request for an inactive instance must not switch it on
    // along the way.
    EXPECT_TRUE(reused == fresh);
    EXPECT_FALSE(reused->IsActiveSelf());
}

TEST_F(PrefabPoolsTest, DespawnByIdAndUnknownNames) {
    Instance made = Take(instances->Spawn("Tree", nullptr, {}, Quaternion::Identity()));
    // The id alone has to lead back to the "Tree" pool; no name is given here.
    instances->Despawn(made->GetInstanceId());
    EXPECT_EQ(instances->FreeCount("Tree"), 1u);
    EXPECT_THROW(instances->Despawn(-5), Platform::KeyNotFoundException);
    // Without a container, a returned instance lies at the scene root.
    EXPECT_EQ(made->GetTransform().GetParent(), nullptr);
    try {
        // The exception leaves Spawn itself, so a caller never gets a request to wait on for an
        // unknown name.
        auto request = prefabs->Spawn("Nobody", {}, Quaternion::Identity(), true);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Prefab \"Nobody\" not found!");
    }
    EXPECT_TRUE(instances->Has("Tree"));
    EXPECT_FALSE(instances->Has("Nobody"));
}

struct GraphAsset {
    int nodes = 0;
    static std::shared_ptr<GraphAsset> FromAsset(const Platform::Assets::DataAsset& asset) {
        auto graph = std::make_shared<GraphAsset>();
        // A missing "nodes" key makes `at` throw, so a document without it fails to convert
        // instead of counting zero.
        graph->nodes = static_cast<int>(asset.ParseJson().at("nodes").size());
        return graph;
    }
};
// Holds no data; it exists to ask for "Graph" as a type other than the cached one.
struct OtherAsset {
    static std::shared_ptr<OtherAsset> FromAsset(const Platform::Assets::DataAsset&) {
        return std::make_shared<OtherAsset>();
    }
};

TEST_F(PrefabPoolsTest, ScriptableAssetsLoadOnceAndAnswerByType) {
    Ecs::Game::ScriptableObjectProvider provider(*names, *assets);
    // The tag carries T without building one. Failures may surface when Result is read, so callers
    // wrap the whole call in their try block.
    auto load = [&](auto tag, const std::string& name) {
        using T = typename decltype(tag)::type;
        auto task = provider.Spawn<T>(name);
        task.Start();
        RunUntil([&] { return task.IsCompleted(); });
        return task.Result();
    };
    auto graph = load(std::type_identity<GraphAsset>{}, "Graph");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->nodes, 2);
    // Compares pointers: the second load must give the same object, not an equal copy.
    EXPECT_EQ(load(std::type_identity<GraphAsset>{}, "Graph"), graph) << "cached";
    // Depends on the loads above having cached "Graph" as GraphAsset. The mismatch answers null;
    // it neither throws nor converts anew.
    EXPECT_EQ(load(std::type_identity<OtherAsset>{}, "Graph"), nullptr) << "cached as another type";
    // "Tree" spawns as a prefab in other tests, yet it is no more loadable here than the unknown
    // "Ghost".
    for (const char* broken : {"Ghost", "Tree"}) {
        try {
            load(std::type_identity<GraphAsset>{}, broken);
            FAIL() << broken;
        } catch (const std::exception& e) {
            // A reverse search limited to position 0 can match only at the start, so this is a
            // prefix test and the rest of the message stays free.
            EXPECT_EQ(
                std::string(e.what()).rfind(
                    std::string("[InstancePoolProvider] Is not possible to create an object with the name: ") + broken,
                    0),
                0u)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace WorldTest
