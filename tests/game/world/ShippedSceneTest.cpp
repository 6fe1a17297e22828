// The village of the shipped game scene "Game": its scene objects read with the game's scene types and turned
// into the village's entities, counted per kind of entity.

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "SceneFixture.hpp"
#include "game/world/EntityCounts.hpp"
#include "game/world/GameData.hpp"
#include "game/world/GameLocalization.hpp"
#include "game/world/GameWorldRegistrations.hpp"
#include "game/world/SceneRegistrations.hpp"
#include "game/world/SignalObjects.hpp"
#include "game/world/TriggerSub.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;

// Prepares what both scene tests share: the game data, the registered component types, an empty
// world and the scene document cut down to the village. The tests load the document themselves,
// each into a scene of its own.
class ShippedSceneTest : public ::testing::Test {
protected:
    ShippedSceneTest() : game(Ecs::World::Create()) {
        const auto store = Platform::Files::ResourceStore::Default();
        std::vector<std::string> problems;
        data = ReadGameData(LoadGameDataDocuments(store, Platform::Assets::AssetCatalog::Load(store), problems));
        // Makes the localization id factory only if none exists yet; otherwise the pointer stays
        // null and the existing factory is used.
        if (!Tolvar::Identifier::LocalizationIdFactory::Instance())
            localizationIds = std::make_unique<Tolvar::Identifier::LocalizationIdFactory>();
        // The component types have to be known to the registry before a test reads the scene with
        // it.
        Platform::Render::RegisterRenderComponents(registry);
        Platform::Physics::RegisterPhysicsComponents(registry);
        RegisterSceneObjectComponents(registry);
        const auto bytes = store.Load("scenes/Game.json");
        EXPECT_TRUE(bytes.has_value());
        document = nlohmann::json::parse(bytes->begin(), bytes->end());
        // The village's objects of the game scene; its installer, cameras and canvas are the program's.
        auto& objects = document["objects"];
        // Both branches move the iterator on: a kept object steps to the next one, and erase
        // returns the position after the removed one. That is why the loop header has no
        // increment.
        for (auto it = objects.begin(); it != objects.end();)
            it = (*it)["name"] == "Root" || (*it)["name"] == "Directional Light" ? it + 1 : objects.erase(it);
    }
    // The body runs before the members are destroyed, so the world goes while the scenes, the
    // registry and the id factories still exist.
    ~ShippedSceneTest() override { Ecs::World::Destroy(game); }

    GameData data;
    std::unique_ptr<Tolvar::Identifier::LocalizationIdFactory> localizationIds;
    Platform::ComponentRegistry registry;
    Platform::SceneManager scenes;
    Platform::PlayerLoop loop;
    // A reference to a world created in the constructor; the fixture has to destroy it by hand.
    Ecs::World& game;
    nlohmann::json document;
};

