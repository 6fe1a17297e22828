// The world as a player sees it in a 1280 x 720 window (off screen without a display): the village's
// figures, resources and effects drawn where the game places them. Each test runs the shipped game,
// takes the frame and judges regions of it by their pixels, finding where a thing is drawn from the
// run's report (its camera and positions). The frames stay in the build folder (VV_SCREENSHOT_DIR) for
// a person to look at.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combat/DamageContracts.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/Bag.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/ResourceParticles.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/VoxelModels.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "support/ReportCamera.hpp"
#include "support/WindowedGame.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using WindowRuns::Rgb;
using WindowRuns::WindowedGame;
using Shot = WindowRuns::Screenshot;

// The player strikes the target (itself too) with a sword of this power.
void StrikeWithSword(WindowedGame& game, Ecs::Entity target, double power) {
    Ecs::Game::Damage damage;
    damage.Power = power;
    damage.Type = Ecs::Game::EInstrumentType::Sword;
    game.App().GameScope()->Resolve<Ecs::Game::IDamageFactory>()->Deal(game.Player(), target, damage, 1.0f);
}

using ReportView::ReportCamera;
using ReportView::VectorOf;

// The player's tunic, lit or in shade: blue well over red and green.
bool Tunic(Rgb c) { return c.b > c.r + 60 && c.b > c.g + 25 && c.b > 90; }

TEST(WorldDrawnRun, ThePlayersFigureStandsAtTheScreensCentreInItsOwnColours) {
    WindowedGame game(1280, 720);
    for (int i = 0; i < 240; ++i) game.Frame();  // the loading screen fades out meanwhile
    Json report;
    const Shot shot = game.Capture("world-player", report);
    ASSERT_FALSE(report["player"].is_null());
    ReportCamera camera(report["camera"]);
    const Platform::Vector2 chest =
        camera.Pixel(VectorOf(report["player"]["position"]) + Platform::Vector3{0, 1.0f, 0});
    // The camera follows the player: the figure is near the middle of the picture.
    EXPECT_NEAR(chest.x, shot.Width / 2.0, shot.Width / 8.0);
    EXPECT_NEAR(chest.y, shot.Height / 2.0, shot.Height / 6.0);
    const int x = static_cast<int>(chest.x), y = static_cast<int>(chest.y);
    EXPECT_GT(shot.Count(x - 40, y - 40, x + 40, y + 40, Tunic), 40) << "at (" << x << ", " << y << ")";
    // Skin or hair above the tunic: a head, not a coloured column.
    const auto head = [](Rgb c) { return c.r > c.g + 25 && c.g > c.b && c.r > 70; };
    EXPECT_GT(shot.Count(x - 40, y - 60, x + 40, y + 10, head), 15);
    // Away from the figure the meadow shows no tunic.
    EXPECT_LT(shot.Count(x + 200, y - 40, x + 280, y + 40, Tunic), 5);
}

// The boar's hide, lit or in shade: a warm brown, red over green over blue.
bool BoarBrown(Rgb c) { return c.r > c.g + 12 && c.g > c.b + 8 && c.r - c.b > 45 && c.r > 50 && c.r < 200; }

