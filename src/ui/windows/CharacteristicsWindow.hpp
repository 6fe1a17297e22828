#pragma once
// The window "Characteristics": a read-only two-column sheet of the player's characteristic sheet
// (the 22 effective values, the real damage of every tool with its formula, the bought upgrade
// levels and every tool's values), rebuilt each time the window is shown.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/ui/Graphics.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::CharacteristicsWindow {

using Line = std::pair<std::string, std::string>;

class CharacteristicsPresenter final : public Platform::Di::IDisposable {
public:
    CharacteristicsPresenter();
    // One list, refilled in place.
    Tolvar::Quendle::MutableProperty<std::vector<Line>> Properties;
    void Dispose() override { Properties.Dispose(); }
};

class CharacteristicsModel {
public:
    CharacteristicsModel(std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                         std::shared_ptr<CharacteristicsPresenter> presenter,
                         std::shared_ptr<Ecs::Game::PlayerCharacteristics> characteristics,
                         std::shared_ptr<Tolvar::Localization::ILocalization> localization = nullptr);

    // Rebuilds the sheet and fires Properties. KeyNotFoundException for a tool lacking a base value;
    // ArgumentOutOfRangeException ("instrument") for a tool that is neither a gathering tool nor a weapon.
    void OnOpen();
    void OnClose();

private:
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
    std::shared_ptr<CharacteristicsPresenter> _presenter;
    std::shared_ptr<Ecs::Game::PlayerCharacteristics> _characteristics;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
};

// One line of the sheet.
class CharacteristicsLineDrawerBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "CharacteristicsLineDrawerBehaviour"; }
    void SetLabel(const std::string& text);
    void SetValue(const std::string& text);
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Ui::Label> _label;
    Platform::Weak<Platform::Ui::Label> _value;
};

// The sheet's lines, made from the template and parked for the next showing.
class CharacteristicsDrawerBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "CharacteristicsDrawerBehaviour"; }
    void AddLine(const std::string& label, const std::string& value);
    CharacteristicsLineDrawerBehaviour& GetLine();
    void Release(CharacteristicsLineDrawerBehaviour& line);
    // From the last line to the first.
    void ReleaseAll();
    // Lines in use, in display order.
    std::size_t Count() const { return _all.size(); }
    CharacteristicsLineDrawerBehaviour* At(std::size_t index) const { return _all.at(index).Get(); }
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::GameObject> _prefab;
    Platform::Weak<Platform::Transform> _container;

private:
    std::vector<Platform::Weak<CharacteristicsLineDrawerBehaviour>> _pool;
    std::vector<Platform::Weak<CharacteristicsLineDrawerBehaviour>> _all;
};

class CharacteristicsPanel final : public Ecs::Quendle::AFadingPanel {
public:
    CharacteristicsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                         std::shared_ptr<CharacteristicsModel> model,
                         std::shared_ptr<CharacteristicsPresenter> presenter,
                         std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                         std::shared_ptr<Ecs::Game::Analytics::IUiAnalytics> analytics = nullptr);

    void Build(Ecs::World& world, Ecs::Entity window) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

private:
    void OnShowing() override;
    void OnPropertiesChanged(const std::vector<Line>& properties);

    std::shared_ptr<CharacteristicsModel> _model;
    std::shared_ptr<CharacteristicsPresenter> _presenter;
    std::shared_ptr<Ecs::Game::Analytics::IUiAnalytics> _analytics;
};

class CharacteristicsWindow final : public Ecs::Quendle::ArchWindow {
public:
    CharacteristicsWindow() : ArchWindow(Bag::Create<CharacteristicsPanel>("Characteristics")) {}
};

// The presenter, the panel with its model, then the window "Characteristics"; the panel's view is
// the view document at `address`.
void Register(Platform::Di::ContainerBuilder& builder, const std::string& address);
void RegisterComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui::CharacteristicsWindow
