// What the play-throughs of the game windows share: a save of the shipped village made by the game
// itself after a change, a probe run of that save that finds where and when each button shows and taps
// it, and the input script of what the probe did, for `village` to play on a copy of the save.
#pragma once

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "app/game/UiButtons.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/quests/Tutorial.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/IStackManipulator.hpp"
#include "main/Application.hpp"
#include "main/Program.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Random.hpp"
#include "platform/di/Scope.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/TempFolder.hpp"
#include "trade/Premium.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/windows/ForgeWindow.hpp"
#include "ui/windows/ManufactureWindow.hpp"
#include "ui/windows/UpgradeWindow.hpp"

namespace GameWindowsPlay {

using namespace Tolvar::Composition;
namespace fs = std::filesystem;
using Json = nlohmann::json;
using Platform::Vector2;
using Names = std::vector<std::string>;

inline constexpr std::uint64_t Seed = 7;

inline Vector2 Centre(const Platform::GameObject& object) {
    const auto corners = object.GetComponent<Platform::Ui::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// What lay on top of the last button looked for, for the failure message.
inline std::string& CoveredBy() {
    static std::string name;
    return name;
}
// The centre of the button, while a tap there reaches it: the topmost graphic under the point is the
// button or one of its children that no nearer button holds.
inline std::optional<Vector2> TapPoint(const Platform::GameObject& button) {
    const Vector2 centre = Centre(button);
    const auto hits = Platform::Ui::EventSystem().RaycastAll(centre);
    CoveredBy() = hits.empty() ? "nothing under its centre" : hits.front()->GetName();
    if (hits.empty()) return std::nullopt;
    for (const Platform::Transform* t = &hits.front()->GetTransform(); t != nullptr; t = t->GetParent())
        if (t->GetGameObject().GetComponent<Platform::Ui::Button>() != nullptr) {
            if (&t->GetGameObject() == &button) return centre;
            return std::nullopt;
        }
    return std::nullopt;
}

// The first clickable button over a structure of the world.
inline std::optional<Vector2> StructureButton(Application&) {
    Platform::SceneManager& scenes = Platform::SceneManager::Current();
    for (int s = 0; s < scenes.GetSceneCount(); ++s)
        for (Platform::GameObject* root : scenes.GetSceneAt(s)->GetRootGameObjects())
            if (Platform::Transform* buttons = root->GetTransform().Find("Hud/HudStructureButton/Buttons"))
                for (int i = 0; i < buttons->GetChildCount(); ++i) {
                    Platform::GameObject& button = buttons->GetChild(i).GetGameObject();
                    auto* click = button.GetComponent<Platform::Ui::Button>();
                    if (click && click->CanClick()) return TapPoint(button);
                }
    return std::nullopt;
}

// The widget at a window's interface path ("Forge.Forge.Close"), while it can be clicked.
inline std::function<std::optional<Vector2>(Application&)> Widget(std::string path) {
    return [path](Application& app) -> std::optional<Vector2> {
        Ecs::World& ui = app.GameScope()->Resolve<Ecs::Quendle::QuendleContext>()->World();
        const Ecs::Entity entity =
            Ecs::Quendle::QuendleExtensions::FindSingleEntityWithPath(ui, Ecs::Quendle::Path::Parse(path));
        if (entity == Ecs::Entity::Null) return std::nullopt;
        Platform::GameObject& object = Ecs::Quendle::QuendleResources::GetWidget(entity).GetGameObject();
        auto* click = object.GetComponent<Platform::Ui::Button>();
        if (!click || !click->CanClick()) return std::nullopt;
        return TapPoint(object);
    };
}

// A button of the first row a window's list shows.
template <class Window, class Panel, class Row>
std::function<std::optional<Vector2>(Application&)> FirstRow(Platform::Weak<Platform::Ui::Button> Row::*button) {
    return [button](Application& app) -> std::optional<Vector2> {
        auto panel = app.GameScope()->Resolve<Window>()->Panels().template Get<Panel>();
        if (!panel || !panel->List()) return std::nullopt;
        const Platform::Transform& rows = panel->List()->Parts.Container.Require();
        for (int i = 0; i < rows.GetChildCount(); ++i) {
            auto* row = rows.GetChild(i).GetGameObject().template GetComponent<Row>();
            if (!row || !row->GetGameObject().IsActiveSelf()) continue;
            Platform::Ui::Button* target = (row->*button).Get();
            if (!target || !target->CanClick()) return std::nullopt;
            return TapPoint(target->GetGameObject());
        }
        return std::nullopt;
    };
}

// A step of the play: a tap on what `Target` finds, at the first frame it shows from `Gap` frames after
// the step before; without a target, the back key `Gap` frames after it.
struct Step {
    int Gap;
    std::function<std::optional<Vector2>(Application&)> Target;
};

// The game has started by this frame, its prewarming done.
constexpr int WalkStart = 46;

// How far outside a structure's ring the prepared player stands, and the frames of the step that
// takes it well inside (the player covers about a unit in 16 frames).
constexpr float Outside = 1.5f;
constexpr int StepFrames = 45;
// The first frame a step of the play may follow the step into the ring.
constexpr int AfterStep = WalkStart + StepFrames + 5;

// Where a walk along `path` first comes within `reach` of `point` on the ground, if it does.
inline std::optional<Platform::Vector3> Crossing(const std::vector<Platform::Vector3>& path, Platform::Vector3 point,
                                                 float reach) {
    auto inside = [&](Platform::Vector3 p) {
        const float dx = p.x - point.x, dz = p.z - point.z;
        return dx * dx + dz * dz <= reach * reach;
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!inside(path[i])) continue;
        if (i == 0) return path[0];
        // Halves the segment that enters the circle down to its crossing.
        Platform::Vector3 out = path[i - 1], in = path[i];
        for (int k = 0; k < 24; ++k) {
            const Platform::Vector3 mid{(out.x + in.x) / 2, (out.y + in.y) / 2, (out.z + in.z) / 2};
            (inside(mid) ? in : out) = mid;
        }
        return in;
    }
    return std::nullopt;
}

// The player stands a little outside the structure's ring, where the way from the village start comes
// to it round the buildings' walls; the joystick returned, held for StepFrames, takes it on that way
// into the ring, where the world button shows. (A straight walk across the village would meet walls.)
inline Vector2 StandBy(Ecs::World& world, const char* structure) {
    const Ecs::Game::StructureId id = Ecs::Game::StructureId::Parse(structure);
    Ecs::Entity entity = Ecs::Entity::Null;
    Ecs::QueryDescription query;
    query.WithAll<Ecs::Game::StructurePoint, Ecs::Game::WorldButton, Ecs::Game::Position>();
    world.ForEach<Ecs::Game::StructurePoint>(query, [&](Ecs::Entity e, Ecs::Game::StructurePoint& point) {
        if (point.Id == id) entity = e;
    });
    EXPECT_NE(entity, Ecs::Entity::Null) << structure;
    const Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current();
    EXPECT_NE(mesh, nullptr);
    if (entity == Ecs::Entity::Null || mesh == nullptr) return {0, 0};
    const Platform::Vector3 point = world.Get<Ecs::Game::Position>(entity).Vector;
    const float radius = world.Get<Ecs::Game::WorldButton>(entity).Radius;
    const Ecs::Entity player = Ecs::Game::GameExtensions::GetPlayer(world);
    const Platform::Vector3 start = world.Get<Ecs::Game::Position>(player).Vector;
    // The way in: the shortest walk from the start to a walkable spot a unit inside the ring (the
    // structure's point itself may stand in its walls).
    Platform::Nav::NavMeshPath path;
    float shortest = std::numeric_limits<float>::max();
    for (int i = 0; i < 32; ++i) {
        const float angle = static_cast<float>(i) * 6.2831853f / 32.0f;
        const Platform::Vector3 spot{point.x + std::cos(angle) * (radius - 1.0f), point.y,
                                     point.z + std::sin(angle) * (radius - 1.0f)};
        Platform::Nav::NavMeshHit hit;
        Platform::Nav::NavMeshPath way;
        if (!mesh->SamplePosition(spot, hit, 0.25f) || !mesh->CalculatePath(start, hit.position, way) ||
            way.status != Platform::Nav::NavMeshPathStatus::PathComplete)
            continue;
        float length = 0.0f;
        for (std::size_t c = 1; c < way.corners.size(); ++c) {
            const float dx = way.corners[c].x - way.corners[c - 1].x, dz = way.corners[c].z - way.corners[c - 1].z;
            length += std::sqrt(dx * dx + dz * dz);
        }
        if (length < shortest) {
            shortest = length;
            path = std::move(way);
        }
    }
    EXPECT_FALSE(path.corners.empty()) << "no way from the start into the ring of " << structure;
    if (path.corners.empty()) return {0, 0};
    const std::optional<Platform::Vector3> stand = Crossing(path.corners, point, radius + Outside);
    const Platform::Vector3 aim = path.corners.back();
    EXPECT_TRUE(stand) << structure << "'s ring is around the start";
    if (!stand) return {0, 0};
    Ecs::Game::GameExtensions::TeleportPlayer(world, player, *stand);
    const float dx = aim.x - stand->x, dz = aim.z - stand->z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length <= 0.0f) return {0, 0};
    // The camera looks along the diagonal: the joystick's up is the world's +x +z.
    constexpr float half = 0.70710678f;
    return {(dx - dz) * half / length, (dx + dz) * half / length};
}

