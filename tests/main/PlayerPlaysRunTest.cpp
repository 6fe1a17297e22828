// The player plays the shipped village through the game's own composition, headless, walked by input
// scripts (or, where a walk must end beside one tree, by the joystick steered from where the player
// stands each frame) and read back through the run's report: its state machine chops the nearest oak and mines a
// rock (and says when its pickaxe is too weak for iron), the drops fly into the bag and go to storage at
// the chest, swords and arrows kill boars, a fainted player revives at the revive point, the carry limit
// holds across landings, and a save restores both the fainted player and where the player stood.
#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "game/player/Mining.hpp"
#include "game/world/Bag.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/IStackManipulator.hpp"
#include "main/Application.hpp"
#include "main/RunReport.hpp"
#include "platform/core/Random.hpp"
#include "platform/di/Scope.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Tolvar::Composition;
using Json = nlohmann::json;
using Platform::Vector2;

// Where the scripted walks begin: by then the walkable area of the whole village is built.
constexpr int WalkFrom = 400;

// Joystick steps that walk the player along the points (x, z) at the first level's speed of 4, each
// leg a fifth of a second longer for the turn into it, the last one `lean` frames longer (into a tree
// or a rock, which stops the player beside it). The stick is turned by the camera's yaw of 45.
std::string Walk(std::initializer_list<Vector2> points, int& frame, int lean = 0) {
    std::string script;
    const Vector2* previous = nullptr;
    for (const Vector2& point : points) {
        if (previous) {
            const float dx = point.x - previous->x;
            const float dz = point.y - previous->y;
            const float length = std::sqrt(dx * dx + dz * dz);
            const bool last = &point == points.end() - 1;
            const int frames = static_cast<int>(std::ceil(length / 4.0f * 60.0f)) + 12 + (last ? lean : 0);
            const float x = (dx - dz) / length * 0.70710677f;
            const float y = (dx + dz) / length * 0.70710677f;
            script += std::to_string(frame) + "-" + std::to_string(frame + frames - 1) + " joystick " +
                      std::to_string(x) + " " + std::to_string(y) + "\n";
            frame += frames;
        }
        previous = &point;
    }
    return script;
}

class PlayerPlays : public ::testing::Test {
protected:
    void Start(const std::string& script) {
        Platform::Random::Shared().SetSeed(11);
        app = std::make_unique<Application>(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path,
                                            false);
        app->Start(InputScript::Parse(script, "script"));
        frames = 0;
        while (!app->GameInitialized() && frames < 120) Frame();
        ASSERT_TRUE(app->GameInitialized());
    }
    void Frame() {
        app->RunFrame();
        ++frames;
    }
    // Runs to `frame`; until the walks begin it leaves the walkable area's workers time to build.
    void RunTo(int frame) {
        while (frames < frame) {
            if (frames < WalkFrom) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
            if (frames == WalkFrom - 1) {
                ASSERT_EQ(Platform::Nav::NavMesh::Current()->PendingTiles(), 0) << "the village is not walkable yet";
            }
        }
    }
    // Holds the joystick (the keyboard's way in) towards each point in turn, from wherever the player
    // stands each frame, until it is within `reach` of the last one (or gets no nearer for two seconds);
    // then lets go. Returns whether it got there.
    bool Steer(std::initializer_list<Vector2> points, float reach = 0.6f) {
        std::vector<Vector2> route(points);
        std::size_t leg = 0;
        Vector2 stick{};
        app->Input()->SetLiveStick([&stick] { return stick; });
        float best = 1e9f;
        int since = 0;
        bool arrived = false;
        while (since < 120) {
            const Platform::Vector3 at = Game().Get<Ecs::Game::Position>(Player()).Vector;
            const Vector2 here{at.x, at.z};
            while (leg + 1 < route.size() && Distance(here, route[leg]) < 0.6f) ++leg;
            const float left = Distance(here, route[leg]);
            if (leg + 1 == route.size() && left < reach) {
                arrived = true;
                break;
            }
            if (left < best - 0.05f) best = left, since = 0;
            if (leg + 1 < route.size()) best = 1e9f;
            ++since;
            const float dx = (route[leg].x - here.x) / left;
            const float dz = (route[leg].y - here.y) / left;
            stick = {(dx - dz) * 0.70710677f, (dx + dz) * 0.70710677f};
            Frame();
        }
        stick = {};
        Frame();
        app->Input()->SetLiveStick(nullptr);
        return arrived;
    }
    Json Report() const { return Json::parse(BuildRunReport(*app, app->Recorder(), frames)); }
    Ecs::World& Game() const { return app->GameScope()->Resolve<Ecs::Game::GameContext>()->World; }
    Ecs::Entity Player() const { return Ecs::Game::GameExtensions::GetPlayer(Game()); }

