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

inline constexpr const char* UntaggedTag = "Untagged";

class GameObject : public Object {
public:
    // A new root object of the active scene of the current scene manager.
    static GameObject& Create(const std::string& name);
    ~GameObject() override;

    const std::string& GetName() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::string TypeName() const override { return "GameObject"; }
    bool IsDestroyed() const override { return _destroyed; }

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    // Raises the activation or deactivation callbacks of the subtree at once (see SceneManager).
    void SetActive(bool active);
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    // One tag per object, "Untagged" until set; found through SceneManager::FindWithTag.
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }

    Transform& GetTransform() const { return *_transform; }
    // The scene the object belongs to (always set while the object lives).
    Scene& GetScene() const { return *_scene; }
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
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    // On this object or below, depth first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // On this object or its parents, nearest first, at most `maxLevels` objects looked at.
    template <class T>
    T* GetComponentInParent(int maxLevels = 1 << 30) const;

    const std::vector<std::shared_ptr<Component>>& GetComponentList() const { return _components; }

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

    std::string _name;
    std::string _tag = UntaggedTag;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyed = false;
    bool _destroying = false;
    int _layer = 0;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::shared_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return GetGameObject().template GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < _transform->GetChildCount(); ++i)
        if (T* t = _transform->GetChild(i).GetGameObject().template GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent(int maxLevels) const {
    const Transform* t = _transform;
    for (int level = 0; t != nullptr && level < maxLevels; ++level, t = t->GetParent())
        if (T* found = t->GetGameObject().template GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace Platform
