#pragma once
// Buttons over the world: an entity with a world button gets a pooled button on the HUD canvas when
// the player comes within its radius and a drawer accepts it; the button follows the entity on screen,
// fades in and out by the authored curves, and a tap is handed to its drawer at the next camera update.
// Drawers are asked in registration order (custom quest buttons, quest buttons, structures); the first
// that accepts serves the entity. Distances are squared ground distances. Buttons move only while the
// HUD window is subscribed; losing focus frees them all. Nothing allocates once the pools are warm.
// Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/camera/CameraConversion.hpp"
#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContracts.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/identifier/QuestQueueId.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/QuestData.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::HudWindow {

class IStructureButtonDrawer;
class StructureButtonBehaviour;

class StructureButtonModel final : public Tolvar::Cameras::IRuntimeCameraUpdatedListener,
                                   public Ecs::Game::IOnGameSceneInitialized {
public:
    enum class EButtonState : std::int32_t { Show = 0, Hide = 1, ForceHide = 2 };

    // One button on screen; records are recycled.
    struct ButtonState {
        // The entity's position when the button was given (not followed afterwards).
        Platform::Vector3 Position;
        Platform::Weak<Platform::Ui::RectTransform> Button;
        Platform::Weak<Platform::Ui::CanvasGroup> Group;
        float SqrRadius = 0.0f;
        EButtonState State = EButtonState::Show;
        float AnimationProgress = 0.0f;
        float Timestamp = 0.0f;
        bool ButtonIsPressed = false;
        // The view on the widget, found once when the button is given (ViewOf reads it every update).
        Platform::Weak<StructureButtonBehaviour> View;
        // The fade position the widget's scale and opacity were last set for (NaN: not set yet), so a
        // settled button does not read its curves again.
        float AppliedProgress = std::numeric_limits<float>::quiet_NaN();
        // The canvas point the widget was last placed at, and the hierarchy's shape then (0: not placed
        // yet): placing it at the same point again, in the same hierarchy, would change nothing.
        Platform::Vector2 PlacedAt;
        std::uint64_t PlacedInShape = 0;
    };

    StructureButtonModel(Ecs::World& game, std::shared_ptr<const Ecs::Game::GameConstants> constants,
                         std::vector<std::shared_ptr<IStructureButtonDrawer>> drawers);

    // The pool of button widgets from the factory widget.
    void Build(Ecs::Entity factory);
    void OnGameSceneInitialized() override { _initialized = true; }
    void CameraUpdate(Tolvar::Cameras::ICameraConverter& cameraConverter) override;
    // Another window covers the HUD: every button goes at once.
    void OnLostFocus();

    std::size_t Count() const { return _states.size(); }
    // The button of the entity, or null.
    ButtonState* Find(Ecs::Entity entity) const;

private:
    struct Entry {
        Ecs::Entity Entity;
        Ecs::EntityReference Reference;
        std::unique_ptr<ButtonState> State;
    };

    // For an entity of the game world within its button's radius.
    [[gnu::noinline]] void AssignButton(std::int32_t id, const Ecs::Game::WorldButton& point,
                                        const Ecs::Game::Position& position);
    IStructureButtonDrawer* GetDrawer(Ecs::Entity entity) const;
    ButtonState& GetButtonState(Ecs::Entity entity, Platform::Vector3 position, float radius);
    void UpdateStates(Platform::Vector3 playerPosition, Tolvar::Cameras::ICameraConverter& cameraConverter);
    // False when the entity is gone or no drawer serves it any more.
    bool UpdateButton(Ecs::Entity entity, ButtonState& state);
    void CalculateState(ButtonState& state, Platform::Vector3 playerPosition, float time) const;
    void FadeAnimation(ButtonState& state, float time) const;
    void FreeState(std::size_t index);
    void Release(ButtonState& state);

    std::vector<std::unique_ptr<ButtonState>> _buttonStatesPool;
    std::vector<Entry> _states;
    bool _initialized = false;
    std::optional<Ecs::Quendle::WidgetPool> _pool;
    std::shared_ptr<const Ecs::Game::GameConstants> _constants;
    std::vector<std::shared_ptr<IStructureButtonDrawer>> _drawers;
    Ecs::World* _game;
    Ecs::QueryDescription _query;
};

using ButtonState = StructureButtonModel::ButtonState;
using EButtonState = StructureButtonModel::EButtonState;