    static double Count(const Json& items, const char* id) { return items.contains(id) ? items[id].get<double>() : 0; }
    static bool Standing(const Json& report, const std::string& resource) {
        for (const Json& entry : report["resources"])
            if (entry["id"] == resource) return true;
        return false;
    }
    static Vector2 Where(const Json& report) {
        const Json& position = report["player"]["position"];
        return {position[0].get<float>(), position[2].get<float>()};
    }
    static float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

    // The centre of a clickable button of an open window's view, found by its path under the view.
    // A scene object of the game by its path under a root.
    static Platform::GameObject* Object(const std::string& path) {
        Platform::SceneManager& scenes = Platform::SceneManager::Current();
        for (int s = 0; s < scenes.GetSceneCount(); ++s)
            for (Platform::GameObject* root : scenes.GetSceneAt(s)->GetRootGameObjects()) {
                if (root->GetName() == path) return root;
                if (Platform::Transform* found = root->GetTransform().Find(path)) return &found->GetGameObject();
            }
        return nullptr;
    }

    static std::optional<Vector2> ButtonAt(const std::string& path) {
        Platform::SceneManager& scenes = Platform::SceneManager::Current();
        std::function<Platform::Transform*(Platform::Transform&)> find = [&](Platform::Transform& t) {
            if (Platform::Transform* found = t.Find(path)) return found;
            for (int i = 0; i < t.GetChildCount(); ++i)
                if (Platform::Transform* found = find(t.GetChild(i))) return found;
            return static_cast<Platform::Transform*>(nullptr);
        };
        for (int s = 0; s < scenes.GetSceneCount(); ++s)
            for (Platform::GameObject* root : scenes.GetSceneAt(s)->GetRootGameObjects())
                if (Platform::Transform* button = find(root->GetTransform())) {
                    auto* click = button->GetGameObject().GetComponent<Platform::Ui::Button>();
                    if (!click || !click->CanClick()) continue;
                    const auto corners =
                        button->GetGameObject().GetComponent<Platform::Ui::RectTransform>()->GetWorldCorners();
                    return Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
                }
        return std::nullopt;
    }

    TempFolder dataDir;
    std::unique_ptr<Application> app;
    int frames = 0;
};

