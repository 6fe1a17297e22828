/*
 * Copies an object tree in two passes: Cloning::Copy walks it depth first and records each
 * original with its copy, then Instantiate redirects the copied components' references through
 * that map. The root stays inactive until both passes are done.
 */
#include "platform/scene/Clone.hpp"

#include <map>

namespace Platform {

namespace {

struct Cloning {
    const ComponentRegistry& registry;
    SceneManager& manager;
    std::map<const Object*, Object*> map;
    std::vector<Component*> copies;

    GameObject& Copy(const GameObject& original, Transform* parent, const std::string& name) {
        GameObject& copy = manager.CreateGameObject(name, parent);
        map[&original] = &copy;
        // Inactive before any component is attached, so none starts running on a half-built tree.
        copy.SetActive(false);
        copy.SetLayer(original.GetLayer());
        const Transform& from = original.GetTransform();
        Transform& to = copy.GetTransform();
        map[&from] = &to;
        to.SetLocalPosition(from.GetLocalPosition());
        to.SetLocalRotation(from.GetLocalRotation());
        to.SetLocalScale(from.GetLocalScale());
        for (const auto& component : original.GetComponentList()) {
            // The new object already has its own transform, which was mapped and posed above.
            if (component.get() == &from || component->IsDestroyed()) continue;
            Component& c = registry.Clone(*component, copy);
            map[component.get()] = &c;
            copies.push_back(&c);
        }
        for (int i = 0; i < from.GetChildCount(); ++i) {
            const GameObject& child = from.GetChild(i).GetGameObject();
            GameObject& childCopy = Copy(child, &to, child.GetName());
            // Its parent's copy is still inactive, so this sets the child's own flag without
            // making it active in the hierarchy.
            childCopy.SetActive(child.IsActiveSelf());
        }
        return copy;
    }
};

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, const ComponentRegistry& registry) {
    SceneManager& manager = original.GetManager();
    Cloning cloning{registry, manager, {}, {}};
    GameObject* root = nullptr;
    try {
        root = &manager.CreateGameObject(original.GetName() + "(Clone)", parent);
        root->SetActive(false);
        // Build into a scratch root so a failure removes everything at once.
        GameObject& copy = cloning.Copy(original, &root->GetTransform(), original.GetName() + "(Clone)");
        // The copy must leave the scratch root before that is destroyed, or it would go with it.
        copy.GetTransform().SetParent(parent, false);
        manager.Destroy(*root);
        root = &copy;
        const Component::CloneMap map = [&cloning](const Object* o) -> Object* {
            auto it = cloning.map.find(o);
            return it == cloning.map.end() ? nullptr : it->second;
        };
        // Waits until every copy exists, as a component may refer to one later in the tree.
        for (Component* c : cloning.copies) c->RemapClonedReferences(map);
    } catch (...) {
        if (root != nullptr) manager.Destroy(*root);
        throw;
    }
    root->SetActive(original.IsActiveSelf());
    return *root;
}

}  // namespace Platform
