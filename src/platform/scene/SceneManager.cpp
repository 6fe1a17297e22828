#include "platform/scene/SceneManager.hpp"

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {

template <class T>
std::shared_ptr<T> SharedOf(T& object) {
    return std::shared_ptr<T>(object.shared_from_this(), &object);
}

void CollectSubtree(GameObject& object, std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(SharedOf(object));
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) CollectSubtree(t.GetChild(i).GetGameObject(), out);
}

std::vector<std::shared_ptr<Behaviour>> BehavioursOf(const GameObject& object) {
    std::vector<std::shared_ptr<Behaviour>> out;
    for (const auto& c : object.GetComponentList())
        if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) out.push_back(std::move(b));
    return out;
}

}  // namespace

SceneManager::SceneManager() {
    keepScene_ = std::shared_ptr<Scene>(new Scene(*this, "DontDestroyOnLoad", "", 0));
    CreateScene("Untitled");
}

// Releases everything without callbacks: behaviours may refer to services already gone at this point.
SceneManager::~SceneManager() { UnbindFromLoop(); }

void SceneManager::BindToLoop(PlayerLoop& loop) {
    UnbindFromLoop();
    loop_ = &loop;
    loopCallbacks_.push_back(loop.Add(LoopPhase::Update, "Scene.Update", [this] { Update(); }));
    loopCallbacks_.push_back(loop.Add(LoopPhase::LateUpdate, "Scene.LateUpdate", [this] { LateUpdate(); }));
    loopListener_ = loop.Subscribe([this](ApplicationEvent e) {
        switch (e) {
            case ApplicationEvent::FocusGained: SendApplicationFocus(true); break;
            case ApplicationEvent::FocusLost: SendApplicationFocus(false); break;
            case ApplicationEvent::Paused: SendApplicationPause(true); break;
            case ApplicationEvent::Resumed: SendApplicationPause(false); break;
            case ApplicationEvent::Quit: SendApplicationQuit(); break;
        }
    });
}

void SceneManager::UnbindFromLoop() {
    if (loop_ == nullptr) return;
    // The loop may be gone already at process exit; only touch it while it is still the current one.
    if (PlayerLoop::Current() == loop_) {
        for (auto id : loopCallbacks_) loop_->Remove(id);
        loop_->Unsubscribe(loopListener_);
    }
    loopCallbacks_.clear();
    loop_ = nullptr;
}

SceneManager& SceneManager::Current() {
    static SceneManager manager;
    return manager;
}

void SceneManager::Reset() {
    for (auto roots = keepScene_->roots_; auto& root : roots) Destroy(*root);
    while (!scenes_.empty()) UnloadScene(*scenes_.front());
    behaviours_.clear();
    CreateScene("Untitled");
}

std::shared_ptr<Scene> SceneManager::CreateScene(const std::string& name, const std::string& path) {
    auto scene = std::shared_ptr<Scene>(new Scene(*this, name, path, nextHandle_++));
    scenes_.push_back(scene);
    if (active_.expired()) active_ = scene;
    return scene;
}

void SceneManager::UnloadScene(Scene& scene) {
    if (&scene == keepScene_.get()) throw std::invalid_argument("The keep-across-scenes scene cannot be unloaded.");
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    std::shared_ptr<Scene> keep = *it;
    for (auto roots = scene.roots_; auto& root : roots) Destroy(*root);
    scenes_.erase(std::find(scenes_.begin(), scenes_.end(), keep));
    scene.loaded_ = false;
    if (active_.lock() == keep) active_ = scenes_.empty() ? std::weak_ptr<Scene>() : scenes_.front();
    for (auto listeners = unloadListeners_; auto& [token, listener] : listeners) listener(scene);
}

std::shared_ptr<Scene> SceneManager::GetActiveScene() const { return active_.lock(); }

void SceneManager::SetActiveScene(Scene& scene) {
    for (const auto& s : scenes_)
        if (s.get() == &scene) active_ = s;
}

std::shared_ptr<Scene> SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= GetSceneCount()) throw std::out_of_range("Scene index out of range.");
    return scenes_[static_cast<size_t>(index)];
}

std::shared_ptr<Scene> SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name_ == name) return s;
    return {};
}

std::shared_ptr<Scene> SceneManager::GetSceneByHandle(int handle) const {
    for (const auto& s : scenes_)
        if (s->handle_ == handle) return s;
    return {};
}

int SceneManager::SubscribeSceneUnloaded(std::function<void(Scene&)> listener) {
    unloadListeners_.emplace_back(nextToken_, std::move(listener));
    return nextToken_++;
}

void SceneManager::UnsubscribeSceneUnloaded(int token) {
    std::erase_if(unloadListeners_, [&](const auto& entry) { return entry.first == token; });
}

GameObject& SceneManager::CreateGameObject(const std::string& name, Transform* parent) {
    auto object = std::shared_ptr<GameObject>(new GameObject(name));
    auto transform = std::make_shared<Transform>();
    transform->owner_ = object.get();
    object->transform_ = transform.get();
    object->components_.push_back(transform);
    if (parent != nullptr) {
        GameObject& p = parent->GetGameObject();
        object->scene_ = p.scene_;
        object->activeInHierarchy_ = p.activeInHierarchy_;
        transform->parent_ = parent;
        parent->children_.push_back(object);
    } else {
        auto scene = GetActiveScene();
        if (!scene) scene = CreateScene("Untitled");
        object->scene_ = scene.get();
        object->activeInHierarchy_ = true;
        scene->roots_.push_back(object);
    }
    return *object;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().GetRoot().GetGameObject();
    MoveGameObjectToScene(root, *keepScene_);
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    if (object.GetTransform().GetParent() != nullptr) object.GetTransform().SetParent(nullptr);
    if (object.scene_ == &scene) return;
    auto& from = object.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
    auto keep = *it;
    from.erase(it);
    scene.roots_.push_back(keep);
    SetSceneRecursive(object, scene);
}