// The game's core road: through the forest's trigger (the first tutorial quest hands over to "Gather")
// to the oaks, where the player's state machine chops the nearest one stage by stage with the axe in
// hand; the wood flies into the bag; at the village chest it goes to storage, is counted as delivered,
// and the quest's wood counter moves.
TEST_F(PlayerPlays, ChoppingTheNearestOakBringsItsWoodToStorageAndTheGatherQuestCountsIt) {
    Start("");
    RunTo(WalkFrom);
    Steer({{34, 49}, {26, 63}, {26, 66}, {34, 70}}, 1.5f);
    const Json arrived = Report();
    const Json* oak = nullptr;
    float nearest = 1e9f;
    for (const Json& resource : arrived["resources"]) {
        const std::string id = resource["id"];
        if (id.rfind("Oak", 0) != 0 && id.rfind("Block.Oak", 0) != 0) continue;
        const float d = Distance(Where(arrived), {resource["position"][0], resource["position"][2]});
        if (d < nearest) nearest = d, oak = &resource;
    }
    ASSERT_NE(oak, nullptr);
    EXPECT_LT(nearest, 1.8f) << "the walk ends beside an oak";
    RunTo(frames + 20 * 60);
    const Json chopped = Report();
    for (const Json& resource : chopped["resources"])
        EXPECT_NE(resource["position"], (*oak)["position"]) << "every stage of the oak is spent";
    const double wood = Count(chopped["bag"], "Resource.Wood.Block");
    EXPECT_GE(wood, 4.0) << "three stages of 1-2, 2-3 and 1-2 logs";
    EXPECT_GE(chopped["sounds"].value("Damage.Axe", 0), 3);
    EXPECT_EQ(chopped["sounds"].value("Resource.Tree.Fall", 0), 1) << "the stump, the last stage";
    EXPECT_GE(chopped["sounds"].value("Player.Steps", 0), 4) << "steps are heard along the walk";
    EXPECT_GE(chopped["analytics"].value("locations", 0), 2) << "the visit, then the oak mined";

    ASSERT_TRUE(Steer({{44, 63}, {52, 53}, {58, 50}}));
    RunTo(frames + 3 * 60);
    const Json delivered = Report();
    EXPECT_EQ(Count(delivered["bag"], "Resource.Wood.Block"), 0.0);
    // Logs that fell more than the pick-up reach from where the player stood are picked up on the way.
    const double stored = Count(delivered["storage"], "Resource.Wood.Block");
    EXPECT_GE(stored, wood);
    EXPECT_LE(stored, wood + 3.0);
    EXPECT_EQ(Count(delivered["statistics"], "Resource.Wood.Block.Delivered"), stored);
    bool counted = false;
    for (const Json& quest : delivered["quests"]) {
        if (quest["id"] != "Quest.Tutorial.Gather") continue;
        EXPECT_EQ(quest["state"], "InProgress");
        for (const Json& line : quest["counters"]) counted |= line["value"].get<double>() >= wood;
    }
    EXPECT_TRUE(counted) << delivered["quests"].dump();
}

// A rock with the starting pickaxe, then iron the pickaxe is too weak for: stone in the bag, the iron
// untouched and the required-tool message on the HUD.
TEST_F(PlayerPlays, TheStartingPickaxeMinesARockAndIsTooWeakForIron) {
    Start("");
    // An iron vein beside the village's rock (the quarry's own veins lie where its spawner puts them).
    Ecs::World& game = Game();
    const Ecs::Entity iron =
        game.Create(Ecs::Game::Prefab("Resource.Iron"), Ecs::Game::Position(Platform::Vector3{76.0f, 4.0f, 78.0f}),
                    Ecs::Game::Angle(0.0f));
    const Ecs::EntityReference vein = game.Reference(iron);
    RunTo(WalkFrom);
    Steer({{61, 52}, {62, 60}, {70, 70}, {72, 80}}, 1.5f);
    RunTo(frames + 12 * 60);
    const Json mined = Report();
    EXPECT_GE(Count(mined["bag"], "Resource.Stone.Block"), 3.0) << mined["bag"].dump();
    EXPECT_GE(mined["sounds"].value("Damage.Pickaxe", 0), 3);
    Steer({{76, 78}}, 1.7f);
    RunTo(frames + 5 * 60);
    const Json report = Report();
    ASSERT_TRUE(vein.IsAlive());
    EXPECT_EQ(game.Get<Ecs::Game::StaticResource>(iron).CurrentBlock, 0) << "the iron took no strike";
    EXPECT_DOUBLE_EQ(game.Get<Ecs::Game::Health>(iron).Amount, game.Get<Ecs::Game::Health>(iron).Maximum);
    bool told = false;
    for (const Json& message : report["hudMessages"]) told |= message.get<std::string>().find("You need a") == 0;
    EXPECT_TRUE(told) << report["hudMessages"].dump();
}

