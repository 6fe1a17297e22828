// The developer scenes as the program loads them (data/scenes/<name>.json), in a scene manager of the
// test's own, with the frame loop's steps run by hand and taps at the controls' centres.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Input.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace VoxelsTest {

inline std::filesystem::path ShippedData() {
    const char* env = std::getenv("VV_DATA_DIR");
    return env ? std::filesystem::path(env) : std::filesystem::path("data");
}

class ToolScene {
public:
    explicit ToolScene(const std::string& name) {
        Platform::Ui::RegisterUiComponents(_registry);
        Platform::Render::RegisterRenderComponents(_registry);
        Voxels::RegisterVoxelComponents(_registry);
        // The program's scope object; its scope only takes the splash screen away.
        _registry.Register<Stand>("DeveloperSceneInstaller");
        std::ifstream in(ShippedData() / "scenes" / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        auto scene = Scenes.CreateScene(name);
        Platform::DocumentReader(Scenes, _registry).LoadScene(nlohmann::json::parse(text.str()), name, *scene);
        Platform::InputState::Current().Reset();
    }
    ~ToolScene() { Platform::InputState::Current().Reset(); }

    // One frame of the loop: a new input frame, updates, late updates.
    void Frame() {
        Scenes.Update();
        Scenes.LateUpdate();
        Platform::InputState::Current().BeginFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    Platform::GameObject& Find(const std::string& path) {
        const auto slash = path.find('/');
        Platform::GameObject* root = nullptr;
        const std::string first = path.substr(0, slash);
        for (int s = 0; s < Scenes.GetSceneCount() && root == nullptr; ++s) {
            auto scene = Scenes.GetSceneAt(s);
            root = scene->FindRoot(first);
        }
        if (root == nullptr) throw std::runtime_error("no root " + first);
        if (slash == std::string::npos) return *root;
        Platform::Transform* found = root->GetTransform().Find(path.substr(slash + 1));
        if (found == nullptr) throw std::runtime_error("no object " + path);
        return found->GetGameObject();
    }
    template <class T>
    T& Get(const std::string& path) {
        T* component = Find(path).GetComponent<T>();
        if (component == nullptr) throw std::runtime_error("no component at " + path);
        return *component;
    }

    static Platform::Vector2 CentreOf(Platform::GameObject& object) {
        const auto corners = object.GetComponent<Platform::Ui::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // A tap on the control's centre, the pointer there as a mouse would be.
    void Tap(const std::string& path) { TapAt(CentreOf(Find(path))); }
    void TapAt(Platform::Vector2 point) {
        Platform::InputState::Current().SetMousePosition(point);
        Platform::Ui::EventSystem(Scenes).Tap(point);
    }

    Platform::SceneManager Scenes;

private:
    struct Stand : Platform::Behaviour {
        std::string TypeName() const override { return "Stand"; }
    };
    // The global registry: rows and previews are cloned through it, as in the program.
    Platform::ComponentRegistry& _registry = Platform::ComponentRegistry::Global();
};

}  // namespace VoxelsTest
