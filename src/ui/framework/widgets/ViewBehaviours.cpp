/*
 * Sizes a rectangle from a label's text bounds and moves a sprite by accumulated frame time. The
 * resize fetches both references on each run and skips the frame if either is gone, while the
 * scroll looks its transform up once, in Awake.
 */
#include "ui/framework/widgets/ViewBehaviours.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/PlayerLoop.hpp"

namespace Ecs::Quendle {

namespace {
constexpr std::int32_t OptimizedFrames = 5;
}  // namespace

void SameAsTextSizeBehaviour::OnEnable() { _index = OptimizedFrames; }

void SameAsTextSizeBehaviour::Update() {
    // Starting from 5, the countdown lets five updates through and stops the sixth; a frame with a
    // missing reference uses one up too.
    if (_optimize && --_index < 0) return;
    Platform::Ui::RectTransform* transform = _transform.Get();
    Platform::Ui::Label* text = _text.Get();
    if (transform == nullptr || text == nullptr) return;
    const float scaleY = transform->GetTransform().GetLocalScale().y;
    Platform::Vector2 size = transform->GetSizeDelta();
    const Platform::Bounds bounds = text->GetTextBounds();
    if (_affectWidth) size.x = std::max(2.0f * bounds.extents.x, 0.0f) + 2.0f * _padding.width;
    if (_affectHeight) size.y = std::max(2.0f * bounds.extents.y, 0.0f) + 2.0f * _padding.height;
    // Authored views are laid out with this: the height is scaled in every resize, also when only the
    // width follows the text.
    transform->SetSizeDelta({size.x, scaleY * size.y});
}

void ScrollSpriteBehaviour::Awake() {
    _transform = GetGameObject().GetComponent<Platform::Ui::RectTransform>();
    _hasTransform = _transform != nullptr;
    if (_loopDuration < 0.01f) _loopDuration = 1.0f;
}

void ScrollSpriteBehaviour::Update() {
    if (!_hasTransform) return;
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    _time += loop ? loop->Time().DeltaTime : 0.0f;
    // With a loop of 2 seconds and 2.5 elapsed the phase is 0.25, so the sprite stands at a
    // quarter of the offset.
    const float phase = std::fmod(_time, _loopDuration) / _loopDuration;
    _transform->SetAnchoredPosition(_offset * phase);
}

}  // namespace Ecs::Quendle
