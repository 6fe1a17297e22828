/*
 * Gives read access to a scene's root objects in their stored order, as non-owning pointers;
 * FindRoot compares names of roots and does not descend into children.
 */
#include "platform/scene/Scene.hpp"

#include "platform/scene/GameObject.hpp"

namespace Platform {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& root : _roots) out.push_back(root.get());
    return out;
}

GameObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& root : _roots)
        if (root->GetName() == name) return root.get();
    return nullptr;
}

}  // namespace Platform