TEST(WorldDrawnRun, ABoarsFigureIsDrawnWhereTheReportPlacesIt) {
    WindowedGame game(1280, 720);
    // At the meadow's edge (its centre is (48, 14)): the boars wander into view and come to the player.
    ASSERT_TRUE(game.Teleport({48.0f, 4.0f, 22.0f}));
    Json report;
    Shot shot;
    std::vector<Platform::Vector2> boars;
    for (int attempt = 0; attempt < 12 && boars.empty(); ++attempt) {
        for (int i = 0; i < 60; ++i) game.Frame();
        shot = game.Capture("world-boar", report);
        ReportCamera camera(report["camera"]);
        for (const Json& agent : report["agentPositions"]) {
            if (agent["id"] != "Agent.Boar") continue;
            // Halfway up its body, on screen with room around it.
            const Platform::Vector2 p = camera.Pixel(VectorOf(agent["position"]) + Platform::Vector3{0, 0.5f, 0});
            if (p.x > 80 && p.x < 1200 && p.y > 80 && p.y < 640) boars.push_back(p);
        }
    }
    ASSERT_FALSE(boars.empty()) << "no boar came into view";
    // Each boar on screen: its hide around the point the report gives, none of it as far off the other way.
    for (const Platform::Vector2 p : boars) {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        const long hide = shot.Count(x - 30, y - 30, x + 30, y + 30, BoarBrown);
        EXPECT_GT(hide, 150) << "at (" << x << ", " << y << ")";
    }
    // Up or down the screen from it, never across to the player's brown trousers at the middle.
    const Platform::Vector2 first = boars.front();
    const int awayX = static_cast<int>(first.x),
              awayY = static_cast<int>(first.y < 360 ? first.y + 250 : first.y - 250);
    EXPECT_LT(shot.Count(awayX - 30, awayY - 30, awayX + 30, awayY + 30, BoarBrown), 60) << "the meadow's grass";

    // Struck by the player and living through it, a boar flinches in its own clip.
    Ecs::World& world = game.Game();
    Ecs::QueryDescription agents;
    agents.WithAll<Ecs::Game::AgentId, Ecs::Game::AnimatorHandle, Ecs::Game::Health>();
    Ecs::Entity boar = Ecs::Entity::Null;
    world.ForEach<Ecs::Game::AgentId>(agents, [&](Ecs::Entity e, Ecs::Game::AgentId& id) {
        if (boar == Ecs::Entity::Null && id.ToString() == "Agent.Boar") boar = e;
    });
    ASSERT_NE(boar, Ecs::Entity::Null);
    const Ecs::Game::AnimatorSlot* slot =
        Ecs::Game::GameResources::Animators().TryGet(world.Get<Ecs::Game::AnimatorHandle>(boar));
    ASSERT_TRUE(slot != nullptr && slot->Value.Get() != nullptr);
    const Platform::Render::Animator& animator = *slot->Value.Get();
    bool flinched = false;
    for (int i = 0; i < 30 && !flinched && world.Get<Ecs::Game::Alive>(boar).IsYes; ++i) {
        StrikeWithSword(game, boar, 1.0);
        for (int k = 0; k < 4 && !flinched; ++k) {
            game.Frame();
            flinched = animator.GetCurrentStateName() == "Hit";
        }
    }
    EXPECT_TRUE(flinched) << "the boar played " << animator.GetCurrentStateName();
    if (flinched) game.Capture("world-boar-hit", report);
}

// The resources' particles: green leaves, brown chips.
bool Leaf(Rgb c) { return c.g > c.r + 30 && c.g > c.b + 40 && c.g > 120; }

TEST(WorldDrawnRun, AHitOnTheOaksCrownThrowsLeavesInTheOaksRegion) {
    WindowedGame game(1280, 720);
    // West of the village's first oak (34, 70).
    ASSERT_TRUE(game.Teleport({31.5f, 4.0f, 70.0f}));
    for (int i = 0; i < 30; ++i) game.Frame();
    Ecs::World& world = game.Game();
    Ecs::Entity oak = Ecs::Entity::Null;
    Ecs::QueryDescription resources;
    resources.WithAll<Ecs::Game::StaticResource, Ecs::Game::Position>();
    world.ForEach<Ecs::Game::Position>(resources, [&](Ecs::Entity e, Ecs::Game::Position& p) {
        if (Platform::Vector3::Distance(p.Vector, {34, 4, 70}) < 0.5f) oak = e;
    });
    ASSERT_NE(oak, Ecs::Entity::Null);
    Json before;
    const Shot calm = game.Capture("world-oak-before", before);
    // Strikes until the crown's stage is spent: its block animation shakes the crown and throws leaves.
    auto damage = game.App().GameScope()->Resolve<Ecs::Game::IDamageFactory>();
    const int stage = world.Get<Ecs::Game::StaticResource>(oak).CurrentBlock;
    for (int i = 0; i < 20 && world.Get<Ecs::Game::StaticResource>(oak).CurrentBlock == stage; ++i) {
        damage->Deal(game.Player(), oak, Ecs::Game::EInstrumentType::Axe);
        game.Frame();
    }
    ASSERT_NE(world.Get<Ecs::Game::StaticResource>(oak).CurrentBlock, stage) << "the crown was never spent";
    game.Frame();
    game.Frame();
    ASSERT_GT(Ecs::Game::ParticlesContext::Instance()->GetSystem(Ecs::Game::EResourceParticle::Leafs).ParticleCount(),
              0);
    Json report;
    const Shot hit = game.Capture("world-oak-hit", report);
    ReportCamera camera(report["camera"]);
    // The leaves fly around the crown: more green specks over the oak's upper part than before the hit,
    // where the crown's green was already.
    const Platform::Vector2 crown = camera.Pixel({34.0f, 6.5f, 70.0f});
    const int x = static_cast<int>(crown.x), y = static_cast<int>(crown.y);
    long changed = 0;
    for (int py = y - 90; py < y + 90; ++py)
        for (int px = x - 90; px < x + 90; ++px) {
            if (px < 0 || py < 0 || px >= hit.Width || py >= hit.Height) continue;
            const Rgb a = calm.Colour(px, py), b = hit.Colour(px, py);
            changed += Leaf(b) && std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40;
        }
    EXPECT_GT(changed, 20) << "leaves at (" << x << ", " << y << ")";
}

