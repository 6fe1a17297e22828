// What the play-throughs of the game windows share: a save of the shipped village made by the game
// itself after a change, a probe run of that save that finds where and when each button shows and taps
// it, and the input script of what the probe did, for `village` to play on a copy of the save.
#pragma once

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "app/game/UiButtons.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/quests/Tutorial.hpp"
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
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/TempFolder.hpp"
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

// The joystick held at (x, y) over frames 30 to `until`: the player walks from the village's start.
inline std::string Walk(double x, double y, int until) {
    std::ostringstream line;
    line << "30-" << until << " joystick " << x << ' ' << y << '\n';
    return line.str();
}

// From the start round the north side of the workshop (its walls stand south-east of its point and
// block the way) into its ring.
inline std::string WorkshopWalk() { return Walk(-0.933, -0.361, 320) + "322-343 joystick 0.316 -0.948\n"; }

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
        for (const auto& cell : Ecs::Game::GameResources::BaseContainer->Cells) cell->Reset();
    }
    static void Store(Application& app, const char* item, int quantity) {
        auto stacks = app.GameScope()->Resolve<Tolvar::Hoardwell::IStackManipulator>();
        ASSERT_TRUE(
            stacks->Put(Ecs::Game::GameResources::BaseContainer->View(), Ecs::Game::ItemId::Parse(item), quantity));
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
    static void ShowHudButton(Tolvar::EHudButtons button) {
        Tolvar::UiButtons::Visible = static_cast<Tolvar::EHudButtons>(
            static_cast<std::int32_t>(Tolvar::UiButtons::Visible) | static_cast<std::int32_t>(button));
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
    // The headless screen; a window run probes at its window's size.
    Vector2 screen{1920, 1080};
};

}  // namespace GameWindowsPlay
