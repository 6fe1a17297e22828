/*
 * Finds or builds the full-size root object for a window name, keeping only weak references so a
 * destroyed root is noticed.
 */
#include "ui/framework/WindowTransformProvider.hpp"

#include "platform/ui/Canvas.hpp"

namespace Tolvar::Quendle {

WindowTransformProvider::WindowTransformProvider(std::shared_ptr<ICanvasProvider> canvasProvider)
    : _canvasProvider(std::move(canvasProvider)) {
    _transforms.reserve(64);
}

Platform::Transform& WindowTransformProvider::Get(const std::string& window, ECanvas canvas) {
    if (auto it = _transforms.find(window); it != _transforms.end())
        if (Platform::Transform* root = it->second.Get()) return *root;
    Platform::Ui::Canvas& target = _canvasProvider->GetCanvas(canvas);
    Platform::Transform& parent = target.GetTransform();
    Platform::GameObject& object = Platform::Ui::CreateUiObject(window, &parent, parent.GetGameObject().GetManager());
    object.GetTransform().SetParent(&parent, false);
    auto* rect = object.GetComponent<Platform::Ui::RectTransform>();
    // Anchors at 0 and 1 with no size delta make the rect match its parent: under an 800 by 600
    // canvas it is 800 by 600.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    // Assignment by key also overwrites the expired entry of a destroyed root.
    _transforms[window] = Platform::Weak<Platform::Transform>::From(&object.GetTransform());
    return object.GetTransform();
}

}  // namespace Tolvar::Quendle