TEST(WorldDrawnRun, ASpentRocksDropsAreSeenFlyingToThePlayer) {
    WindowedGame game(1280, 720);
    for (int i = 0; i < 240; ++i) game.Frame();  // the loading screen fades out meanwhile
    Ecs::World& world = game.Game();
    const Platform::Vector3 start = world.Get<Ecs::Game::Position>(game.Player()).Vector;
    const Platform::Vector3 at = start + Platform::Vector3{3.0f, 0.0f, 0.0f};
    const Ecs::Entity rock =
        world.Create(Ecs::Game::Prefab("Resource.Rock"), Ecs::Game::Position(at), Ecs::Game::Angle(0.0f));
    const Ecs::EntityReference target = world.Reference(rock);
    for (int i = 0; i < 30 && !world.Has<Ecs::Game::BlockId>(rock); ++i) game.Frame();
    Json before;
    const Shot calm = game.Capture("world-drops-before", before);
    auto damage = game.App().GameScope()->Resolve<Ecs::Game::IDamageFactory>();
    for (int i = 0; i < 40 && world.IsAlive(target) && !world.Has<Ecs::Game::Dead>(rock); ++i) {
        damage->Deal(game.Player(), rock, Ecs::Game::EInstrumentType::Pickaxe);
        game.Frame();
    }
    ASSERT_TRUE(!world.IsAlive(target) || world.Has<Ecs::Game::Dead>(rock));
    // Mid-flight, away from where the rock stood and from the player: a pickup's model where it is.
    Ecs::QueryDescription pickups;
    pickups.WithAll<Ecs::Game::Bag, Ecs::Game::Position>();
    for (int frame = 0; frame < 60 * 8; ++frame) {
        std::vector<Platform::Vector3> flying;
        world.ForEach<Ecs::Game::Position>(pickups, [&](Ecs::Entity, Ecs::Game::Position& p) {
            const Platform::Vector3 player = world.Get<Ecs::Game::Position>(game.Player()).Vector;
            const auto across = [](Platform::Vector3 a, Platform::Vector3 b) {
                return std::hypot(a.x - b.x, a.z - b.z);
            };
            if (across(p.Vector, at) > 1.0f && across(p.Vector, player) > 0.8f) flying.push_back(p.Vector);
        });
        if (flying.empty()) {
            game.Frame();
            continue;
        }
        Json report;
        const Shot shot = game.Capture("world-drops-flying", report);
        ReportCamera camera(report["camera"]);
        int seen = 0;
        for (const Platform::Vector3 p : flying) {
            const Platform::Vector2 px = camera.Pixel(p);
            const int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
            long changed = 0;
            for (int py = y - 8; py < y + 8; ++py)
                for (int qx = x - 8; qx < x + 8; ++qx) {
                    if (qx < 0 || py < 0 || qx >= shot.Width || py >= shot.Height) continue;
                    const Rgb a = calm.Colour(qx, py), b = shot.Colour(qx, py);
                    changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
                }
            seen += changed > 12;
        }
        EXPECT_GT(seen, 0) << flying.size() << " pickups in flight, none drawn where they are";
        return;
    }
    FAIL() << "no pickup was seen in flight";
}

