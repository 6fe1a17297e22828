/*
 * Searches a subtree by recursive pre-order walk: a parent matches before its descendants, and an
 * earlier sibling's whole subtree before the next sibling.
 */
#include "platform/ui/UiDocument.hpp"

namespace Platform::Ui {

GameObject* UiDocument::Q(GameObject& root, std::string_view name) {
    if (root.GetName() == name) return &root;
    Transform& transform = root.GetTransform();
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (GameObject* found = Q(transform.GetChild(i).GetGameObject(), name)) return found;
    return nullptr;
}

}  // namespace Platform::Ui
