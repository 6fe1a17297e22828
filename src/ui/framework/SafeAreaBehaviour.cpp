/*
 * Turns the screen's safe area into anchors of a rectangle, measured against the root canvas.
 * Start finds the rectangle and the canvas, then runs the same handler as a size change. The
 * handler stores the new area before it calls UpdateRect, which reads it from there.
 */
#include "ui/framework/SafeAreaBehaviour.hpp"

#include <algorithm>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/sceneextensions/SceneObjectExtensions.hpp"

namespace Tolvar {

namespace {
Platform::Weak<Platform::Ui::Canvas> FindCanvas(Platform::Ui::RectTransform& rect) {
    return Platform::Weak<Platform::Ui::Canvas>::From(
        Extensions::SceneObjectExtensions::GetRootCanvas(rect.GetTransform()));
}
bool Same(const Platform::Rect& a, const Platform::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void SafeAreaBehaviour::Start() {
    if (!_safeAreaRect)
        _safeAreaRect = Platform::Weak<Platform::Ui::RectTransform>::From(GetComponent<Platform::Ui::RectTransform>());
    if (auto* rect = _safeAreaRect.Get()) _canvas = FindCanvas(*rect);
    OnRectTransformDimensionsChange();
}

void SafeAreaBehaviour::OnRectTransformDimensionsChange() {
    const Platform::Rect safeArea = Platform::Ui::Screen::GetSafeArea();
    // A missing canvas lets an unchanged area through, so an update that found no canvas is tried
    // again.
    if (Same(safeArea, _lastSafeArea) && _canvas) return;
    _lastSafeArea = safeArea;
    UpdateRect();
}

// With edges 0.1 and 0.9, Both gives (0.1, 0.9), Minimum (0.1, 1), Maximum (0, 0.9) and None (0,
// 1).
Platform::Vector2 SafeAreaBehaviour::Apply(EAnchor rule, float a, float b) {
    switch (rule) {
        case EAnchor::None:
            return {0.0f, 1.0f};
        case EAnchor::Both:
            return {a, b};
        case EAnchor::Minimum:
            return {a, 1.0f};
        case EAnchor::Maximum:
            return {0.0f, b};
    }
    throw Extensions::ArgumentOutOfRangeException("anchor", std::to_string(static_cast<std::int32_t>(rule)));
}

void SafeAreaBehaviour::UpdateRect() {
    Platform::Ui::RectTransform* rect = _safeAreaRect.Get();
    if (rect == nullptr) return;
    if (!_canvas) _canvas = FindCanvas(*rect);
    Platform::Ui::Canvas* canvas = _canvas.Get();
    if (canvas == nullptr) return;
    const Platform::Rect s = _lastSafeArea;
    const Platform::Rect p = canvas->GetPixelRect();
    // Keeps the divisions below from dividing by zero; the old anchors stay.
    if (p.width <= 0.0f || p.height <= 0.0f) return;
    const float ix = 1.0f / p.width;
    const float iy = 1.0f / p.height;
    const float left = s.x * ix;
    const float bottom = s.y * iy;
    // For x 100 and width 800 on a canvas 1000 wide, left is 0.1 and right 0.9.
    const float right = std::min((s.x + s.width) * ix, 1.0f);
    const float top = (s.y + s.height) * iy;
    Platform::Vector2 min{left, bottom};
    Platform::Vector2 max{right, top};
    if (_partial) {
        const Platform::Vector2 x = Apply(_horizontal, left, right);
        const Platform::Vector2 y = Apply(_verical, bottom, top);
        // Apply returns one axis as (low, high), so the two results are regrouped into corners.
        min = {x.x, y.x};
        max = {x.y, y.y};
    }
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    // With zero offsets the rectangle's edges lie exactly on its anchors.
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

}  // namespace Tolvar
