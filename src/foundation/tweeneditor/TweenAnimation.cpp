/*
 * Binds the link names of an authored animation to live scene objects, gates a play on its
 * conditions and puts marked steps back to their start values. Play asks the conditions, builds a
 * TweenContext from the requests and the caller's links, and passes it to Generate, which throws.
 * The context's Links map is what the parts share: its constructor fills it through Resolve, and a
 * step's Clear looks its target up there, so a context must be built from the requests before
 * steps are cleared with it.
 */
#include "foundation/tweeneditor/TweenAnimation.hpp"

#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Tolvar::TweenEditor {

using Platform::Object;
using Platform::Weak;

void TweenEaseParameter::SetEase(TweenRef&) { throw NotImplementedException(); }
void TweenEaseCurveParameter::SetEase(TweenRef&) { throw NotImplementedException(); }
void ATimedTweenAnimationStep::AddToSequence(TweenContext&, SequenceRef&) { throw NotImplementedException(); }
TweenRef CanvasGroupAlphaTweenAnimationStep::Generate(TweenContext&) { throw NotImplementedException(); }
SequenceRef TweenAnimation::Generate(TweenContext&) { throw NotImplementedException(); }

namespace {

[[noreturn]] void CannotExtract(const char* type, const Object* target) {
    throw TweenLinkException(std::string("Can't extract type '") + type + "' from '" +
                             (target != nullptr ? target->ToString() : std::string()) + "'!");
}

template <class T>
Weak<Object> As(T* value) {
    return value != nullptr ? Weak<Object>(Weak<T>::From(value)) : Weak<Object>();
}

// A scene object's component of type T (empty when it has none), T itself, or a failure.
template <class T>
Weak<Object> ComponentOf(Object* target, const char* name) {
    // A scene object without the component gives an empty result, while a null target or a
    // component of another type fails both casts and throws.
    if (auto* object = dynamic_cast<Platform::GameObject*>(target)) return As(object->GetComponent<T>());
    if (auto* self = dynamic_cast<T*>(target)) return As(self);
    CannotExtract(name, target);
}

}  // namespace

Weak<Object> TweenContext::Resolve(const TweenLinkRequest& request, const std::vector<TweenLink>& links) {
    const TweenLink* link = nullptr;
    for (const auto& l : links)
        if (l.Name == request.Name) {
            link = &l;
            break;
        }
    // This comes before the type check, so a Graphic request whose name has no link gives an empty
    // result, and the same request with a link throws with the value 4.
    if (link == nullptr) return {};
    using EType = TweenLinkRequest::EType;
    if (request.Type == EType::Graphic || request.Type == EType::TweenAnimation)
        throw Extensions::ArgumentOutOfRangeException("Type", std::to_string(static_cast<int>(request.Type)));
    Object* target = link->Target.Get();
    switch (request.Type) {
        case EType::Transform:
            if (auto* t = dynamic_cast<Platform::Transform*>(target)) return As(t);
            if (auto* o = dynamic_cast<Platform::GameObject*>(target)) return As(&o->GetTransform());
            if (auto* c = dynamic_cast<Platform::Component*>(target)) return As(&c->GetTransform());
            CannotExtract("Transform", target);
        case EType::RectangleTransform:
            // Unlike ComponentOf, this also accepts another kind of component and asks it for its
            // RectTransform; finding none gives an empty result, not a failure.
            if (auto* r = dynamic_cast<Platform::Ui::RectTransform*>(target)) return As(r);
            if (auto* o = dynamic_cast<Platform::GameObject*>(target))
                return As(o->GetComponent<Platform::Ui::RectTransform>());
            if (auto* c = dynamic_cast<Platform::Component*>(target))
                return As(c->GetComponent<Platform::Ui::RectTransform>());
            CannotExtract("RectTransform", target);
        case EType::Image:
            return ComponentOf<Platform::Ui::Image>(target, "Image");
        case EType::CanvasGroup:
            return ComponentOf<Platform::Ui::CanvasGroup>(target, "CanvasGroup");
        default:
            break;
    }
    throw Extensions::ArgumentOutOfRangeException("Type", std::to_string(static_cast<int>(request.Type)));
}

TweenContext::TweenContext(const std::vector<TweenLinkRequest>& requests, const std::vector<TweenLink>& links) {
    for (const auto& request : requests) Links[request.Name] = Resolve(request, links);
}

void CanvasGroupAlphaTweenAnimationStep::Clear(TweenContext& context) {
    auto it = context.Links.find(Target);
    if (it == context.Links.end())
        throw Database::KeyNotFoundException("The given key '" + Target + "' was not present in the dictionary.");
    // An empty link, a link whose object is gone and one of another type all come out null here.
    auto* group = dynamic_cast<Platform::Ui::CanvasGroup*>(it->second.Get());
    if (group == nullptr) throw TweenLinkException("The link '" + Target + "' is not a canvas group.");
    group->alpha = From;
}

SequenceRef TweenAnimation::Play(Platform::Transform*, const std::vector<TweenLink>& links) {
    for (const auto& condition : Conditions)
        if (!condition->Check()) return {};
    // The context lives only for this call, so what Generate returns must not refer to it.
    TweenContext context(LinkRequests, links);
    return Generate(context);
}

void TweenAnimation::Clear(TweenContext& context) {
    // A step that throws ends the loop, with the marked steps before it already reset.
    for (const auto& step : Steps)
        if (step->IsResetBeforePlay) step->Clear(context);
}

}  // namespace Tolvar::TweenEditor
