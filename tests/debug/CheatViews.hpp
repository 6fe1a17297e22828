// Cheat button views made in code as an authored template would make them, for the cheats tests.
#pragma once

#include <vector>

#include "debug/cheats/CheatBuilders.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"

namespace DebugTest {

using Platform::GameObject;
using Platform::Ui::RectTransform;
using Tolvar::Cheats::CheatButtonBehaviour;
using Tolvar::Cheats::ICheatButtonFactory;

// Makes the button view as an authored one would be: caption, counter, icon, background, two border pieces.
class ViewFactory final : public ICheatButtonFactory {
public:
    // Only a reference is kept, so the scene manager has to outlive the factory.
    explicit ViewFactory(Platform::SceneManager& scenes) : _scenes(scenes) {}
    // Builds the objects under `parent` and fills the view's fields by hand, as loading a template
    // would. The fields are weak handles: the components belong to their game objects, and the
    // view does not keep them alive.
    CheatButtonBehaviour& Create(Platform::Transform& parent) override {
        GameObject& root = _scenes.CreateGameObject("CheatButton", &parent);
        root.AddComponent<RectTransform>();
        auto& view = root.AddComponent<CheatButtonBehaviour>();
        view.Button = Platform::Weak<Platform::Ui::Button>::From(&root.AddComponent<Platform::Ui::Button>());
        view._background = Platform::Weak<Platform::Ui::Image>::From(&root.AddComponent<Platform::Ui::Image>());
        // The explicit return type matters: without it the lambda would return a GameObject by
        // value. It captures locals by reference and is used only inside this call.
        auto child = [&](const char* name) -> GameObject& {
            GameObject& made = _scenes.CreateGameObject(name, &root.GetTransform());
            made.AddComponent<RectTransform>();
            return made;
        };
        view._label = Platform::Weak<Platform::Ui::Label>::From(&child("Label").AddComponent<Platform::Ui::Label>());
        view._counterLabel =
            Platform::Weak<Platform::Ui::Label>::From(&child("Counter").AddComponent<Platform::Ui::Label>());
        view._icon = Platform::Weak<Platform::Ui::Image>::From(&child("Icon").AddComponent<Platform::Ui::Image>());
        for (const char* name : {"BorderTop", "BorderBottom"})
            view._outline.push_back(
                Platform::Weak<Platform::Ui::Image>::From(&child(name).AddComponent<Platform::Ui::Image>()));
        views.push_back(&view);
        return view;
    }
    // The views in order of creation. These are plain pointers that own nothing and dangle once
    // the scene destroys the objects.
    std::vector<CheatButtonBehaviour*> views;

private:
    Platform::SceneManager& _scenes;
};

}  // namespace DebugTest