TEST_F(ShippedSceneTest, TheVillageSceneBecomesItsEntities) {
    auto scene = scenes.CreateScene("Start");
    Platform::DocumentReader(scenes, registry).LoadScene(document, "Start", *scene);
    const std::vector<Platform::GameObject*> roots = scene->GetRootGameObjects();
    GameSceneHandler handler(game);
    LoadSceneProgress progress([](float) {});
    // Empty until the first tick, which lets the callback tell whether the load has been started.
    std::optional<Platform::Task<>> task;
    // The load is started from inside the loop's tick. The callback runs again on later ticks, and
    // the check for an existing task keeps it from starting a second load over the first.
    auto start = loop.Add(Platform::LoopPhase::Tick, "load", [&] {
        if (!task) {
            task.emplace(handler.OnGameSceneLoaded(progress, roots));
            task->Start();
        }
    });
    loop.RunUntil([&] { return task && task->IsCompleted(); }, 10);
    // Takes the callback out of the loop. It refers to locals of this test and has no work left
    // once the load is over.
    start.Reset();
    // The loop may also have stopped at its limit, so completion is checked before the result is
    // asked for.
    ASSERT_TRUE(task && task->IsCompleted());
    task->Result();

    // Kinds of entity: the part components each one carries, without the handles and ids all share.
    const std::set<std::string> shared = {"Handle", "SceneUid"};
    std::map<std::string, int> kinds;
    std::set<int> uids;
    Ecs::QueryDescription all;
    std::vector<Ecs::Entity> entities;
    game.GetEntities(all, entities);
    // Builds a name for the kind of each entity from its component types. Names starting with
    // "Handle" and the scene id are dropped, and the set sorts the rest, so the order of the types
    // does not matter. An entity with a handle, SceneUid, TriggerIndex and Tag becomes
    // "Tag+TriggerIndex".
    for (Ecs::Entity e : entities) {
        std::set<std::string> names;
        for (const auto& type : game.GetComponentTypes(e)) {
            const std::string name = type.Name();
            if (name.rfind("Handle", 0) != 0 && !shared.count(name)) names.insert(name);
        }
        std::string kind;
        for (const std::string& name : names) kind += (kind.empty() ? "" : "+") + name;
        kinds[kind] += 1;
        uids.insert(game.Get<SceneUid>(e)._value);
    }
    EXPECT_EQ(entities.size(), 29u);
    EXPECT_EQ(uids.size(), 29u) << "every scene object carries its own id";
    // The counts add up to the 29 entities above, so a new scene object changes both.
    const std::map<std::string, int> expected = {
        {"Alive+Catchable+DamageApplied+Health+LifestealApplied+Position+StaticResource", 5},  // oaks, rocks
        {"Angle+Position+StructurePoint+WorldButton", 6},
        {"CustomButton+Position+SignalData+Tag+WorldButton", 1},  // the barricade
        {"DoubleId<LocalizationIdKind>", 1},                      // the welcome sign
        {"DoubleId<QuestIdKind>", 1},                             // the tutorial start
        {"DoubleId<SpawnerIdKind>+Position+Radius+Shape", 2},
        {"DoubleId<SpawnerIdKind>+Position+Rect+Shape", 1},
        {"DoubleId<SpawnerIdKind>+Position+Shape+ShapePoints", 1},
        {"EPosition+Position", 3},
        {"EPosition+Position+Tag", 1},
        {"Position+ResourceDisposalPoint+Tag", 2},  // the chests
        {"Position+Tag+TriggerIndex", 1},
        {"ScriptId+SignalData+Tag", 1},  // the gate lever
        {"Tag", 2},                      // the gate sign and the barricade camera
        {"Tag+TriggerIndex", 1},
    };
    EXPECT_EQ(kinds, expected);
    // One behaviour for each of the 29 entities. The six obstacles below are the five oaks and
    // rocks and the barricade.
    EXPECT_EQ(GameResources::ArchBehaviours().Count(), 29);
    EXPECT_EQ(GameResources::NavMeshObstacles().Count(), 6);
    EXPECT_EQ(GameResources::Components().Count(), 5);  // two signal objects, the camera and the two chests

    // The barricade's and the lever's defaults reach their objects at the first tick.
    Platform::Tweening::TweenRunner tweens(loop);
    SignalObjectFeature signals;
    signals.Subscribe(game);
    // The feature subscribed only after the entities were spawned, so it has not seen their
    // defaults being set. Writing each signal back unchanged counts as a change, and the Execute
    // below then delivers it.
    for (Ecs::Entity e : entities)
        if (game.Has<SignalData>(e)) game.Set(e, game.Get<SignalData>(e));
    signals.Execute(game);
    Platform::GameObject* leaves = nullptr;
    for (auto* root : roots)
        if (root->GetName() == "Root")
            for (int i = 0; i < root->GetTransform().GetChildCount(); ++i)
                if (auto& child = root->GetTransform().GetChild(i).GetGameObject(); child.GetName() == "Gate.Lever")
                    leaves = &child.GetTransform().GetChild(2).GetChild(0).GetGameObject();
    ASSERT_NE(leaves, nullptr);
    EXPECT_TRUE(leaves->IsActiveSelf()) << "a false signal with invert keeps the closed leaves shown";
}

