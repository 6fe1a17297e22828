/*
 * Lists the filled panel slots for the window and runs the message widget. Spawn gives the
 * widget's entity a LabelText, OnRefresh copies that text to the label and starts the fade, and
 * Despawn stops the fade and removes the component. At most one fade is held at a time, in
 * `_fade`.
 */
#include "ui/hud/HudWindow.hpp"

#include "platform/scene/Clone.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ui::HudWindow {

using Ecs::Quendle::LabelText;

// Slot order decides the result, not the order of the Set calls: filling Top, then Controls, gives
// Controls, Top.
std::vector<PanelType> HudPanels::Types() const {
    std::vector<PanelType> types;
    for (const auto& slot : _slots)
        if (slot) types.push_back(*slot);
    return types;
}

namespace {
Ecs::World& UiWorld() {
    Ecs::World* world = Ecs::Quendle::QuendleContext::Static();
    if (world == nullptr) throw std::logic_error("There is no user-interface world");
    return *world;
}
}  // namespace

MessagePanelBehaviour::~MessagePanelBehaviour() { StopFade(); }

void MessagePanelBehaviour::StopFade() {
    if (!_fade) return;
    if (auto* tweens = Platform::Tweening::TweenRunner::Current(); tweens && tweens->IsActive(_fade->Handle()))
        tweens->Kill(_fade->Handle());
    _fade.reset();
}

// Starts with the label's authored text, or an empty one without a label, so a refresh before the
// first message has something to show.
void MessagePanelBehaviour::Spawn(Entity entity, ArchWidget&) {
    Platform::Ui::Label* text = _text.Get();
    UiWorld().Add(entity, LabelText(text ? text->GetText() : std::string()));
}

void MessagePanelBehaviour::Despawn(Entity entity, ArchWidget&) {
    StopFade();
    UiWorld().Remove<LabelText>(entity);
}

void MessagePanelBehaviour::OnRefresh(Entity entity, ArchWidget& widget) {
    const LabelText* message = UiWorld().TryGet<LabelText>(entity);
    if (message == nullptr) return;
    if (Platform::Ui::Label* text = _text.Get()) {
        if (message->HasChars)
            text->SetCharArray(message->Chars.data(), static_cast<int>(message->Chars.size()));
        else
            text->SetText(message->Value);
    }
    // The previous fade ended by deactivating the object, so it has to be activated again for each
    // message.
    Platform::GameObject& object = widget.GetGameObject();
    object.SetActive(true);
    StopFade();
    Platform::Ui::CanvasGroup* canvas = _canvas.Get();
    auto* tweens = Platform::Tweening::TweenRunner::Current();
    // With nothing to fade or no runner, the message simply stays visible.
    if (canvas == nullptr || tweens == nullptr) return;
    auto group = _canvas;
    auto setter = [group](float alpha) {
        if (Platform::Ui::CanvasGroup* g = group.Get()) g->alpha = alpha;
    };
    Platform::Tweening::TweenRef fade = _settings.FromCurrent
                                            ? tweens->To([group] { return group.Get() ? group.Get()->alpha : 0.0f; },
                                                         setter, _settings.End, _settings.Duration)
                                            : tweens->To(_settings.Start, _settings.End, _settings.Duration, setter);
    // An authored curve takes precedence over the ease.
    if (_settings.Curve)
        fade.SetCurve(*_settings.Curve);
    else
        fade.SetEase(_settings.Ease);
    fade.SetLoops(_settings.Cycles, _settings.CycleMode)
        .SetDelay(_settings.StartDelay)
        .SetEndDelay(_settings.EndDelay)
        .SetUnscaledTime(_settings.UnscaledTime)
        .SetTarget(canvas);
    // Held weakly, as the widget's object can be destroyed before the fade completes.
    auto owner = Platform::Weak<Platform::GameObject>::From(&object);
    fade.OnComplete([owner] {
        if (Platform::GameObject* o = owner.Get()) o->SetActive(false);
    });
    _fade = fade;
}

void MessagePanelBehaviour::RemapClonedReferences(const Platform::Component::CloneMap& map) {
    Platform::RemapReference(_text, map);
    Platform::RemapReference(_canvas, map);
}

}  // namespace Ui::HudWindow