// Out through the gate to the boar meadow: the boars come, and the sword (and the bow at range) kills
// one; its experience is picked up.
TEST_F(PlayerPlays, ArrowsAndTheSwordKillABoarAndItsDropIsPickedUp) {
    int frame = WalkFrom;
    const std::string script = Walk({{48, 42}, {48, 32}, {48, 16.8f}}, frame);
    Start(script);
    RunTo(frame + 25 * 60);
    const Json report = Report();
    EXPECT_GE(Count(report["statistics"], "Agent.Boar.Killed"), 1.0);
    EXPECT_GE(report["sounds"].value("Damage.Sword", 0), 1);
    EXPECT_GE(report["sounds"].value("Combat.Bow.Shoot", 0), 1) << "an arrow at a boar still in bow range";
    EXPECT_GE(report["sounds"].value("Damage.Bow", 0), 1);
    EXPECT_GE(report["sounds"].value("Agent.Boar.Pain", 0), 1);
    EXPECT_GE(report["sounds"].value("Agent.Boar.Death", 0), 1);
    EXPECT_GE(report["player"]["experience"].get<int>(), 6) << "a boar's experience came to the storage";
    EXPECT_TRUE(report["player"]["alive"].get<bool>());
}

// A player already hurt stands among the boars: it faints, the death window opens and the fainted
// player's machine waits; accepting death brings it back alive at the village chest's revive point,
// half its wood (rounded up) left behind as a pickup where it fainted.
TEST_F(PlayerPlays, AFaintedPlayerGetsTheDeathWindowAndRevivesAtTheRevivePoint) {
    int frame = WalkFrom;
    const std::string script = Walk({{48, 42}, {48, 32}, {48, 16.8f}}, frame);
    Start(script);
    RunTo(WalkFrom);
    const Ecs::Game::ItemId wood = Ecs::Game::ItemId::Parse("Resource.Wood.Block");
    auto stacks = app->GameScope()->Resolve<Tolvar::Hoardwell::IStackManipulator>();
    ASSERT_TRUE(stacks->Put(Ecs::Game::GameResources::GetContainer(Game(), Player()).View(), wood, 9));
    Game().Get<Ecs::Game::Health>(Player()).Amount = 8.0;
    while (Report()["windows"].front() != "Death" && frames < frame + 30 * 60) Frame();
    RunTo(frames + 60);  // the window fades in
    const std::optional<Vector2> close = ButtonAt("DeathView/Safe/Panel/Close");
    ASSERT_TRUE(close) << "no death window";
    const Json fainted = Report();
    EXPECT_FALSE(fainted["player"]["alive"].get<bool>());
    EXPECT_EQ(fainted["player"]["health"].get<double>(), 0.0);
    EXPECT_EQ(fainted["windows"], (Json{"Death", "Hud"}));
    EXPECT_EQ(Count(fainted["bag"], "Resource.Wood.Block"), 9.0);
    const Ecs::Game::AnimatorSlot* slot =
        Ecs::Game::GameResources::Animators().TryGet(Game().Get<Ecs::Game::AnimatorHandle>(Player()));
    ASSERT_TRUE(slot != nullptr && slot->Value.Get() != nullptr);
    const Platform::Render::Animator& animator = *slot->Value.Get();
    EXPECT_EQ(animator.GetCurrentStateName(), "Faint") << "the figure lies in its faint clip";
    // While the window is open the boars leave the fainted player be and calm down.
    const double hurt = Count(fainted["sounds"], "Player.Damage");
    RunTo(frames + 15 * 60);
    EXPECT_EQ(Count(Report()["sounds"], "Player.Damage"), hurt) << "no bite lands on a fainted player";
    Ecs::QueryDescription agents;
    agents.WithAll<Ecs::Game::AgentId, Ecs::Game::Vigilant>();
    EXPECT_EQ(Game().CountEntities(agents), 0u) << "every agent went back to its wander or patrol";
    Platform::Ui::EventSystem().Tap(*close);
    RunTo(frames + 3 * 60);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle") << "up again";
    const Json revived = Report();
    EXPECT_TRUE(revived["player"]["alive"].get<bool>());
    EXPECT_EQ(revived["windows"], Json{"Hud"});
    EXPECT_LT(Distance(Where(revived), {58.0f, 49.5f}), 0.5f) << "the village chest plus its revive offset";
    // What it kept goes to storage at once: it revived at the chest.
    EXPECT_EQ(Count(revived["bag"], "Resource.Wood.Block") + Count(revived["storage"], "Resource.Wood.Block") -
                  Count(fainted["storage"], "Resource.Wood.Block"),
              4.0);
    double left = 0;
    Game().ForEach<Ecs::Game::Bag, Ecs::Game::Position>(
        Ecs::QueryDescription(), [&](Ecs::Entity, Ecs::Game::Bag& bag, Ecs::Game::Position& at) {
            if (Distance({at.Vector.x, at.Vector.z}, Where(fainted)) > 8.0f) return;  // thrown off
            for (int i = 0; i < bag.ArrayLength; ++i)
                if (bag.Array[static_cast<std::size_t>(i)].Id == wood)
                    left += bag.Array[static_cast<std::size_t>(i)].Quantity;
        });
    EXPECT_EQ(left, 5.0) << "the lost wood lies where the player fainted";
}

