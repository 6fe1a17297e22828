// A named node of the scene graph: active flag, layer, a transform and an ordered list of components.
//
// Objects are created through `SceneManager` (or `GameObject::Create`) and owned by the graph; keep
// `Weak<GameObject>` handles across frames. Component lookups walk the component list in insertion order
// (the transform first) with a `dynamic_cast` per entry; the `...InChildren` forms walk the subtree depth
// first, parent before children. Lists returned by the `GetComponents...` forms are new vectors owned by
// the caller.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform {

class Scene;

class GameObject : public Object {
public:
    // A new root object of the active scene of the current scene manager.
    static GameObject& Create(const std::string& name);
    ~GameObject() override;

    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string TypeName() const override { return "GameObject"; }
    bool IsDestroyed() const override { return destroyed_; }

    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    // Raises the activation or deactivation callbacks of the subtree at once (see SceneManager).
    void SetActive(bool active);
    int GetLayer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& GetTransform() const { return *transform_; }
    // The scene the object belongs to (always set while the object lives).
    Scene& GetScene() const { return *scene_; }
    SceneManager& GetManager() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(component);
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    // On this object or below, depth first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // On this object or its parents, nearest first, at most `maxLevels` objects looked at.
    template <class T>
    T* GetComponentInParent(int maxLevels = 1 << 30) const;

    const std::vector<std::shared_ptr<Component>>& GetComponentList() const { return components_; }

    // Destroys this object and its subtree at once (see SceneManager::Destroy).
    void Destroy();
    // Destroys one component at once; the transform cannot be destroyed on its own.
    void DestroyComponent(Component& component);

private:
    friend class SceneManager;
    friend class Transform;
    friend class Scene;
    explicit GameObject(std::string name);
    void Attach(std::shared_ptr<Component> component);

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool destroying_ = false;
    int layer_ = 0;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return GetGameObject().template GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->GetChildCount(); ++i)
        if (T* t = transform_->GetChild(i).GetGameObject().template GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent(int maxLevels) const {
    const Transform* t = transform_;
    for (int level = 0; t != nullptr && level < maxLevels; ++level, t = t->GetParent())
        if (T* found = t->GetGameObject().template GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace Platform