// The game scope's registrations, with the world found through the scope as the game context gives it,
// turn the shipped scene into one entity per listed behaviour; the counts per archetype are what a run
// summary shows.
TEST_F(ShippedSceneTest, TheRegisteredHandlerMakesTheListedEntitiesCountedPerArchetype) {
    struct Context {
        Ecs::World& World;
    };
    Platform::Di::ContainerBuilder builder;
    // Holds only a reference to the fixture's world. The scope is a local of the test, so it is
    // gone before the fixture destroys the world.
    builder.RegisterInstance(std::make_shared<Context>(Context{game}));
    RegisterGameWorldFeatures(builder,
                              [](Platform::Di::Resolver& r) -> Ecs::World& { return r.Resolve<Context>()->World; });
    auto scope = builder.Build();

    auto scene = scenes.CreateScene("Start");
    Platform::DocumentReader(scenes, registry).LoadScene(document, "Start", *scene);
    const std::vector<Platform::GameObject*> roots = scene->GetRootGameObjects();
    const auto handlers = scope->ResolveAll<IOnGameSceneLoaded>();
    // Exactly one handler may be registered: the load below calls the first, and a second would be
    // left out.
    ASSERT_EQ(handlers.size(), 1u);
    LoadSceneProgress progress([](float) {});
    std::optional<Platform::Task<>> task;
    auto start = loop.Add(Platform::LoopPhase::Tick, "load", [&] {
        if (!task) {
            task.emplace(handlers[0]->OnGameSceneLoaded(progress, roots));
            task->Start();
        }
    });
    loop.RunUntil([&] { return task && task->IsCompleted(); }, 10);
    start.Reset();
    ASSERT_TRUE(task && task->IsCompleted());
    task->Result();

    // Takes the expected number from the document itself. It stays zero if no RootBehaviour is
    // found, and the comparison with the total below then fails.
    std::size_t listed = 0;
    for (const auto& object : document["objects"])
        if (object["name"] == "Root")
            for (const auto& component : object["components"])
                if (component["type"] == "RootBehaviour") listed = component["fields"]["behaviours"].size();
    const std::vector<ArchetypeCount> counts = CountEntitiesPerArchetype(game);
    int total = 0;
    for (const auto& c : counts) total += c.Count;
    EXPECT_EQ(static_cast<std::size_t>(total), listed);
    // Compared as a vector, so the order counts too: alphabetical by name, not by number. Unlike
    // the kinds in the test above, these names keep the handles and SceneUid. The two plain "Tag"
    // entities therefore fall apart into one with a ComponentHandle and one without, which makes
    // 16 archetypes out of 15 kinds.
    const std::vector<ArchetypeCount> expected = {
        {"Alive+ArchBehaviourHandle+BlockAnimationHandle+Catchable+DamageApplied+Health+LifestealApplied+"
         "NavMeshObstacleHandle+Position+SceneUid+StaticResource",
         5},
        {"Angle+ArchBehaviourHandle+Position+SceneUid+StructurePoint+WorldButton", 6},
        {"ArchBehaviourHandle+ComponentHandle+CustomButton+NavMeshObstacleHandle+Position+SceneUid+SignalData+Tag+"
         "TransformHandle+WorldButton",
         1},
        {"ArchBehaviourHandle+ComponentHandle+Position+ResourceDisposalPoint+SceneUid+Tag", 2},
        {"ArchBehaviourHandle+ComponentHandle+SceneUid+ScriptId+SignalData+Tag", 1},
        {"ArchBehaviourHandle+ComponentHandle+SceneUid+Tag", 1},
        {"ArchBehaviourHandle+EPosition+Position+SceneUid", 3},
        {"ArchBehaviourHandle+EPosition+Position+SceneUid+Tag", 1},
        {"ArchBehaviourHandle+LocalizationId+SceneUid", 1},
        {"ArchBehaviourHandle+Position+Radius+SceneUid+Shape+SpawnerId", 2},
        {"ArchBehaviourHandle+Position+Rect+SceneUid+Shape+SpawnerId", 1},
        {"ArchBehaviourHandle+Position+SceneUid+Shape+ShapePoints+SpawnerId", 1},
        {"ArchBehaviourHandle+Position+SceneUid+Tag+TransformHandle+TriggerIndex", 1},
        {"ArchBehaviourHandle+QuestId+SceneUid", 1},
        {"ArchBehaviourHandle+SceneUid+Tag", 1},
        {"ArchBehaviourHandle+SceneUid+Tag+TriggerIndex", 1},
    };
    EXPECT_EQ(counts, expected);
    const std::vector<std::string> lines = FormatEntityCounts(counts);
    // A heading and one line per archetype, here 17 lines. The heading reads "29 entities in 16
    // archetypes".
    ASSERT_EQ(lines.size(), counts.size() + 1);
    EXPECT_EQ(lines[0], fmt::format("{} entities in {} archetypes", listed, counts.size()));
}

TEST(EntityCounts, HandleAndIdTemplatesReadAsTheirOwnNames) {
    // A handle loses the ending "Slot" and an id the ending "Kind". The last four names stay as
    // they are: a plain component, a handle with nothing before "Slot", a nested template, and an
    // id without "Kind".
    const std::pair<const char*, const char*> cases[] = {
        {"Handle<ComponentSlot>", "ComponentHandle"},
        {"DoubleId<QuestIdKind>", "QuestId"},
        {"Position", "Position"},
        {"Handle<Slot>", "Handle<Slot>"},
        {"Handle<A<BSlot>>", "Handle<A<BSlot>>"},
        {"DoubleId<Quest>", "DoubleId<Quest>"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(ArchetypeComponentName(name), shown) << name;
    // Without entities the heading still appears, with zeros and no lines after it.
    EXPECT_EQ(FormatEntityCounts({}), std::vector<std::string>{"0 entities in 0 archetypes"});
}

}  // namespace
}  // namespace WorldTest