// One pickup with two important items: the HUD announces both, one after the other.
TEST_F(PlayerPlays, APickupOfTwoImportantItemsAnnouncesBoth) {
    Start("");
    RunTo(WalkFrom);
    auto mining = app->GameScope()->Resolve<Ecs::Game::MiningHelper>();
    const std::vector<Ecs::Game::BlockResource> drops = {{Ecs::Game::ItemId::Parse("Currency.Crystal"), 1.0f, 2, 2},
                                                         {Ecs::Game::ItemId::Parse("Resource.Diamond"), 1.0f, 1, 1}};
    const Json before = Report();
    mining->CreateItems(drops, Game().Get<Ecs::Game::Position>(Player()).Vector + Platform::Vector3{1, 1, 0});
    // The pickup's delay runs on the calendar clock, which a headless run outpaces: wait by the report.
    Json report = Report();
    for (int i = 0; i < 40 && report["hudMessages"].dump().find("Diamonds") == std::string::npos; ++i) {
        RunTo(frames + 30);
        report = Report();
    }
    EXPECT_EQ(Count(report["storage"], "Resource.Diamond") + Count(report["bag"], "Resource.Diamond") -
                  Count(before["storage"], "Resource.Diamond") - Count(before["bag"], "Resource.Diamond"),
              1.0);
    std::vector<std::string> shown;
    for (const Json& message : report["hudMessages"]) shown.push_back(message.get<std::string>());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Crystals"), shown.end()) << report["hudMessages"].dump();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Diamonds"), shown.end()) << report["hudMessages"].dump();
}

// Two bags of 20 logs against a carry limit of 30: the second becomes takeable in the very frame the
// first lands, and still the bag never holds more than the limit.
TEST_F(PlayerPlays, TheCarryLimitHoldsWhenASecondBagComesInTheFrameTheFirstLands) {
    Start("");
    RunTo(WalkFrom);
    auto mining = app->GameScope()->Resolve<Ecs::Game::MiningHelper>();
    Ecs::World& game = Game();
    const Platform::Vector3 at = game.Get<Ecs::Game::Position>(Player()).Vector;
    const Ecs::Game::ItemId wood = Ecs::Game::ItemId::Parse("Resource.Wood.Block");
    const Ecs::Game::BlockResource twenty{wood, 1.0f, 20, 20};
    const auto bags = [&] {
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Game::Bag>();
        std::vector<Ecs::Entity> found;
        game.GetEntities(query, found);
        return found;
    };
    mining->CreateItems(std::span(&twenty, 1), at + Platform::Vector3{1, 0, 0});
    ASSERT_EQ(bags().size(), 1u);
    const Ecs::EntityReference first = game.Reference(bags().front());
    mining->CreateItems(std::span(&twenty, 1), at + Platform::Vector3{30, 0, 0});  // out of reach for now
    Ecs::Entity second = Ecs::Entity::Null;
    for (const Ecs::Entity bag : bags())
        if (bag != first.Entity) second = bag;
    ASSERT_FALSE(second.IsNull());
    const Ecs::EntityReference waiting = game.Reference(second);
    double most = 0;
    for (int i = 0; i < 20 * 60; ++i) {
        Frame();
        // The first one landed: the second lies at the player's feet from the next run on.
        if (!first.IsAlive() && waiting.IsAlive()) game.Get<Ecs::Game::Position>(second).Vector = at;
        most = std::max(most, Count(Report()["bag"], "Resource.Wood.Block"));
    }
    EXPECT_EQ(most, 20.0);
    EXPECT_TRUE(waiting.IsAlive()) << "the second bag waits where it lies";
}

