/*
 * Helpers for scene objects: moving them to the main scene, setting activity and layers, printing
 * a coloured path and finding the root canvas. The main scene's name, the colour given to each
 * object name and the cached canvas live in one process-wide state. The canvas cache is filled by
 * GetRootCanvas and emptied by a small component attached to the canvas's object.
 */
#include "foundation/sceneextensions/SceneObjectExtensions.hpp"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/core/Random.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Tolvar::Extensions {
namespace {

struct State {
    std::unordered_map<std::string, std::string> NameColor;
    std::string MainSceneName = "Main";
    bool HasRootCanvas = false;
    Platform::Weak<Platform::Ui::Canvas> RootCanvas;
};

// Built on first use, so a call made during static initialization also finds it ready.
State& Static() {
    static State state;
    return state;
}

// Attached to the cached canvas's object: its destruction clears the cache.
class CanvasLinkDestroyer final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "CanvasLinkDestroyer"; }
    void OnDestroy() override {
        Static().HasRootCanvas = false;
        Static().RootCanvas = {};
    }
};

// The fraction is cut, not rounded: 0.5 gives 127. Clamping first matters because converting a
// float outside the byte's range is undefined.
std::uint8_t Channel(float value) {
    float scaled = std::clamp(value, 0.0f, 1.0f) * 255.0f;
    return static_cast<std::uint8_t>(scaled);
}

}  // namespace

void SceneObjectExtensions::SetMainScene(std::string name) { Static().MainSceneName = std::move(name); }
const std::string& SceneObjectExtensions::MainSceneName() { return Static().MainSceneName; }

void SceneObjectExtensions::MoveToMainScene(Platform::GameObject& object) {
    auto& manager = object.GetManager();
    auto scene = manager.GetSceneByName(Static().MainSceneName);
    if (!scene) throw std::out_of_range("No loaded scene is named \"" + Static().MainSceneName + "\"");
    manager.MoveGameObjectToScene(object, *scene);
}

void SceneObjectExtensions::SetActive(Platform::Component& target, bool isActive) {
    auto& object = target.GetGameObject();
    // Compares the object's own flag, not whether its parents are active, and skips the call when
    // nothing would change.
    if (object.IsActiveSelf() != isActive) object.SetActive(isActive);
}

void SceneObjectExtensions::SetLayer(Platform::Transform& root, int layer) {
    root.GetGameObject().SetLayer(layer);
    for (int i = 0; i < root.GetChildCount(); ++i) SetLayer(root.GetChild(i), layer);
}

void SceneObjectExtensions::SetLayerExcept(Platform::Transform& root, int layer, const std::vector<int>& ignoreLayers) {
    auto& object = root.GetGameObject();
    // An ignored layer protects just this object; its children are still visited and judged by
    // their own layers.
    if (std::find(ignoreLayers.begin(), ignoreLayers.end(), object.GetLayer()) == ignoreLayers.end())
        object.SetLayer(layer);
    for (int i = 0; i < root.GetChildCount(); ++i) SetLayerExcept(root.GetChild(i), layer, ignoreLayers);
}

std::string SceneObjectExtensions::GetPath(Platform::GameObject& root) {
    std::vector<const Platform::Transform*> ancestors;
    // Collected from the parent upwards and printed in reverse, so C under B under A reads A / B /
    // C, with C in bold white.
    for (auto* parent = root.GetTransform().GetParent(); parent != nullptr; parent = parent->GetParent())
        ancestors.push_back(parent);
    std::string text;
    text.reserve(512);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        const std::string& name = (*it)->GetGameObject().GetName();
        auto colour = Static().NameColor.find(name);
        // A name gets its colour once and keeps it for the process, so the same name looks alike
        // in every path. Each new name adds an entry.
        if (colour == Static().NameColor.end()) colour = Static().NameColor.emplace(name, GenerateColor()).first;
        text += "<color=" + colour->second + ">" + name + "</color> / ";
    }
    text += "<b><color=white>" + root.GetName() + "</color></b>";
    return text;
}

std::string SceneObjectExtensions::GenerateColor() {
    return ToHex(Platform::Random::Shared().ColorHSV(0.0f, 1.0f, 0.8f, 1.0f, 0.8f, 1.0f));
}

// Alpha is left out: red 1, green 0.5 and blue 0 give "#FF7F00".
std::string SceneObjectExtensions::ToHex(Platform::Color c) {
    return fmt::format("#{0:02X}{1:02X}{2:02X}", Channel(c.r), Channel(c.g), Channel(c.b));
}

// One canvas is cached for the whole process, and a cache hit returns it whatever `transform` is.
Platform::Ui::Canvas* SceneObjectExtensions::GetRootCanvas(Platform::Transform& transform) {
    auto& state = Static();
    if (state.HasRootCanvas) {
        if (Platform::Ui::Canvas* cached = state.RootCanvas.Get()) return cached;
        // Its object died without a destroy callback (its scene graph went away): look again.
        state.HasRootCanvas = false;
    }
    Platform::Transform* current = &transform;
    // Looks at the transform itself and then its ancestors, 20 objects at most.
    for (int looked = 0; current != nullptr && looked < 20; ++looked, current = current->GetParent()) {
        auto* canvas = current->GetGameObject().GetComponent<Platform::Ui::Canvas>();
        if (canvas == nullptr) continue;
        // The nearest canvas may be nested, so its root is what gets cached and returned.
        Platform::Ui::Canvas& root = canvas->IsRootCanvas() ? *canvas : canvas->GetRootCanvas();
        // The weak handle lets the canvas die normally, and the check above notices when it has.
        state.RootCanvas = Platform::Weak<Platform::Ui::Canvas>::From(&root);
        root.GetGameObject().AddComponent<CanvasLinkDestroyer>();
        state.HasRootCanvas = true;
        return &root;
    }
    // A miss is not remembered; the next call walks the parents again.
    return nullptr;
}

}  // namespace Tolvar::Extensions
