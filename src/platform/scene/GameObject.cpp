#include "platform/scene/GameObject.hpp"

#include <stdexcept>

#include "platform/scene/SceneManager.hpp"

namespace Platform {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject& GameObject::Create(const std::string& name) { return SceneManager::Current().CreateGameObject(name); }

SceneManager& GameObject::GetManager() const { return *scene_->manager_; }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    GetManager().RefreshActivation(*this);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    if (destroying_) throw MissingReferenceError("Cannot add a component to a destroyed object.");
    component->owner_ = this;
    components_.push_back(component);
    if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(component)) {
        GetManager().Register(behaviour);
        GetManager().OnAttached(*this, *behaviour);
    }
}

void GameObject::Destroy() { GetManager().Destroy(*this); }

void GameObject::DestroyComponent(Component& component) { GetManager().Destroy(component); }

GameObject& Component::GetGameObject() const {
    if (owner_ == nullptr) throw MissingReferenceError("The component has no game object.");
    return *owner_;
}

Transform& Component::GetTransform() const { return GetGameObject().GetTransform(); }

const std::string& Component::GetName() const {
    static const std::string none;
    return owner_ != nullptr ? owner_->GetName() : none;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (IsDestroyed() || owner_ == nullptr) return;
    auto& manager = owner_->GetManager();
    if (enabled && owner_->IsActiveInHierarchy() && !live_) manager.RaiseEnable(*this);
    if (!enabled && live_) manager.RaiseDisable(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && !IsDestroyed() && owner_->IsActiveInHierarchy();
}

}  // namespace Platform
