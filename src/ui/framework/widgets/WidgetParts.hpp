// The parts that mirror a widget entity's components onto its view elements. Writers set a component
// (LabelText, SingleValue, DoubleValue) and call QuendleResources::Refresh; the refreshable parts then
// copy it onto their element. Refreshes that run every frame allocate no strings.
#pragma once

#include <optional>
#include <string>

#include "platform/scene/Clone.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ecs::Quendle {

// Registers one linked component under the widget's entity while the widget is spawned. It is not
// refreshable, since it mirrors no value.
class BehaviourArchWidgetPart final : public ArchWidgetPartOf<BehaviourArchWidgetPart> {
public:
    explicit BehaviourArchWidgetPart(Platform::Component* link)
        : _link(Platform::Weak<Platform::Component>::From(link)) {}
    void Spawn(Entity entity, ArchWidget&) override { QuendleResources::AddBehaviour(entity, _link.Get()); }
    // Removal names only the entity, so it works even when the linked component has already been
    // destroyed.
    void Despawn(Entity entity, ArchWidget&) override { QuendleResources::RemoveBehaviour(entity); }
    // A copied part still names the original view's element; the clone map moves the reference to
    // the counterpart in the cloned view. The other parts do the same for their elements.
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(_link, map);
    }

private:
    Platform::Weak<Platform::Component> _link;
};

// Does for an Image what the behaviour part does for a component of any type. Both register
// through the same calls keyed by entity, so a widget carrying both would have either one's
// despawn act on the same entry.
class ImageArchWidgetPart final : public ArchWidgetPartOf<ImageArchWidgetPart> {
public:
    explicit ImageArchWidgetPart(Platform::Ui::Image* image)
        : _image(Platform::Weak<Platform::Ui::Image>::From(image)) {}
    void Spawn(Entity entity, ArchWidget&) override { QuendleResources::AddBehaviour(entity, _image.Get()); }
    void Despawn(Entity entity, ArchWidget&) override { QuendleResources::RemoveBehaviour(entity); }
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(_image, map);
    }

private:
    Platform::Weak<Platform::Ui::Image> _image;
};

// A click reaches the callback that the entity's window subscribed; unsubscribed, clicks do nothing.
class ButtonArchWidgetPart final : public ArchWidgetPartOf<ButtonArchWidgetPart> {
public:
    explicit ButtonArchWidgetPart(Platform::Ui::Button* button)
        : _button(Platform::Weak<Platform::Ui::Button>::From(button)) {}
    // Copies the button alone, leaving _widget empty and _listener at -1. With a copied listener
    // id, the clone's Spawn would take its listener for attached and its own button would never be
    // heard.
    ButtonArchWidgetPart(const ButtonArchWidgetPart& other) : ArchWidgetPartOf(other), _button(other._button) {}
    void Spawn(Entity entity, ArchWidget&) override;
    void Despawn(Entity entity, ArchWidget&) override;
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(_button, map);
    }

private:
    void Click();
    Platform::Weak<Platform::Ui::Button> _button;
    // Kept from Spawn because a click brings no entity with it; Click checks that it is alive
    // before using it.
    std::optional<EntityReference> _widget;
    // The id from AddListener, needed to remove exactly this listener; -1 means none is attached.
    int _listener = -1;
};

// Makes a prefab and two parent transforms reachable from an entity: Spawn registers the part and
// stores the resulting handle in a FactoryHandle, and Despawn undoes both. The part creates no
// objects itself.
class FactoryWidgetPart final : public ArchWidgetPartOf<FactoryWidgetPart> {
public:
    FactoryWidgetPart(Platform::GameObject* prefab, Platform::Transform* container, Platform::Transform* nullParent)
        : Prefab(Platform::Weak<Platform::GameObject>::From(prefab)),
          Container(Platform::Weak<Platform::Transform>::From(container)),
          NullParent(Platform::Weak<Platform::Transform>::From(nullParent)) {}
    void Spawn(Entity entity, ArchWidget&) override;
    void Despawn(Entity entity, ArchWidget&) override;
    // Prefab is not remapped, so clones keep sharing one prefab, while the container and the null
    // parent become those of the cloned view.
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(Container, map);
        Platform::RemapReference(NullParent, map);
    }

    Platform::Weak<Platform::GameObject> Prefab;
    Platform::Weak<Platform::Transform> Container;
    Platform::Weak<Platform::Transform> NullParent;
};

// Fades the group to the target alpha; a fade that runs always ends with the group's object inactive
// (the splash screen's fade-out relies on it).
class CanvasGroupArchWidgetPart final : public ArchWidgetPartOf<CanvasGroupArchWidgetPart>, public IRefreshableWidget {
public:
    CanvasGroupArchWidgetPart(Platform::Ui::CanvasGroup* group, Platform::Tweening::AnimationCurve curve,
                              float duration)
        : _group(Platform::Weak<Platform::Ui::CanvasGroup>::From(group)),
          _curve(std::move(curve)),
          _duration(duration) {}
    // Leaves _tween out, so a clone made in mid-fade starts without one. If the ref were copied,
    // destroying or refreshing the clone would kill the original's fade.
    CanvasGroupArchWidgetPart(const CanvasGroupArchWidgetPart& other)
        : ArchWidgetPartOf(other),
          IRefreshableWidget(other),
          _group(other._group),
          _curve(other._curve),
          _duration(other._duration) {}
    ~CanvasGroupArchWidgetPart() override;
    void Spawn(Entity entity, ArchWidget&) override;
    void Despawn(Entity entity, ArchWidget&) override;
    void OnRefresh(Entity entity, ArchWidget&) override;
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(_group, map);
    }