// Every model the figure file authors, drawn in a lineup that faces the camera between it and the player:
// each one shows in its cell. The frame is there to look at each model's look.
TEST(WorldDrawnRun, EveryAuthoredModelIsDrawnInALineupBeforeTheCamera) {
    WindowedGame game(1280, 720);
    for (int i = 0; i < 240; ++i) game.Frame();  // the loading screen fades out meanwhile
    const auto figures = Platform::Files::ResourceStore::Default().Load("Voxels/Figures.json");
    ASSERT_TRUE(figures);
    std::vector<std::string> names;
    const Json authored = Json::parse(figures->begin(), figures->end());
    for (const Json& model : authored["models"]) names.push_back(model["name"].get<std::string>());
    ASSERT_GT(names.size(), 50u);
    Json report;
    const Shot calm = game.Capture("world-lineup-before", report);
    ReportCamera camera(report["camera"]);
    const Platform::Transform& eye = camera.camera->GetTransform();
    constexpr int Columns = 10;
    constexpr float Cell = 0.85f;
    const int rows = static_cast<int>((names.size() + Columns - 1) / Columns);
    const Platform::Vector3 middle = eye.GetPosition() + eye.Forward() * 9.0f;
    Platform::GameObject& lineup = Platform::SceneManager::Current().CreateGameObject("Lineup");
    std::vector<Platform::Vector3> cells;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto mesh = Platform::Render::ModelLibrary::Shared().Find(names[i]);
        ASSERT_TRUE(mesh) << names[i];
        const float column = static_cast<float>(i % Columns) - (Columns - 1) / 2.0f;
        const float row = (rows - 1) / 2.0f - static_cast<float>(i / Columns);
        const Platform::Vector3 at = middle + eye.Right() * (column * Cell) + eye.Up() * (row * Cell);
        cells.push_back(at);
        // Each one fills its cell, turned three quarters towards the camera.
        const Platform::Bounds bounds = mesh->GetBounds();
        const Platform::Vector3 size = bounds.Size();
        const float scale = 0.9f * Cell / std::max({size.x, size.y, size.z, 0.05f});
        const Platform::Quaternion turn = eye.GetRotation() * Platform::Quaternion::Euler({-15.0f, 150.0f, 0.0f});
        Platform::GameObject& part =
            Platform::SceneManager::Current().CreateGameObject(names[i], &lineup.GetTransform());
        part.GetTransform().SetRotation(turn);
        part.GetTransform().SetLocalScale(Platform::Vector3::One() * scale);
        part.GetTransform().SetPosition(at - turn * (bounds.center * scale));
        auto& renderer = part.AddComponent<Platform::Render::MeshRenderer>();
        renderer.mesh = mesh;
        renderer.material = Platform::Render::Materials::Colored;
    }
    game.Frame();
    const Shot shot = game.Capture("world-lineup", report);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Platform::Vector2 p = camera.Pixel(cells[i]);
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        long changed = 0;
        for (int py = y - 18; py < y + 18; ++py)
            for (int px = x - 18; px < x + 18; ++px) {
                if (px < 0 || py < 0 || px >= shot.Width || py >= shot.Height) continue;
                const Rgb a = calm.Colour(px, py), b = shot.Colour(px, py);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
            }
        EXPECT_GT(changed, 30) << names[i] << " at (" << x << ", " << y << ")";
    }
    Platform::SceneManager::Current().Destroy(lineup);
}

// A figure washed white by a hit: every channel near full.
bool NearWhite(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 215; }

// A hit on the player flashes its figure white in the frames right after it, and a moment later the
// figure is in its own colours again.
TEST(WorldDrawnRun, AHitPlayersFigureFlashesWhiteAndFadesBack) {
    WindowedGame game(1280, 720);
    for (int i = 0; i < 240; ++i) game.Frame();  // the loading screen fades out meanwhile
    Json report;
    const Shot calm = game.Capture("world-player-flash-before", report);
    ReportCamera camera(report["camera"]);
    const Platform::Vector2 chest =
        camera.Pixel(VectorOf(report["player"]["position"]) + Platform::Vector3{0, 1.0f, 0});
    const int x = static_cast<int>(chest.x), y = static_cast<int>(chest.y);
    // From the head down: the white number of the health bar above it is no flash.
    const auto white = [&](const Shot& shot) { return shot.Count(x - 40, y - 45, x + 40, y + 50, NearWhite); };
    EXPECT_LT(white(calm), 20) << "at (" << x << ", " << y << ")";
    StrikeWithSword(game, game.Player(), 1.0);
    game.Frame();
    const Shot hit = game.Capture("world-player-flash", report);
    EXPECT_GT(white(hit), 300) << "at (" << x << ", " << y << ")";
    EXPECT_GT(white(hit), white(calm) + 300);
    for (int i = 0; i < 30; ++i) game.Frame();
    const Shot after = game.Capture("world-player-flash-after", report);
    EXPECT_LT(white(after), 20);
    EXPECT_GT(after.Count(x - 40, y - 40, x + 40, y + 40, Tunic), 40) << "the tunic's blue again";
}

