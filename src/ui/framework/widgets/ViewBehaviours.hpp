// Two self-contained view behaviours that authors place on views: a rectangle that follows the size of
// a label's text, and a sprite that scrolls to an offset in a loop and jumps back.
#pragma once

#include "platform/core/Rect.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Ecs::Quendle {

class SameAsTextSizeBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "SameAsTextSizeBehaviour"; }
    void OnEnable() override;
    void Update() override;

    Platform::Weak<Platform::Ui::Label> _text;
    bool _affectWidth = false;
    bool _affectHeight = false;
    // Only width and height are used, each added on both sides.
    Platform::Rect _padding;
    Platform::Weak<Platform::Ui::RectTransform> _transform;
    // Resize only in the first frames after each activation.
    bool _optimize = false;
    std::int32_t _index = 0;
};

// Meant for an object with a RectTransform; without one it stays still.
class ScrollSpriteBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ScrollSpriteBehaviour"; }
    void Awake() override;
    void Update() override;

    float _loopDuration = 1.0f;
    Platform::Vector2 _offset;
    Platform::Ui::RectTransform* _transform = nullptr;
    bool _hasTransform = false;
    float _time = 0.0f;
};

}  // namespace Ecs::Quendle