private:
    Platform::Weak<Platform::Ui::CanvasGroup> _group;
    Platform::Tweening::AnimationCurve _curve;
    // Seconds for a full change of alpha by 1; below 0.02 the alpha is set at once.
    float _duration;
    // May still name a fade that has ended, so it must go through StopTween and not be taken as a
    // sign of a running one.
    std::optional<Platform::Tweening::TweenRef> _tween;
};

// Shows the entity's LabelText, which Spawn seeds with the label's authored text. Refreshes
// respect Length, so a writer can keep one large buffer and show its start: Length 3 of "120xx"
// shows "120".
class LabelArchWidgetPart final : public ArchWidgetPartOf<LabelArchWidgetPart>, public IRefreshableWidget {
public:
    LabelArchWidgetPart(Platform::Ui::Label* label, bool hideWhenEmpty)
        : _label(Platform::Weak<Platform::Ui::Label>::From(label)), _hideWhenEmpty(hideWhenEmpty) {}
    // NullReferenceException without a label.
    void Spawn(Entity entity, ArchWidget& widget) override;
    void Despawn(Entity entity, ArchWidget&) override;
    void OnRefresh(Entity entity, ArchWidget& widget) override;
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(_label, map);
    }

private:
    Platform::Weak<Platform::Ui::Label> _label;
    // When set, an empty text deactivates the widget's whole object, not just the label, and the
    // next refresh with text activates it again. When clear, the active state is never touched.
    bool _hideWhenEmpty;
};

// Adds the text and its key in one step, so the localization feature hears the key's arrival.
class LocalizationArchWidgetPart final : public ArchWidgetPartOf<LocalizationArchWidgetPart>,
                                         public IRefreshableWidget {
public:
    LocalizationArchWidgetPart(Platform::Ui::Label* label, LocalizationId localization)
        : _label(Platform::Weak<Platform::Ui::Label>::From(label)), _localization(localization) {}
    void Spawn(Entity entity, ArchWidget& widget) override;
    void Despawn(Entity entity, ArchWidget&) override;
    void OnRefresh(Entity entity, ArchWidget& widget) override;
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(_label, map);
    }

private:
    Platform::Weak<Platform::Ui::Label> _label;
    // Each Spawn copies this onto the entity and leaves the part's own value alone, so a widget
    // spawned again starts with the authored key.
    LocalizationId _localization;
};

// Formats the entity's DoubleValue between a prefix and a postfix, so writers only set a number.
// The value starts at 0, but the label keeps its authored text until the first refresh.
class NumberLabelArchWidgetPart final : public ArchWidgetPartOf<NumberLabelArchWidgetPart>, public IRefreshableWidget {
public:
    NumberLabelArchWidgetPart(Platform::Ui::Label* label, std::string prefix, std::string postfix, bool isInteger)
        : _label(Platform::Weak<Platform::Ui::Label>::From(label)),
          _postfix(std::move(postfix)),
          _prefix(std::move(prefix)),
          _isInteger(isInteger) {}
    void Spawn(Entity entity, ArchWidget&) override;
    void Despawn(Entity entity, ArchWidget&) override;
    void OnRefresh(Entity entity, ArchWidget&) override;
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(_label, map);
    }

    // The integer form: truncated toward zero, saturated to the int32 range (NaN reads as 0).
    static std::int32_t ToInt32(double value);

private:
    Platform::Weak<Platform::Ui::Label> _label;
    std::string _postfix;
    std::string _prefix;
    // When false, the value is narrowed to float before it is appended, so large numbers lose
    // digits: 16777217 becomes 16777216.
    bool _isInteger;
};

// Fill is the bar's horizontal scale; a negative duration jumps, otherwise the change of 1 takes
// `fullBarDuration` seconds.
class ProgressBarArchWidgetPart final : public ArchWidgetPartOf<ProgressBarArchWidgetPart>, public IRefreshableWidget {
public:
    ProgressBarArchWidgetPart(Platform::Transform* bar, float fullBarDuration)
        : _bar(Platform::Weak<Platform::Transform>::From(bar)), _fullBarDuration(fullBarDuration) {}
    // Omits _tween as the fade part's copy does: a clone must not be able to stop the animation of
    // the bar it was copied from.
    ProgressBarArchWidgetPart(const ProgressBarArchWidgetPart& other)
        : ArchWidgetPartOf(other),
          IRefreshableWidget(other),
          _bar(other._bar),
          _fullBarDuration(other._fullBarDuration) {}
    ~ProgressBarArchWidgetPart() override;
    // Only the entity's fill is set to 0; the bar keeps its authored scale until the first
    // refresh.
    void Spawn(Entity entity, ArchWidget&) override;
    void Despawn(Entity entity, ArchWidget&) override;
    void OnRefresh(Entity entity, ArchWidget&) override;
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(_bar, map);
    }

private:
    Platform::Weak<Platform::Transform> _bar;
    float _fullBarDuration;
    // Each animated refresh stops this tween before starting the next, so two never write the
    // bar's scale at once.
    std::optional<Platform::Tweening::TweenRef> _tween;
};

}  // namespace Ecs::Quendle