class GameWindowsRun : public ::testing::Test {
protected:
    // A save of the shipped village after `change`, written as the game writes it when it quits.
    void Prepare(const std::function<void(Application&, Ecs::World&)>& change) {
        Application app(StartData::Load(Platform::Files::ResourceStore::Default()), prepared.Path, false);
        app.Start({});
        for (int i = 0; i < 200 && !app.GameInitialized(); ++i) app.RunFrame();
        ASSERT_TRUE(app.GameInitialized());
        // The structure points become structures in the frames after.
        for (int i = 0; i < 30; ++i) app.RunFrame();
        FinishTheTutorial(app);
        // A premium player: no advertisement after a window shows, so no premium offer covers the
        // buttons the play taps.
        app.GameScope()->Resolve<Tolvar::Trade::IPremiumStorage>()->EnablePremium();
        change(app, app.GameScope()->Resolve<Ecs::Game::GameContext>()->World);
        for (int i = 0; i < 5; ++i) app.RunFrame();
        app.Quit();
    }
    // The quests under way are over, as a player who went through the tutorial finds them: their
    // graphs no longer lock the buildings when the game loads. The storage is emptied of their rewards.
    static void FinishTheTutorial(Application& app) {
        auto& hub = *app.GameScope()->Resolve<Ecs::Game::QuestHub>();
        std::vector<Ecs::Game::QuestId> active;
        for (const auto& entry : hub.Active) active.push_back(entry.first);
        for (const auto& id : active) hub.RewardQuest(id);
        for (const auto& cell : Ecs::Game::GameResources::BaseContainer()->Cells) cell->Reset();
    }
    static void Store(Application& app, const char* item, int quantity) {
        auto stacks = app.GameScope()->Resolve<Tolvar::Hoardwell::IStackManipulator>();
        ASSERT_TRUE(
            stacks->Put(Ecs::Game::GameResources::BaseContainer()->View(), Ecs::Game::ItemId::Parse(item), quantity));
    }
    // The structure built at `level`.
    static void Build(Ecs::World& world, const char* structure, int level) {
        const Ecs::Game::StructureId id = Ecs::Game::StructureId::Parse(structure);
        Ecs::Entity entity = Ecs::Entity::Null;
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Game::StructurePoint>();
        world.ForEach<Ecs::Game::StructurePoint>(query, [&](Ecs::Entity e, Ecs::Game::StructurePoint& point) {
            if (point.Id == id) entity = e;
        });
        ASSERT_NE(entity, Ecs::Entity::Null) << structure;
        // The tutorial keeps the village's buildings locked until its quests open them.
        Ecs::Game::TutorialVariables::SetStructureBlock(id, false);
        world.Get<Ecs::Game::Level>(entity).Value = level;
        world.Get<Ecs::Game::EStructureState>(entity) = Ecs::Game::EStructureState::Built;
    }
    void StandBy(Ecs::World& world, const char* structure) {
        const Vector2 stick = GameWindowsPlay::StandBy(world, structure);
        std::ostringstream line;
        line << WalkStart << "-" << WalkStart + StepFrames - 1 << " joystick " << stick.x << ' ' << stick.y << '\n';
        stepIn = line.str();
    }
    const std::string& StepIn() const { return stepIn; }

