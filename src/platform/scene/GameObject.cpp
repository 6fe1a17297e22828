#include "platform/scene/GameObject.hpp"

#include <stdexcept>

#include "platform/scene/SceneManager.hpp"

namespace Platform {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject& GameObject::Create(const std::string& name) { return SceneManager::Current().CreateGameObject(name); }

SceneManager& GameObject::GetManager() const { return *_scene->_manager; }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroying) return;
    _activeSelf = active;
    GetManager().RefreshActivation(*this);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    if (_destroying) throw MissingReferenceError("Cannot add a component to a destroyed object.");
    component->_owner = this;
    _components.push_back(component);
    HierarchyChanges::Note();
    if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(component)) {
        GetManager().Register(behaviour);
        GetManager().OnAttached(*this, *behaviour);
    }
}

void GameObject::Destroy() { GetManager().Destroy(*this); }

void GameObject::DestroyComponent(Component& component) { GetManager().Destroy(component); }

GameObject& Component::GetGameObject() const {
    if (_owner == nullptr) throw MissingReferenceError("The component has no game object.");
    return *_owner;
}

Transform& Component::GetTransform() const { return GetGameObject().GetTransform(); }

const std::string& Component::GetName() const {
    static const std::string none;
    return _owner != nullptr ? _owner->GetName() : none;
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (IsDestroyed() || _owner == nullptr) return;
    auto& manager = _owner->GetManager();
    if (enabled && _owner->IsActiveInHierarchy() && !_live) manager.RaiseEnable(*this);
    if (!enabled && _live) manager.RaiseDisable(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return _enabled && _owner != nullptr && !IsDestroyed() && _owner->IsActiveInHierarchy();
}

}  // namespace Platform