// The player knocked out lies down in its faint clip: the rig turned onto its back, the figure kept
// (agents sink away in their death clip; the player only faints).
TEST(WorldDrawnRun, AFaintedPlayerLiesOnTheGround) {
    WindowedGame game(1280, 720);
    for (int i = 0; i < 240; ++i) game.Frame();  // the loading screen fades out meanwhile
    Ecs::World& world = game.Game();
    const Ecs::Game::AnimatorSlot* slot =
        Ecs::Game::GameResources::Animators().TryGet(world.Get<Ecs::Game::AnimatorHandle>(game.Player()));
    ASSERT_TRUE(slot != nullptr && slot->Value.Get() != nullptr);
    const Platform::Render::Animator& animator = *slot->Value.Get();
    Platform::Transform* rig = animator.GetTransform().Find("Model/Rig");
    ASSERT_NE(rig, nullptr);
    StrikeWithSword(game, game.Player(), 100000.0);
    for (int i = 0; i < 180 && animator.GetCurrentStateName() != "Faint"; ++i) game.Frame();
    ASSERT_EQ(animator.GetCurrentStateName(), "Faint");
    for (int i = 0; i < 90; ++i) game.Frame();  // the clip plays out
    Json report;
    game.Capture("world-player-faint", report);
    EXPECT_FALSE(report["player"]["alive"].get<bool>());
    EXPECT_EQ(animator.GetCurrentStateName(), "Faint");
    // Lying on its back: the rig's up now points along the ground, not at the sky.
    const Platform::Vector3 up = rig->Up();
    EXPECT_LT(std::abs(up.y), 0.2f) << up.x << " " << up.y << " " << up.z;
    EXPECT_GT(rig->GetPosition().y - world.Get<Ecs::Game::Position>(game.Player()).Vector.y, 0.05f)
        << "lying on the ground, not sunk into it";
}

// The level-up effect: a golden ring and sparks.
bool Gold(Rgb c) { return c.r > 180 && c.g > 130 && c.b < 120 && c.r > c.b + 90; }

TEST(WorldDrawnRun, TheLevelUpEffectShinesAroundThePlayer) {
    WindowedGame game(1280, 720);
    for (int i = 0; i < 240; ++i) game.Frame();  // the loading screen fades out meanwhile
    Json report;
    const Shot calm = game.Capture("world-levelup-before", report);
    ReportCamera camera(report["camera"]);
    const Platform::Vector2 feet = camera.Pixel(VectorOf(report["player"]["position"]));
    const int x = static_cast<int>(feet.x), y = static_cast<int>(feet.y);
    // The compass arrow beside the player is golden too: only what the effect adds counts.
    const long before = calm.Count(x - 120, y - 120, x + 120, y + 60, Gold);
    Ecs::Game::AArchBehaviour* behaviour = nullptr;
    ASSERT_TRUE(Ecs::Game::GameResources::TryGetArchBehaviour(game.Game(), game.Player(), behaviour));
    Platform::Transform* effect = behaviour->GetTransform().FindChild("LevelUp");
    ASSERT_NE(effect, nullptr);
    effect->GetGameObject().SetActive(true);  // as a level gained switches it on
    for (int i = 0; i < 12; ++i) game.Frame();
    const Shot shining = game.Capture("world-levelup", report);
    EXPECT_GT(shining.Count(x - 120, y - 120, x + 120, y + 60, Gold), before + 150);
    // It switches itself off again.
    for (int i = 0; i < 150; ++i) game.Frame();
    EXPECT_FALSE(effect->GetGameObject().IsActiveSelf());
}

}  // namespace
