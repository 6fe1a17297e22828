// The cheats panel inside the game's interface: the panel "Cheats" whose one widget, "Button", shows and
// hides a container that the panel model fills with every cheat's controls once, when the panel is
// built; the button factory that makes each control from the "CheatButtonBehaviour" template; and the
// developer window "Cheats" whose panel list names it (the HUD's does not).
//
// The build waits for each cheat in turn (the teleportation cheat holds it 20 frames), so the container
// exists only at its end; a click on "Button" during the build opens the container once it is done. A
// cheat that fails ends the build: it is logged and the cheats after it are not built. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/input/InputComponents.hpp"
#include "debug/cheats/CheatBuilders.hpp"
#include "debug/hud/DebugItemsPanel.hpp"
#include "game/world/PrefabPools.hpp"
#include "platform/core/Task.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::Cheats {

using Tolvar::Cheats::CheatButtonBehaviour;

// Makes each control as a copy of the template, loaded once from the instance pool when the factory is
// made. A control asked for before the template arrived fails with std::logic_error.
class CheatButtonFactory final : public Tolvar::Cheats::ICheatButtonFactory {
public:
    static constexpr const char* TemplateName = "CheatButtonBehaviour";

    explicit CheatButtonFactory(std::shared_ptr<Ecs::Game::IInstancePool> instanceProvider);
    CheatButtonBehaviour& Create(Platform::Transform& layoutCurrent) override;
    bool IsLoaded() const { return _prefab.Get() != nullptr; }

private:
    Platform::Task<> Load();

    Platform::Weak<CheatButtonBehaviour> _prefab;
    std::shared_ptr<Ecs::Game::IInstancePool> _instanceProvider;
    Platform::Task<> _loading;
};

class CheatsPanelModel {
public:
    CheatsPanelModel(std::vector<std::shared_ptr<Tolvar::Cheats::ICheat>> cheats,
                     std::shared_ptr<Tolvar::Cheats::CheatPanelDrawer> drawer);

    // Builds "CheatsContainer" beside the widget's object (the right 40 % of their parent) and every
    // cheat's controls into it, one cheat after another; the container ends hidden unless a Toggle came
    // meanwhile.
    Platform::Task<> Initialize(Ecs::Entity button);
    // Shows a hidden container and hides a shown one; during the build, the container opens at its end.
    void Toggle();
    // Shown, or to be shown when the build ends.
    bool IsShown() const;
    bool IsBuilt() const { return _cheatsContainer.Get() != nullptr; }
    Platform::Ui::RectTransform* Container() const { return _cheatsContainer.Get(); }

private:
    Platform::Weak<Platform::Ui::RectTransform> _cheatsContainer;
    std::vector<std::shared_ptr<Tolvar::Cheats::ICheat>> _cheats;
    std::shared_ptr<Tolvar::Cheats::CheatPanelDrawer> _drawer;
    bool _openWhenBuilt = false;
};

class CheatsPanel final : public Ecs::Quendle::AArchPanel {
public:
    CheatsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<CheatsPanelModel> model);

    void InjectBus(Tolvar::Quendle::WindowBus&) override {}
    void Build(Ecs::World& world, Ecs::Entity window) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void OnOpen() { _model->Toggle(); }

    const CheatsPanelModel& Model() const { return *_model; }

private:
    Ecs::Entity Button() const;

    std::shared_ptr<CheatsPanelModel> _model;
    Platform::Task<> _build;
};

// The developer window over the game: the cheats panel (its view also holds the camera tuning sliders)
// and the debug items panel. Opened by type: it has no name among the game's windows.
class CheatsWindow final : public Ecs::Quendle::ArchWindow {
public:
    CheatsWindow() : ArchWindow(Bag::Create<CheatsPanel, ::Ui::HudWindow::DebugItemsPanel>("Cheats")) {}
};

// The developer's key for the cheats: pressed while no cheats window is asked for, it requests the
// window (a deferred request by type in the input world) with its cheats shown; pressed while the
// window is shown, it sends that request back, which closes it. A press while the request still waits
// for its turn does nothing.
class CheatsHotkey final : public Platform::Di::ITickable {
public:
    CheatsHotkey(std::shared_ptr<Ecs::Input::InputContext> input, std::function<bool()> pressed,
                 std::function<std::shared_ptr<CheatsPanelModel>()> model);
    void Tick() override;
    // The window request in flight, or the null entity.
    Ecs::Entity Request() const;

private:
    std::shared_ptr<Ecs::Input::InputContext> _input;
    std::function<bool()> _pressed;
    std::function<std::shared_ptr<CheatsPanelModel>()> _model;
    Ecs::EntityReference _request = Ecs::EntityReference::Null;
};

}  // namespace Ui::Cheats
