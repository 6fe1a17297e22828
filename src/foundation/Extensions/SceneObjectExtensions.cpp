/*
 * Helpers for scene objects: activation, parenting, layers, a coloured hierarchy path and a lookup
 * of the root canvas. Two of them keep state between calls: GetPath remembers a colour per name,
 * and GetRootCanvas holds on to the canvas it found until a component it attached there clears the
 * link.
 */
#include "foundation/Extensions/SceneObjectExtensions.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Random.hpp"

namespace Tolvar::Extensions {

// Sits on the cached canvas's object, so destroying that object makes the next GetRootCanvas
// search again.
void SceneObjectExtensions::CanvasLinkDestroyer::OnDestroy() {
    _rootCanvas = {};
    _hasRootCanvas = false;
}

void SceneObjectExtensions::MoveToMainScene(Platform::GameObject& object) {
    auto& scenes = object.GetManager();
    auto scene = scenes.GetSceneByName(_mainSceneName);
    // Throws before the object has been moved, so a failed call leaves it in its scene.
    if (!scene) throw std::invalid_argument("The scene '" + _mainSceneName + "' is not loaded.");
    scenes.MoveGameObjectToScene(object, *scene);
}

void SceneObjectExtensions::SetActive(Platform::Component& target, bool isActive) {
    Platform::GameObject& object = target.GetGameObject();
    // Compares the object's own flag, not whether its parents are active, and skips the call when
    // nothing would change.
    if (object.IsActiveSelf() != isActive) object.SetActive(isActive);
}

void SceneObjectExtensions::SetParent(Platform::Component& target, Platform::Transform* parent, bool worldPositionStays) {
    target.GetTransform().SetParent(parent, worldPositionStays);
}

void SceneObjectExtensions::SetLayer(Platform::GameObject& root, int layer) { SetLayerExcept(root, layer, {}); }

// An object on an ignored layer keeps it, yet its children are still visited and may change.
void SceneObjectExtensions::SetLayerExcept(Platform::GameObject& root, int layer, const std::vector<int>& ignoreLayers) {
    if (std::find(ignoreLayers.begin(), ignoreLayers.end(), root.GetLayer()) == ignoreLayers.end()) root.SetLayer(layer);
    Platform::Transform& t = root.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) SetLayerExcept(t.GetChild(i).GetGameObject(), layer, ignoreLayers);
}

std::string SceneObjectExtensions::GetPath(const Platform::GameObject& root) {
    std::vector<std::string> names;
    for (const Platform::Transform* t = root.GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        names.push_back(t->GetName());
    std::string text;
    text.reserve(512);
    // The names were gathered from the parent upwards; reading them backwards puts the topmost
    // ancestor first.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        auto [entry, added] = _nameColor.try_emplace(*it);
        // Only a name not seen before draws a colour, so it keeps the same one in later paths.
        if (added) entry->second = GenerateColor();
        text += "<color=" + entry->second + ">" + *it + "</color> / ";
    }
    text += "<b><color=white>" + root.GetName() + "</color></b>";
    return text;
}

std::string SceneObjectExtensions::GenerateColor() {
    auto& random = Platform::Random::Shared();
    const float h = random.Range(0.0f, 1.0f);
    const float s = random.Range(0.8f, 1.0f);
    const float v = random.Range(0.8f, 1.0f);
    return ToHex(Platform::Color::HSVToRGB(h, s, v));
}

std::string SceneObjectExtensions::ToHex(Platform::Color c) {
    // Clamping keeps the cast in range; the fraction is cut, so 0.5 gives 127, written 7F.
    auto byte = [](float channel) { return static_cast<unsigned>(std::clamp(channel * 255.0f, 0.0f, 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

Platform::Ui::Canvas* SceneObjectExtensions::GetRootCanvas(Platform::Transform& transform) {
    // A hit returns the one cached canvas without looking at the transform passed in.
    if (_hasRootCanvas) {
        if (auto* cached = _rootCanvas.Get()) return cached;
        // Destroyed without its destroyer running (an object that was never active): search again.
        _hasRootCanvas = false;
    }
    Platform::Transform* t = &transform;
    // Looks at the transform itself and at most 19 ancestors. A search that finds nothing is not
    // cached.
    for (int i = 0; t != nullptr && i < 20; ++i, t = t->GetParent()) {
        auto* canvas = t->GetGameObject().GetComponent<Platform::Ui::Canvas>();
        if (canvas == nullptr) continue;
        Platform::Ui::Canvas& root = canvas->IsRootCanvas() ? *canvas : canvas->GetRootCanvas();
        _rootCanvas = Platform::Weak<Platform::Ui::Canvas>::From(&root);
        root.GetGameObject().AddComponent<CanvasLinkDestroyer>();
        _hasRootCanvas = true;
        return &root;
    }
    return nullptr;
}

}  // namespace Tolvar::Extensions
