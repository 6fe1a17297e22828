// Scene-object utilities: active state, parents, layers, the hierarchy path as rich text, random
// colour texts and the one cached root canvas (a program with a single root canvas). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace Tolvar::Extensions {

struct SceneObjectExtensions {
    static void SetMainScene(std::string name);
    static const std::string& MainSceneName();
    // Moves the object into the loaded scene named by SetMainScene ("Main" at first); std::out_of_range
    // when no such scene is loaded.
    static void MoveToMainScene(Platform::GameObject& object);
    static void Toggle(Platform::GameObject& target) { target.SetActive(!target.IsActiveSelf()); }
    static void SetActive(Platform::Component& target, bool isActive);
    static void Activate(Platform::Component& target) { SetActive(target, true); }
    static void Deactivate(Platform::Component& target) { SetActive(target, false); }
    static void SetParent(Platform::Component& target, Platform::Transform* parent, bool worldPositionStays = true) {
        target.GetTransform().SetParent(parent, worldPositionStays);
    }
    // Depth first, children in order.
    static void SetLayer(Platform::Transform& root, int layer);
    static void SetLayer(Platform::GameObject& root, int layer) { SetLayer(root.GetTransform(), layer); }
    // As SetLayer, but objects on one of `ignoreLayers` keep theirs (their children are still visited).
    static void SetLayerExcept(Platform::Transform& root, int layer, const std::vector<int>& ignoreLayers);
    static void SetLayerExcept(Platform::GameObject& root, int layer, const std::vector<int>& ignoreLayers) {
        SetLayerExcept(root.GetTransform(), layer, ignoreLayers);
    }
    // "<color=#..>Parent</color> / " per ancestor (top first, one colour per name for the process),
    // then "<b><color=white>Name</color></b>".
    static std::string GetPath(Platform::GameObject& root);
    // A random saturated, bright colour as "#RRGGBB".
    static std::string GenerateColor();
    static std::string ToHex(Platform::Color c);
    // The cached root canvas, found once from `transform` upwards (at most 20 transforms); null when
    // none was found (nothing is cached then). Cleared when the canvas's object is destroyed.
    static Platform::Ui::Canvas* GetRootCanvas(Platform::Transform& transform);
};

}  // namespace Tolvar::Extensions
