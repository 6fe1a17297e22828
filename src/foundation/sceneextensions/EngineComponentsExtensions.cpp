/*
 * Restarts particle systems and computes where a scroll view should stand to show a given point.
 * The scroll calculation only returns a position; the caller has to apply it.
 */
#include "foundation/sceneextensions/EngineComponentsExtensions.hpp"

#include <algorithm>
#include <typeinfo>

#include "platform/ui/RectTransform.hpp"

namespace Tolvar::Extensions {

Platform::Render::ParticleSystem& EngineComponentsExtensions::Restart(Platform::Render::ParticleSystem& self,
                                                                      bool withChildren) {
    self.Stop(withChildren);
    self.Play(withChildren);
    return self;
}

Platform::Vector2 EngineComponentsExtensions::CalculateFocusedScrollPosition(Platform::Ui::ScrollRect& scrollView,
                                                                             Platform::Vector2 focusPoint,
                                                                             float offset) {
    auto* content = scrollView.GetContent();
    if (content == nullptr) throw std::bad_cast();
    auto* viewport = content->GetParentRect();
    if (viewport == nullptr) throw std::bad_cast();
    Platform::Vector2 size = content->GetRect().Size();
    Platform::Vector2 view = viewport->GetRect().Size();
    Platform::Vector3 scale = content->GetTransform().GetLocalScale();
    Platform::Vector2 position = scrollView.GetNormalizedPosition();
    // Content 1000 wide at scale 1 in a view of 200, with focus 500 and offset 0, gives (500 -
    // 100) / 800 = 0.5; focus 50 would give a negative value and clamps to 0. The strict
    // comparison also keeps the divisor above zero. The offset is added after scaling, so it
    // counts in viewport units.
    if (scrollView.horizontal && view.x < size.x * scale.x)
        position.x =
            std::clamp((scale.x * focusPoint.x - 0.5f * view.x + offset) / (size.x * scale.x - view.x), 0.0f, 1.0f);
    if (scrollView.vertical && view.y < size.y * scale.y)
        position.y =
            std::clamp((scale.y * focusPoint.y - 0.5f * view.y + offset) / (size.y * scale.y - view.y), 0.0f, 1.0f);
    return position;
}

}  // namespace Tolvar::Extensions
