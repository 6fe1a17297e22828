// The window "Hud": open whenever the player is in the world, the start window of the game's stack,
// made of nine panels in a fixed order. Here: the window, its panel slots, the controls panel, and the
// message panel that shows a short text ("Hud.Message.Label") with an authored fade.
//
// The overlay panels over the world ("StructureButton", "HealthBars", "DamageIndicator", "LootLabel")
// come from their own registrations: each fills its slot of `HudPanels` with its panel type, and the
// window is built from the slots that are filled, in slot order.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::HudWindow {

using Ecs::Entity;
using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::ArchWidget;
using Ecs::Quendle::ArchWindow;
using Ecs::Quendle::UiContext;
using Tolvar::Quendle::PanelType;

// The panel slots of the window, in the order the framework builds, shows, subscribes and hides them.
enum class EHudPanel : std::int32_t {
    Controls = 0,
    StructureButton = 1,
    HealthBars = 2,
    DamageIndicator = 3,
    LootLabel = 4,
    QuestInfo = 5,
    HudButtons = 6,
    Message = 7,
    Top = 8,
};
inline constexpr int HudPanelCount = 9;

// The panel types of the window by slot; an empty slot is left out of the window.
class HudPanels {
public:
    void Set(EHudPanel slot, PanelType type) { _slots.at(static_cast<std::size_t>(slot)) = type; }
    bool Has(EHudPanel slot) const { return _slots.at(static_cast<std::size_t>(slot)).has_value(); }
    std::vector<PanelType> Types() const;

private:
    std::array<std::optional<PanelType>, HudPanelCount> _slots;
};

class HudWindow final : public ArchWindow {
public:
    explicit HudWindow(const HudPanels& panels) : ArchWindow(Bag("Hud", panels.Types())) {}
};

// The view of the joystick and other widgets that work through the widget framework by themselves.
class ControlsPanel final : public AArchPanel {
public:
    explicit ControlsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader)
        : AArchPanel("Controls", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};

// The view with the widgets "Label" (the message) and "SpecialItem".
class MessagePanel final : public AArchPanel {
public:
    explicit MessagePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader)
        : AArchPanel("Message", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};

// An authored alpha tween.
struct AlphaTweenSettings {
    bool FromCurrent = false;
    float Start = 1.0f;
    float End = 0.0f;
    float Duration = 2.0f;
    Platform::Tweening::Ease Ease = Platform::Tweening::Ease::Unset;
    std::optional<Platform::Tweening::AnimationCurve> Curve;
    int Cycles = 1;
    Platform::Tweening::LoopType CycleMode = Platform::Tweening::LoopType::Restart;
    float StartDelay = 0.0f;
    float EndDelay = 0.0f;
    bool UnscaledTime = false;
    bool FixedUpdate = false;
};

// The message widget's part: each refresh shows the widget's LabelText and fades the widget out, which
// ends inactive. A new message stops the fade of the one before, so it is shown its whole time.
class MessagePanelBehaviour final : public Ecs::Quendle::ArchWidgetPartOf<MessagePanelBehaviour>,
                                    public Ecs::Quendle::IRefreshableWidget {
public:
    MessagePanelBehaviour(Platform::Ui::Label* text, Platform::Ui::CanvasGroup* canvas, AlphaTweenSettings settings)
        : _text(Platform::Weak<Platform::Ui::Label>::From(text)),
          _canvas(Platform::Weak<Platform::Ui::CanvasGroup>::From(canvas)),
          _settings(std::move(settings)) {}
    MessagePanelBehaviour(const MessagePanelBehaviour& other)
        : ArchWidgetPartOf(other),
          IRefreshableWidget(other),
          _text(other._text),
          _canvas(other._canvas),
          _settings(other._settings) {}
    ~MessagePanelBehaviour() override;

    void Spawn(Entity entity, ArchWidget& widget) override;
    void Despawn(Entity entity, ArchWidget& widget) override;
    void OnRefresh(Entity entity, ArchWidget& widget) override;
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override;

private:
    void StopFade();

    Platform::Weak<Platform::Ui::Label> _text;
    Platform::Weak<Platform::Ui::CanvasGroup> _canvas;
    AlphaTweenSettings _settings;
    std::optional<Platform::Tweening::TweenRef> _fade;
};

}  // namespace Ui::HudWindow
