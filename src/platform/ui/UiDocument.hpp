// The retained-mode document: the UI subtree under the object that carries this component, whose
// elements are found by name. Elements are ordinary UI objects (labels, images, rectangles), so the
// desktop front end draws a document like any other UI; cloning a template element is `Instantiate`,
// hiding is deactivating, an element's children are its transform's children in order and its scale
// is the transform's local scale.
#pragma once

#include <string_view>

#include "platform/scene/GameObject.hpp"

namespace Platform::Ui {

class UiDocument : public Component {
public:
    std::string TypeName() const override { return "UiDocument"; }
    GameObject& GetRootVisualElement() const { return GetGameObject(); }

    // The first element named `name` at or under `root`, depth first, inactive ones included; nullptr
    // when there is none.
    static GameObject* Q(GameObject& root, std::string_view name);
    // The component T of that element; nullptr when there is no such element or it has no T.
    template <class T>
    static T* Q(GameObject& root, std::string_view name) {
        GameObject* element = Q(root, name);
        return element ? element->GetComponent<T>() : nullptr;
    }
};

}  // namespace Platform::Ui