    static void ShowHudButton(Tolvar::EHudButtons button) {
        Tolvar::UiButtons::Visible() = static_cast<Tolvar::EHudButtons>(
            static_cast<std::int32_t>(Tolvar::UiButtons::Visible()) | static_cast<std::int32_t>(button));
    }

    // Plays `walk` and the steps on a copy of the prepared save and writes the script of what it did:
    // the walk, then a tap where and when each target showed, or the back key.
    std::string Probe(const std::string& walk, const std::vector<Step>& steps) {
        TempFolder probe;
        fs::copy(prepared.Path, probe.Path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Platform::Random::Shared().SetSeed(Seed);
        // The probe sees the screen of the run that will play its script.
        Platform::Ui::Screen::Set(screen, Platform::Rect({0, 0}, screen));
        struct ScreenBack {
            ~ScreenBack() { Platform::Ui::Screen::Reset(); }
        } screenBack;
        Application app(StartData::Load(Platform::Files::ResourceStore::Default()), probe.Path, false);
        app.Start(InputScript::Parse(walk, "walk"));
        std::ostringstream script;
        script << walk;
        int frames = 0;
        auto frame = [&] {
            app.RunFrame();
            ++frames;
        };
        for (const Step& step : steps) {
            CoveredBy().clear();
            // The step applies in the input phase of the frame after the ones run so far.
            const int earliest = frames + step.Gap;
            while (frames + 1 < earliest) frame();
            if (!step.Target) {
                app.Loop().Raise(Platform::ApplicationEvent::Back);
                script << frames + 1 << " back\n";
                continue;
            }
            std::optional<Vector2> at = step.Target(app);
            while (!at && frames < earliest + 600) {
                frame();
                at = step.Target(app);
            }
            EXPECT_TRUE(at.has_value()) << "nothing to tap after frame " << earliest
                                        << (CoveredBy().empty() ? "" : "; the button is under " + CoveredBy());
            if (!at) return {};
            Platform::Ui::EventSystem().Tap(*at);
            script << frames + 1 << " tap " << at->x << ' ' << at->y << '\n';
        }
        script << frames + 60 << " quit\n";
        return script.str();
    }
    // `village` over a copy of the prepared save, with the script; its report.
    Json Play(const std::string& script, int frames, const fs::path& dataDir) {
        const fs::path input = work.Path / "input.txt";
        const fs::path report = work.Path / "report.json";
        std::ofstream(input) << script;
        std::ostringstream out, err;
        const int code =
            RunProgram({"--headless", "--frames", std::to_string(frames), "--seed", std::to_string(Seed), "--data-dir",
                        dataDir.string(), "--input", input.string(), "--report", report.string()},
                       out, err);
        EXPECT_EQ(code, 0) << err.str();
        std::ifstream in(report);
        return Json::parse(in);
    }
    Json PlayPrepared(const std::string& script, int frames) {
        fs::copy(prepared.Path, played.Path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return Play(script, frames, played.Path);
    }
    static int Held(const Json& report, const char* item) { return report["storage"].value(item, 0); }
    static int Counted(const Json& report, const char* path) { return report["analyticsEvents"].value(path, 0); }

    TempFolder prepared, played, work;
    std::string stepIn;
    // The headless screen; a window run probes at its window's size.
    Vector2 screen{1920, 1080};
};

}  // namespace GameWindowsPlay