class IStructureButtonDrawer {
public:
    virtual ~IStructureButtonDrawer() = default;
    // May the entity get a button now.
    virtual bool Filter(Ecs::Entity structure) = 0;
    // Is this drawer responsible for the entity.
    virtual bool Accepts(Ecs::Entity structure) = 0;
    virtual void Redraw(Ecs::Entity structure, ButtonState& state) = 0;
    // Per camera update while the button exists.
    virtual void Execute(Ecs::Entity structure, ButtonState& state) = 0;
    virtual void Pressed(Ecs::Entity structure, ButtonState& state) = 0;
};

// The view on each button widget.
class StructureButtonBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "StructureButtonBehaviour"; }
    void Awake() override;
    void OnDestroy() override;
    void RemapClonedReferences(const CloneMap& map) override;

    void OnClick();
    void Clear();
    void ShowButton(std::string_view text, ButtonState& target);
    void ShowButton(const char* characters, int length, ButtonState& target);
    void ShowCondition(const char* characters, int length, bool isComplete);
    void ShowPrice(std::span<const Ecs::Game::Price> prices);
    void ShowProgressBar(const char* characters, int length, float progress);
    void Complete();
    void Refresh();

    ButtonState* Target() const { return _target; }
    // The prices last shown.
    const std::vector<Ecs::Game::Price>& Prices() const { return _prices; }

    int _pauseBeforeDisableLayoutGroup = 0;
    Platform::Weak<Platform::Ui::Button> _button;
    Platform::Weak<Platform::Ui::Label> _buttonLabel;
    Platform::Weak<Platform::Ui::Label> _condition;
    Platform::Weak<Platform::GameObject> _priceContainer;
    Platform::Weak<Platform::Ui::Label> _progressBarLabel;
    Platform::Weak<Platform::Ui::Image> _progressBar;
    Platform::Weak<Platform::Ui::LayoutGroup> _layoutGroup;
    Platform::Weak<Ui::Common::CurrencyDrawerBehaviour> _price;

private:
    ButtonState* _target = nullptr;
    std::vector<Ecs::Game::Price> _prices;
    int _clickToken = -1;
};

// The view of the widget a button state shows (null once the widget is gone).
StructureButtonBehaviour* ViewOf(const ButtonState& state);

// What the structure buttons ask of the quests: which structures the tutorial withholds, and whether an
// agent's quest queue has a quest to give (an active one or the next to start).
class IStructureButtonQuests {
public:
    virtual ~IStructureButtonQuests() = default;
    virtual bool IsBlocked(const Ecs::Game::StructureId& structure) const = 0;
    virtual bool HasQuestFor(const Tolvar::Identifier::QuestQueueId& queue) const = 0;
};

// The drawer of structures ("Build", "Open", "Talk"), last in the order.
class StructureButtonDrawer final : public IStructureButtonDrawer {
public:
    StructureButtonDrawer(std::shared_ptr<const Ecs::Game::IGameDatabase> database,
                          std::shared_ptr<const Tolvar::Localization::ILocalization> localization,
                          std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                          std::shared_ptr<Ecs::Sounds::SoundContext> sound, Ecs::World& input, Ecs::World& game,
                          std::shared_ptr<const IStructureButtonQuests> hub);

    bool Filter(Ecs::Entity structure) override;
    bool Accepts(Ecs::Entity structure) override;
    void Redraw(Ecs::Entity structure, ButtonState& state) override;
    void Execute(Ecs::Entity structure, ButtonState& state) override;
    void Pressed(Ecs::Entity structure, ButtonState& state) override;

private:
    std::shared_ptr<const Ecs::Game::IGameDatabase> _database;
    std::shared_ptr<const Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<Tolvar::Statistics::IStatistics> _statistics;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    Ecs::World* _input;
    Ecs::World* _game;
    std::shared_ptr<const IStructureButtonQuests> _hub;
};

class StructureButtonPanel final : public Ecs::Quendle::AArchPanel {
public:
    StructureButtonPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                         std::shared_ptr<StructureButtonModel> model,
                         std::shared_ptr<Tolvar::Cameras::IRuntimeCameraUpdateHandler> cameraHandler)
        : AArchPanel("StructureButton", std::move(loader)),
          _model(std::move(model)),
          _cameraHandler(std::move(cameraHandler)) {}

    void Build(Ecs::World& world, Ecs::Entity window) override;
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) override {
        _cameraHandler->Subscribe(_model.get());
    }
    void Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) override {
        _cameraHandler->Unsubscribe(_model.get());
    }

private:
    void LostFocus() { _model->OnLostFocus(); }

    std::shared_ptr<StructureButtonModel> _model;
    std::shared_ptr<Tolvar::Cameras::IRuntimeCameraUpdateHandler> _cameraHandler;
};

}  // namespace Ui::HudWindow
