// The authored tween-animation model: steps gated by conditions and bound to scene objects through
// named links. Only the data model, condition gating, link resolution and the reset of steps work; the
// tween-producing half (Generate, AddToSequence, SetEase) fails with NotImplementedException, and the
// behaviour's Stop and Clear do nothing, so destroying it is safe. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Tolvar::TweenEditor {

using Platform::Tweening::SequenceRef;
using Platform::Tweening::TweenRef;

class NotImplementedException : public std::logic_error {
public:
    NotImplementedException() : std::logic_error("The method or operation is not implemented.") {}
    explicit NotImplementedException(const std::string& message) : std::logic_error(message) {}
};

// A link whose target cannot give the kind of object its request asks for.
class TweenLinkException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class EAppendType { Append = 0, Join = 1 };

struct TweenLinkRequest {
    enum class EType {
        Transform = 0,
        RectangleTransform = 1,
        Image = 2,
        CanvasGroup = 3,
        Graphic = 4,
        TweenAnimation = 5
    };
    std::string Name;
    EType Type = EType::Transform;
};

struct TweenLink {
    std::string Name;
    // A scene object or one of its components.
    Platform::Weak<Platform::Object> Target;
};

// Marks the field of a step that names a link, with the kind of object the link must supply.
struct TweenAnimationLinkAttribute {
    TweenLinkRequest::EType Type;
};

class ITweenCondition {
public:
    virtual ~ITweenCondition() = default;
    virtual bool Check() = 0;
};

class ATweenCondition : public ITweenCondition {};

class ATweenEaseParameter {
public:
    virtual ~ATweenEaseParameter() = default;
    virtual void SetEase(TweenRef& tween) = 0;
};

class TweenEaseParameter : public ATweenEaseParameter {
public:
    Platform::Tweening::Ease Ease = Platform::Tweening::Ease::Unset;
    void SetEase(TweenRef& tween) override;
};

class TweenEaseCurveParameter : public ATweenEaseParameter {
public:
    Platform::Tweening::AnimationCurve Curve;
    void SetEase(TweenRef& tween) override;
};

// The resolved links of one play: link name -> object (empty when no link of that name exists).
class TweenContext {
public:
    TweenContext() = default;
    // Resolves every request in order; a later request of the same name replaces the earlier entry.
    TweenContext(const std::vector<TweenLinkRequest>& requests, const std::vector<TweenLink>& links);
    std::map<std::string, Platform::Weak<Platform::Object>> Links;

    static Platform::Weak<Platform::Object> Resolve(const TweenLinkRequest& request,
                                                    const std::vector<TweenLink>& links);
};

class ATweenAnimationStep {
public:
    virtual ~ATweenAnimationStep() = default;
    EAppendType AppendType = EAppendType::Append;
    bool IsResetBeforePlay = false;
    virtual void AddToSequence(TweenContext& context, SequenceRef& sequence) = 0;
    virtual void Clear(TweenContext& context) = 0;
};

class ATimedTweenAnimationStep : public ATweenAnimationStep {
public:
    std::shared_ptr<ATweenEaseParameter> Ease;
    bool IsRelative = false;
    float Duration = 0;
    float Delay = 0;
    void AddToSequence(TweenContext& context, SequenceRef& sequence) override;
    virtual TweenRef Generate(TweenContext& context) = 0;
};

class CanvasGroupAlphaTweenAnimationStep : public ATimedTweenAnimationStep {
public:
    static constexpr TweenAnimationLinkAttribute TargetLink{TweenLinkRequest::EType::CanvasGroup};
    std::string Target;
    float From = 0;
    float To = 0;
    TweenRef Generate(TweenContext& context) override;
    // Sets the linked canvas group's alpha to From; a name missing from the context fails with
    // KeyNotFoundException, a link that is not a canvas group with TweenLinkException.
    void Clear(TweenContext& context) override;
};

class TweenAnimation {
public:
    std::vector<TweenLinkRequest> LinkRequests;
    int Loops = 0;
    std::vector<std::shared_ptr<ATweenCondition>> Conditions;
    std::vector<std::shared_ptr<ATweenAnimationStep>> Steps;

    // Empty when a condition answers false (later ones are not asked, no links are resolved); otherwise
    // resolves the links and generates. `parent` is not used.
    SequenceRef Play(Platform::Transform* parent, const std::vector<TweenLink>& links);
    SequenceRef Generate(TweenContext& context);
    // Clears every step marked IsResetBeforePlay, in order.
    void Clear(TweenContext& context);
};

class TweenAnimationBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "TweenAnimationBehaviour"; }
    std::shared_ptr<TweenAnimation> _animation;
    bool _playOnEnabled = false;
    std::vector<TweenLink> _links;

    // The empty sequence; the asset is not touched.
    SequenceRef Play() { return {}; }
    void Stop() {}
    void Clear() { Stop(); }
    void OnEnable() override {}
    void OnDestroy() override { Stop(); }
};

}  // namespace Tolvar::TweenEditor
