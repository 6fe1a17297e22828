// The shipped content scene "Start": its scene objects read with the game's scene types and turned
// into the village's entities, counted per kind of entity.

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "SceneFixture.hpp"
#include "game/world/GameData.hpp"
#include "game/world/GameLocalization.hpp"
#include "game/world/SceneRegistrations.hpp"
#include "game/world/SignalObjects.hpp"
#include "game/world/TriggerSub.hpp"
#include "platform/assets/AssetCatalog.hpp"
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

class ShippedSceneTest : public ::testing::Test {
protected:
    ShippedSceneTest() : game(Ecs::World::Create()) {
        const auto store = Platform::Files::ResourceStore::Default();
        std::vector<std::string> problems;
        data = ReadGameData(LoadGameDataDocuments(store, Platform::Assets::AssetCatalog::Load(store), problems));
        if (!Tolvar::Identifier::LocalizationIdFactory::Instance())
            localizationIds = std::make_unique<Tolvar::Identifier::LocalizationIdFactory>();
        Platform::Render::RegisterRenderComponents(registry);
        Platform::Physics::RegisterPhysicsComponents(registry);
        RegisterSceneObjectComponents(registry);
        const auto bytes = store.Load("scenes/Start.json");
        EXPECT_TRUE(bytes.has_value());
        document = nlohmann::json::parse(bytes->begin(), bytes->end());
    }
    ~ShippedSceneTest() override {
        Ecs::World::Destroy(game);
        GameResources::Reset();
        GameExtensions::Reset();
    }

    GameData data;
    std::unique_ptr<Tolvar::Identifier::LocalizationIdFactory> localizationIds;
    Platform::ComponentRegistry registry;
    Platform::SceneManager scenes;
    Platform::PlayerLoop loop;
    Ecs::World& game;
    nlohmann::json document;
};

TEST_F(ShippedSceneTest, TheVillageSceneBecomesItsEntities) {
    auto scene = scenes.CreateScene("Start");
    Platform::DocumentReader(scenes, registry).LoadScene(document, "Start", *scene);
    const std::vector<Platform::GameObject*> roots = scene->GetRootGameObjects();
    GameSceneHandler handler(game);
    LoadSceneProgress progress([](float) {});
    std::optional<Platform::Task<>> task;
    auto start = loop.Add(Platform::LoopPhase::Tick, "load", [&] {
        if (!task) {
            task.emplace(handler.OnGameSceneLoaded(progress, roots));
            task->Start();
        }
    });
    loop.RunUntil([&] { return task && task->IsCompleted(); }, 10);
    loop.Remove(start);
    ASSERT_TRUE(task && task->IsCompleted());
    task->Result();

    // Kinds of entity: the part components each one carries, without the handles and ids all share.
    const std::set<std::string> shared = {"Handle", "SceneUid"};
    std::map<std::string, int> kinds;
    std::set<int> uids;
    Ecs::QueryDescription all;
    std::vector<Ecs::Entity> entities;
    game.GetEntities(all, entities);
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
    EXPECT_EQ(GameResources::ArchBehaviours.Count(), 29);
    EXPECT_EQ(GameResources::NavMeshObstacles.Count(), 6);
    EXPECT_EQ(GameResources::Components.Count(), 3);  // two signal objects and the camera

    // The barricade's and the lever's defaults reach their objects at the first tick.
    Platform::Tweening::TweenRunner tweens(loop);
    SignalObjectFeature signals;
    signals.Subscribe(game);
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

}  // namespace
}  // namespace WorldTest