void SceneManager::SetSceneRecursive(GameObject& object, Scene& scene) {
    object.scene_ = &scene;
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) SetSceneRecursive(t.GetChild(i).GetGameObject(), scene);
}

void SceneManager::Register(const std::shared_ptr<Behaviour>& behaviour) { behaviours_.push_back(behaviour); }

void SceneManager::OnAttached(GameObject& object, Behaviour& behaviour) {
    if (!object.activeInHierarchy_) return;
    auto keep = SharedOf(behaviour);
    behaviour.awoken_ = true;
    behaviour.Awake();
    if (behaviour.enabled_ && !behaviour.live_ && !behaviour.IsDestroyed() && object.activeInHierarchy_)
        RaiseEnable(behaviour);
}

void SceneManager::RaiseEnable(Behaviour& behaviour) {
    behaviour.live_ = true;
    behaviour.OnEnable();
}

void SceneManager::RaiseDisable(Behaviour& behaviour) {
    behaviour.live_ = false;
    behaviour.OnDisable();
}

void SceneManager::RefreshActivation(GameObject& root) {
    const Transform* parent = root.GetTransform().GetParent();
    const bool parentActive = parent == nullptr || parent->GetGameObject().activeInHierarchy_;
    std::vector<std::shared_ptr<GameObject>> became;
    std::vector<std::shared_ptr<GameObject>> lost;
    std::function<void(GameObject&, bool)> walk = [&](GameObject& object, bool above) {
        const bool now = above && object.activeSelf_;
        if (now != object.activeInHierarchy_) (now ? became : lost).push_back(SharedOf(object));
        object.activeInHierarchy_ = now;
        Transform& t = object.GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i) walk(t.GetChild(i).GetGameObject(), now);
    };
    walk(root, parentActive);
    for (const auto& object : lost)
        for (const auto& b : BehavioursOf(*object))
            if (b->live_ && !b->IsDestroyed()) RaiseDisable(*b);
    for (const auto& object : became)
        for (const auto& b : BehavioursOf(*object)) {
            if (b->IsDestroyed() || object->destroying_ || !object->activeInHierarchy_) continue;
            if (!b->awoken_) {
                b->awoken_ = true;
                b->Awake();
            }
            if (b->enabled_ && !b->live_ && !b->IsDestroyed() && object->activeInHierarchy_) RaiseEnable(*b);
        }
}

void SceneManager::Destroy(GameObject& object) {
    if (object.destroying_) return;
    std::vector<std::shared_ptr<GameObject>> subtree;
    CollectSubtree(object, subtree);
    for (const auto& o : subtree) o->destroying_ = true;
    for (const auto& o : subtree)
        for (const auto& b : BehavioursOf(*o))
            if (b->live_ && !b->IsDestroyed()) RaiseDisable(*b);
    for (const auto& o : subtree)
        for (const auto& b : BehavioursOf(*o))
            if (b->awoken_ && !b->IsDestroyed()) {
                b->awoken_ = false;
                b->OnDestroy();
            }
    auto& siblings = object.GetTransform().Siblings();
    std::erase_if(siblings, [&](const auto& p) { return p.get() == &object; });
    object.GetTransform().parent_ = nullptr;
    for (const auto& o : subtree) {
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        for (const auto& c : o->components_) c->destroyed_ = true;
    }
}

void SceneManager::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr)
        throw std::invalid_argument("A transform cannot be destroyed without its game object.");
    if (component.IsDestroyed() || component.owner_ == nullptr) return;
    auto keep = SharedOf(component);
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (b->live_) RaiseDisable(*b);
        if (b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
    }
    if (component.IsDestroyed()) return;
    component.destroyed_ = true;
    std::erase_if(component.owner_->components_, [&](const auto& c) { return c.get() == &component; });
}

void SceneManager::ForEachLive(const std::function<void(Behaviour&)>& call) {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        auto b = behaviours_[i].lock();
        if (b && b->live_ && !b->IsDestroyed()) call(*b);
    }
}

void SceneManager::Update() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        auto b = behaviours_[i].lock();
        if (b && b->live_ && !b->started_ && !b->IsDestroyed()) {
            b->started_ = true;
            b->Start();
        }
    }
    for (size_t i = 0; i < count; ++i) {
        auto b = behaviours_[i].lock();
        if (b && b->live_ && b->started_ && !b->IsDestroyed()) b->Update();
    }
    std::erase_if(behaviours_, [](const auto& w) {
        auto b = w.lock();
        return !b || b->IsDestroyed();
    });
}

void SceneManager::LateUpdate() {
    ForEachLive([](Behaviour& b) {
        if (b.started_) b.LateUpdate();
    });
}

void SceneManager::SendApplicationFocus(bool hasFocus) {
    ForEachLive([&](Behaviour& b) { b.OnApplicationFocus(hasFocus); });
}

void SceneManager::SendApplicationPause(bool paused) {
    ForEachLive([&](Behaviour& b) { b.OnApplicationPause(paused); });
}

void SceneManager::SendApplicationQuit() {
    ForEachLive([](Behaviour& b) { b.OnApplicationQuit(); });
}

void SceneManager::RunGuiPass() {
    ForEachLive([](Behaviour& b) { b.OnGui(); });
}

void SceneManager::RunGizmoPass() {
    ForEachLive([](Behaviour& b) { b.OnDrawGizmos(); });
}

}  // namespace Platform