// A run that ends with the player fainted starts the next one fainted with the death window open, and
// the player revives from there; a run that ends away from the start starts the next one there.
TEST_F(PlayerPlays, ASavedGameOfAFaintedPlayerStartsFaintedWithTheDeathWindowOpen) {
    {
        Start("");
        RunTo(WalkFrom);
        Ecs::Game::GameExtensions::TeleportPlayer(Game(), Player(), {48.0f, 4.0f, 16.8f});
        Game().Get<Ecs::Game::Health>(Player()).Amount = 8.0;
        while (Report()["windows"].front() != "Death" && frames < WalkFrom + 30 * 60) Frame();
        ASSERT_EQ(Report()["windows"].front(), "Death");
        app->Quit();
        Frame();
        app.reset();
    }
    {
        Start("");
        RunTo(frames + 30);
        const Json loaded = Report();
        EXPECT_FALSE(loaded["player"]["alive"].get<bool>());
        EXPECT_EQ(loaded["windows"], (Json{"Death", "Hud"}));
        RunTo(frames + 60);
        const std::optional<Vector2> close = ButtonAt("DeathView/Safe/Panel/Close");
        ASSERT_TRUE(close);
        Platform::Ui::EventSystem().Tap(*close);
        RunTo(frames + 3 * 60);
        EXPECT_TRUE(Report()["player"]["alive"].get<bool>());
        EXPECT_EQ(Report()["windows"], Json{"Hud"});
    }
}

TEST_F(PlayerPlays, ASavedGameStartsWhereThePlayerStood) {
    Vector2 stood;
    {
        int frame = WalkFrom;
        Start(Walk({{48, 42}, {58, 52}, {58, 47}}, frame));
        RunTo(frame + 30);
        stood = Where(Report());
        EXPECT_GT(Distance(stood, {48, 42}), 8.0f);
        app->Quit();
        Frame();
        app.reset();
    }
    Start("");
    RunTo(frames + 120);
    EXPECT_LT(Distance(Where(Report()), stood), 0.5f) << "the loaded game starts where the player stood";
}

// The meadow gate's script: its sign is written at the start; walking into the gate's trigger swings
// the lever and opens the gate with the door's sound, and five seconds later it closes again (and stays
// closed once the player has gone).
TEST_F(PlayerPlays, TheMeadowGateOpensForThePlayerAndClosesAfterIt) {
    Start("");
    RunTo(WalkFrom);
    Platform::GameObject* sign = Object("Gate.Sign");
    Platform::GameObject* leaves = Object("Gate.Lever/Leaves/ClosedGateLeaves");
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(leaves, nullptr);
    EXPECT_EQ(sign->GetComponent<Platform::Render::TextMesh>()->text, "Meadow gate.");
    EXPECT_TRUE(leaves->IsActiveSelf());
    ASSERT_TRUE(Steer({{48, 36}, {48, 30}}, 1.0f));
    RunTo(frames + 30);
    EXPECT_FALSE(leaves->IsActiveSelf()) << "the gate is open";
    EXPECT_EQ(Report()["sounds"].value("Door.Open", 0), 1);
    ASSERT_TRUE(Steer({{48, 40}}));
    RunTo(frames + 6 * 60);
    EXPECT_TRUE(leaves->IsActiveSelf()) << "closed again";
    EXPECT_EQ(Report()["sounds"].value("Door.Decline", 0), 1);
    EXPECT_EQ(Report()["sounds"].value("Door.Open", 0), 1)
        << "the player's stay while it stood open is not a second visit";
}

}  // namespace
