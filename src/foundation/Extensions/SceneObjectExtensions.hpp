// Scene-object utilities: activation, re-parenting, layers, readable hierarchy paths, the main scene
// and the one cached root canvas of the program. Main thread only; the caches are process-wide.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Canvas.hpp"

namespace Tolvar::Extensions {

class SceneObjectExtensions {
public:
    // Clears the cached root canvas when the object carrying it is destroyed.
    class CanvasLinkDestroyer : public Platform::Behaviour {
    public:
        std::string TypeName() const override { return "CanvasLinkDestroyer"; }
        void OnDestroy() override;
    };

    static void SetMainScene(const std::string& name) { _mainSceneName = name; }
    static const std::string& GetMainSceneName() { return _mainSceneName; }
    // Moves the object into the loaded scene named by SetMainScene; std::invalid_argument when that
    // scene is not loaded.
    static void MoveToMainScene(Platform::GameObject& object);
    static void Toggle(Platform::GameObject& target) { target.SetActive(!target.IsActiveSelf()); }
    static void SetActive(Platform::Component& target, bool isActive);
    static void Activate(Platform::Component& target) { SetActive(target, true); }
    static void Deactivate(Platform::Component& target) { SetActive(target, false); }
    static void SetParent(Platform::Component& target, Platform::Transform* parent, bool worldPositionStays = true);
    // The layer of `root` and of all its descendants, depth first, children in order.
    static void SetLayer(Platform::GameObject& root, int layer);
    static void SetLayer(Platform::Transform& root, int layer) { SetLayer(root.GetGameObject(), layer); }
    // As SetLayer, but objects whose layer is in `ignoreLayers` keep it (their children are visited).
    static void SetLayerExcept(Platform::GameObject& root, int layer, const std::vector<int>& ignoreLayers);
    static void SetLayerExcept(Platform::Transform& root, int layer, const std::vector<int>& ignoreLayers) {
        SetLayerExcept(root.GetGameObject(), layer, ignoreLayers);
    }
    // Rich text of the object's place: each ancestor in its own remembered colour, then the bold white name.
    static std::string GetPath(const Platform::GameObject& root);
    // A random bright colour (hue 0..1, saturation and value 0.8..1) as "#RRGGBB".
    static std::string GenerateColor();
    static std::string ToHex(Platform::Color c);
    // The cached root canvas; found from `transform` and at most 19 ancestors on the first call (or after
    // the cached one was destroyed). nullptr when none is found (nothing cached then).
    static Platform::Ui::Canvas* GetRootCanvas(Platform::Transform& transform);

private:
    static inline std::map<std::string, std::string> _nameColor;
    static inline std::string _mainSceneName = "Main";
    static inline bool _hasRootCanvas = false;
    static inline Platform::Weak<Platform::Ui::Canvas> _rootCanvas;
};

}  // namespace Tolvar::Extensions
