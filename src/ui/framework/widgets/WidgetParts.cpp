/*
 * Carries data between widget entities and their view elements. For the parts that show a value,
 * Spawn puts a component on the entity, OnRefresh applies what a writer left there to the element,
 * and Despawn takes the component off. The two animated parts measure from what the element shows
 * now, so a refresh in mid-tween continues from that state. Buttons work the other way: a click
 * travels from the element through the entity's ActionHandle to a callback.
 */
#include "ui/framework/widgets/WidgetParts.hpp"

#include <cmath>
#include <limits>

#include "app/ecs/ArchExtensions.hpp"
#include "foundation/extensions/ArrayExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "platform/scene/GameObject.hpp"

namespace Ecs::Quendle {

namespace {
World& WorldOf(Entity entity) { return ArchExtensions::GetWorld(entity); }

// A finished tween leaves its ref behind in the part, so the runner is asked whether it is still
// active before the kill. The ref is cleared even when there is no runner.
void StopTween(std::optional<Platform::Tweening::TweenRef>& tween) {
    if (!tween) return;
    if (Platform::Tweening::TweenRunner* runner = Platform::Tweening::TweenRunner::Current();
        runner && runner->IsActive(*tween))
        runner->Kill(*tween);
    tween.reset();
}

void SetLabel(Platform::Ui::Label& label, const LabelText& text, bool useLength) {
    if (text.HasChars) {
        int length = useLength ? text.Length : static_cast<int>(text.Chars.size());
        // A length outside the buffer falls back to the whole buffer: 12 for 8 characters shows 8.
        if (length < 0 || length > static_cast<int>(text.Chars.size())) length = static_cast<int>(text.Chars.size());
        label.SetCharArray(text.Chars.data(), length);
    } else {
        label.SetText(text.Value);
    }
}
}  // namespace

void ButtonArchWidgetPart::Spawn(Entity entity, ArchWidget&) {
    _widget = WorldOf(entity).Reference(entity);
    // The listener id doubles as a flag: a second Spawn with no removal in between adds no second
    // listener, which would run the callback twice per click.
    if (Platform::Ui::Button* button = _button.Get(); button && _listener < 0)
        _listener = button->onClick.AddListener([this] { Click(); });
}

void ButtonArchWidgetPart::Click() {
    if (!_widget || !_widget->IsAlive()) return;
    World& world = WorldOf(_widget->Entity);
    const ActionHandle* handle = world.TryGet<ActionHandle>(_widget->Entity);
    if (!handle) return;
    if (auto* callback = QuendleResources::Callbacks().TryGet(handle->Value); callback && *callback) {
        auto call = *callback;  // the callback may unsubscribe itself
        call();
    }
}

void ButtonArchWidgetPart::Despawn(Entity entity, ArchWidget&) {
    if (!WorldOf(entity).Has<ActionHandle>(entity)) return;
    QuendleResources::Unsubscribe(entity);
    if (Platform::Ui::Button* button = _button.Get(); button && _listener >= 0)
        button->onClick.RemoveListener(_listener);
    _listener = -1;
}

void FactoryWidgetPart::Spawn(Entity entity, ArchWidget&) {
    // The table is given this part's own address, so Despawn must take the handle out before the
    // part is destroyed.
    const auto handle = QuendleResources::Factories().Add(this);
    WorldOf(entity).Add(entity, FactoryHandle{handle});
}

void FactoryWidgetPart::Despawn(Entity entity, ArchWidget&) {
    World& world = WorldOf(entity);
    if (const FactoryHandle* handle = world.TryGet<FactoryHandle>(entity)) {
        QuendleResources::Factories().Remove(handle->Value);
        world.Remove<FactoryHandle>(entity);
    }
}

// A fade still running would otherwise go on writing alpha, and finally deactivate the object,
// after its part is gone.
CanvasGroupArchWidgetPart::~CanvasGroupArchWidgetPart() { StopTween(_tween); }

void CanvasGroupArchWidgetPart::Spawn(Entity entity, ArchWidget&) {
    Platform::Ui::CanvasGroup* group = _group.Get();
    WorldOf(entity).Add(entity, SingleValue(group ? group->alpha : 1.0f));
}

void CanvasGroupArchWidgetPart::Despawn(Entity entity, ArchWidget&) {
    StopTween(_tween);
    WorldOf(entity).Remove<SingleValue>(entity);
}

void CanvasGroupArchWidgetPart::OnRefresh(Entity entity, ArchWidget&) {
    Platform::Ui::CanvasGroup* group = _group.Get();
    if (!group) return;
    const float target = WorldOf(entity).Get<SingleValue>(entity).Value;
    const float current = group->alpha;
    Platform::Tweening::TweenRunner* runner = Platform::Tweening::TweenRunner::Current();
    // A jump leaves the object's active state as it was; only the path through the runner switches
    // it on and, at the end, off.
    if (_duration < 0.02f || !runner) {
        group->alpha = target;
        return;
    }
    group->GetGameObject().SetActive(true);
    StopTween(_tween);
    auto weak = _group;
    // The duration is scaled by the distance: from alpha 1 to 0.25 with _duration 2 the fade lasts
    // 1.5 seconds. The callbacks hold the group weakly, so they do nothing once it is destroyed.
    _tween = runner
                 ->To(current, target, std::abs(target - current) * _duration,
                      [weak](float alpha) {
                          if (auto* g = weak.Get()) g->alpha = alpha;
                      })
                 .SetCurve(_curve)
                 .OnComplete([weak] {
                     if (auto* g = weak.Get()) g->GetGameObject().SetActive(false);
                 });
}

void LabelArchWidgetPart::Spawn(Entity entity, ArchWidget& widget) {
    Platform::Ui::Label* label = _label.Get();
    if (!label)
        throw Tolvar::Extensions::NullReferenceException("Нет элемента _text для [" + widget.GetGameObject().GetName() +
                                                         "!]");
    LabelText text(label->GetText());
    text.Length = 0;
    WorldOf(entity).Add(entity, std::move(text));
}

void LabelArchWidgetPart::Despawn(Entity entity, ArchWidget&) { WorldOf(entity).Remove<LabelText>(entity); }

void LabelArchWidgetPart::OnRefresh(Entity entity, ArchWidget& widget) {
    Platform::Ui::Label* label = _label.Get();
    if (!label) return;
    const LabelText& text = WorldOf(entity).Get<LabelText>(entity);
    if (_hideWhenEmpty) {
        // A buffer can still hold old characters, so a Length of 0 counts as empty even when Chars
        // does not.
        const bool empty = text.HasChars ? text.Length == 0 || text.Chars.empty() : text.Value.empty();
        if (empty) {
            label->SetText("");
            widget.GetGameObject().SetActive(false);
            return;
        }
        widget.GetGameObject().SetActive(true);
    }
    SetLabel(*label, text, true);
}

void LocalizationArchWidgetPart::Spawn(Entity entity, ArchWidget&) {
    Platform::Ui::Label* label = _label.Get();
    LabelText text(label ? label->GetText() : std::string());
    text.Length = 0;
    World& world = WorldOf(entity);
    // The text goes on before the key, so an entity that has the key already has the text that
    // belongs to it.
    world.Add(entity, std::move(text));
    world.Add(entity, _localization);
}

void LocalizationArchWidgetPart::Despawn(Entity entity, ArchWidget&) {
    World& world = WorldOf(entity);
    world.Remove<LabelText>(entity);
    world.Remove<LocalizationId>(entity);
}

void LocalizationArchWidgetPart::OnRefresh(Entity entity, ArchWidget&) {
    // Passing false ignores Length and shows all of Chars, unlike the plain label part.
    if (Platform::Ui::Label* label = _label.Get()) SetLabel(*label, WorldOf(entity).Get<LabelText>(entity), false);
}

std::int32_t NumberLabelArchWidgetPart::ToInt32(double value) {
    // NaN fails both range comparisons and needs its own exit; casting it, or a value beyond
    // int32, would be undefined behaviour. In range, 12.9 gives 12 and -12.9 gives -12.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

void NumberLabelArchWidgetPart::Spawn(Entity entity, ArchWidget&) { WorldOf(entity).Add(entity, DoubleValue(0.0)); }

void NumberLabelArchWidgetPart::Despawn(Entity entity, ArchWidget&) { WorldOf(entity).Remove<DoubleValue>(entity); }

void NumberLabelArchWidgetPart::OnRefresh(Entity entity, ArchWidget&) {
    Platform::Ui::Label* label = _label.Get();
    if (!label) return;
    const double value = WorldOf(entity).Get<DoubleValue>(entity).Value;
    // The builder is shared, so it must be left empty for its next user, and its characters go to
    // the label before anything else can append. Prefix "x" with 12.9 in integer form gives "x12".
    auto& builder = Tolvar::Text::StringFast::Shared();
    if (!_prefix.empty()) builder.A(_prefix);
    if (_isInteger)
        builder.Append(ToInt32(value));
    else
        builder.Append(static_cast<float>(value), 2);
    if (!_postfix.empty()) builder.A(_postfix);
    int length = 0;
    const std::span<char> chars = builder.ToCharArrayAndClear(length);
    label->SetCharArray(chars.data(), length);
}

ProgressBarArchWidgetPart::~ProgressBarArchWidgetPart() { StopTween(_tween); }

void ProgressBarArchWidgetPart::Spawn(Entity entity, ArchWidget&) { WorldOf(entity).Add(entity, SingleValue(0.0f)); }

void ProgressBarArchWidgetPart::Despawn(Entity entity, ArchWidget&) {
    StopTween(_tween);
    WorldOf(entity).Remove<SingleValue>(entity);
}

void ProgressBarArchWidgetPart::OnRefresh(Entity entity, ArchWidget&) {
    Platform::Transform* bar = _bar.Get();
    if (!bar) return;
    const float fill = WorldOf(entity).Get<SingleValue>(entity).Value;
    const Platform::Vector3 scale = bar->GetLocalScale();
    const Platform::Vector3 to{fill, scale.y, scale.z};
    Platform::Tweening::TweenRunner* runner = Platform::Tweening::TweenRunner::Current();
    // A duration of 0 is not a jump here: it reaches the runner as a tween of length 0.
    if (_fullBarDuration < 0.0f || !runner) {
        bar->SetLocalScale(to);
        return;
    }
    StopTween(_tween);
    auto weak = _bar;
    // From 0.25 to 0.75 with _fullBarDuration 2 the tween takes 0.5 * 2 = 1 second. Start and
    // target share y and z as read at this refresh, so only the width changes.
    _tween = runner->To(scale, to, std::abs(fill - scale.x) * _fullBarDuration, [weak](Platform::Vector3 v) {
        if (auto* t = weak.Get()) t->SetLocalScale(v);
    });
}

}  // namespace Ecs::Quendle
