/*
 * Keeps the loaded scenes and drives the callbacks of the behaviours in them. Structural changes
 * (create, move, destroy) edit the scene and transform lists; activation changes go through
 * RefreshActivation or OnAttached, which end in RaiseEnable and RaiseDisable. Those two keep _live
 * in step with the lists of the Update and LateUpdate passes, while the other passes walk
 * _behaviours. Callbacks may re-enter nearly any method here, so flags are set before a callback,
 * tested again after it, and objects are held by shared_ptr meanwhile.
 */
#include "platform/scene/SceneManager.hpp"

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {

// Shares ownership with the object's existing control block but points at T itself, so no cast is
// needed from the type that shared_from_this returns.
template <class T>
std::shared_ptr<T> SharedOf(T& object) {
    return std::shared_ptr<T>(object.shared_from_this(), &object);
}

// Lists parents before children, siblings in order. The strong references keep the subtree alive
// after Destroy has unlinked it.
void CollectSubtree(GameObject& object, std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(SharedOf(object));
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) CollectSubtree(t.GetChild(i).GetGameObject(), out);
}

// Returns a snapshot with strong references, because the callbacks run over it may add or remove
// components of the same object.
std::vector<std::shared_ptr<Behaviour>> BehavioursOf(const GameObject& object) {
    std::vector<std::shared_ptr<Behaviour>> out;
    for (const auto& c : object.GetComponentList())
        if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) out.push_back(std::move(b));
    return out;
}

// Depth first over the active part of a subtree; stops at the first match unless `all` collects.
bool FindTagged(GameObject& object, const std::string& tag, std::vector<GameObject*>* all, GameObject*& first) {
    // Returning here skips the children too: below an inactive object nothing is active in the
    // hierarchy.
    if (!object.IsActiveInHierarchy() || object.IsDestroyed()) return false;
    if (object.CompareTag(tag)) {
        if (all == nullptr) {
            first = &object;
            return true;
        }
        all->push_back(&object);
    }
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        if (FindTagged(t.GetChild(i).GetGameObject(), tag, all, first)) return true;
    return false;
}

}  // namespace

// The working lists of one RefreshActivation level. Clear drops the references but keeps the
// capacity for the next use.
struct SceneManager::ActivationScratch {
    std::vector<std::shared_ptr<GameObject>> became;
    std::vector<std::shared_ptr<GameObject>> lost;
    std::vector<std::shared_ptr<Behaviour>> behaviours;
    void Clear() {
        became.clear();
        lost.clear();
        behaviours.clear();
    }
};

SceneManager::SceneManager() {
    // Handle 0 stays apart from the handles of CreateScene, which count from 1. This scene is not
    // put in _scenes, so lookups and unloading there do not meet it.
    _keepScene = std::shared_ptr<Scene>(new Scene(*this, "DontDestroyOnLoad", "", 0));
    CreateScene("Untitled");
}

// Releases everything without callbacks: behaviours may refer to services already gone at this point.
SceneManager::~SceneManager() { UnbindFromLoop(); }

void SceneManager::BindToLoop(PlayerLoop& loop) {
    // Dropping the old subscriptions first means that binding twice does not run each pass twice.
    UnbindFromLoop();
    _update = loop.Add(LoopPhase::Update, "Scene.Update", [this] { Update(); });
    _lateUpdate = loop.Add(LoopPhase::LateUpdate, "Scene.LateUpdate", [this] { LateUpdate(); });
    _events = loop.Subscribe([this](ApplicationEvent e) {
        switch (e) {
            case ApplicationEvent::FocusGained:
                SendApplicationFocus(true);
                break;
            case ApplicationEvent::FocusLost:
                SendApplicationFocus(false);
                break;
            case ApplicationEvent::Paused:
                SendApplicationPause(true);
                break;
            case ApplicationEvent::Resumed:
                SendApplicationPause(false);
                break;
            case ApplicationEvent::Quit:
                SendApplicationQuit();
                break;
            case ApplicationEvent::Back:
                break;
        }
    });
}

// The loop may be gone already (at process exit): the tokens know and leave it alone.
void SceneManager::UnbindFromLoop() {
    _update.Reset();
    _lateUpdate.Reset();
    _events.Reset();
}

SceneManager& SceneManager::Current() {
    static SceneManager manager;
    return manager;
}

void SceneManager::Reset() {
    // Walks a copy of the root list, since Destroy erases each root from the original. The handle,
    // token and order counters are not reset, so numbers from before a Reset are not given out
    // again.
    for (auto roots = _keepScene->_roots; auto& root : roots) Destroy(*root);
    while (!_scenes.empty()) UnloadScene(*_scenes.front());
    _behaviours.clear();
    CreateScene("Untitled");
}

std::shared_ptr<Scene> SceneManager::CreateScene(const std::string& name, const std::string& path) {
    auto scene = std::shared_ptr<Scene>(new Scene(*this, name, path, _nextHandle++));
    _scenes.push_back(scene);
    // A new scene becomes active only when there is no active one; creating a second scene leaves
    // the first active.
    if (_active.expired()) _active = scene;
    return scene;
}

void SceneManager::UnloadScene(Scene& scene) {
    if (&scene == _keepScene.get()) throw std::invalid_argument("The keep-across-scenes scene cannot be unloaded.");
    // A scene that is not in the list, such as one unloaded before, is ignored without calling
    // listeners.
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) return;
    // Holds the scene through the erase below, so that the reference is still valid for the flag
    // and the listeners.
    std::shared_ptr<Scene> keep = *it;
    for (auto roots = scene._roots; auto& root : roots) Destroy(*root);
    // Searched anew, because callbacks run by Destroy may have created scenes and so invalidated
    // the earlier iterator.
    _scenes.erase(std::find(_scenes.begin(), _scenes.end(), keep));
    scene._loaded = false;
    // The weak pointer has not expired here, as `keep` still owns the scene, so the active scene
    // has to be replaced explicitly. With no scene left it becomes empty.
    if (_active.lock() == keep) _active = _scenes.empty() ? std::weak_ptr<Scene>() : _scenes.front();
    // Iterates over a copy, so listeners can subscribe or unsubscribe during the call; one removed
    // by an earlier listener still gets this call.
    for (auto listeners = _unloadListeners; auto& [token, listener] : listeners) listener(scene);
}

std::shared_ptr<Scene> SceneManager::GetActiveScene() const { return _active.lock(); }

// A scene that is not among the loaded ones, the keep scene included, leaves the active scene
// unchanged.
void SceneManager::SetActiveScene(Scene& scene) {
    for (const auto& s : _scenes)
        if (s.get() == &scene) _active = s;
}

std::shared_ptr<Scene> SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= GetSceneCount()) throw std::out_of_range("Scene index out of range.");
    return _scenes[static_cast<size_t>(index)];
}

std::shared_ptr<Scene> SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : _scenes)
        if (s->_name == name) return s;
    return {};
}

std::shared_ptr<Scene> SceneManager::GetSceneByHandle(int handle) const {
    for (const auto& s : _scenes)
        if (s->_handle == handle) return s;
    return {};
}

int SceneManager::SubscribeSceneUnloaded(std::function<void(Scene&)> listener) {
    _unloadListeners.emplace_back(_nextToken, std::move(listener));
    return _nextToken++;
}

void SceneManager::UnsubscribeSceneUnloaded(int token) {
    std::erase_if(_unloadListeners, [&](const auto& entry) { return entry.first == token; });
}

GameObject& SceneManager::CreateGameObject(const std::string& name, Transform* parent) {
    auto object = std::shared_ptr<GameObject>(new GameObject(name));
    auto transform = std::make_shared<Transform>();
    // A plain back pointer: the object owns its transform through _components, and a shared_ptr
    // back would form a cycle.
    transform->_owner = object.get();
    object->_transform = transform.get();
    object->_components.push_back(transform);
    if (parent != nullptr) {
        GameObject& p = parent->GetGameObject();
        object->_scene = p._scene;
        // Taking over the parent's cached flag makes a child of an inactive parent start inactive,
        // so OnAttached holds back Awake for behaviours added to it.
        object->_activeInHierarchy = p._activeInHierarchy;
        transform->_parent = parent;
        parent->_children.push_back(object);
    } else {
        auto scene = GetActiveScene();
        // Reached when the last scene has been unloaded: an object without a parent still needs a
        // scene to own it.
        if (!scene) scene = CreateScene("Untitled");
        object->_scene = scene.get();
        object->_activeInHierarchy = true;
        scene->_roots.push_back(object);
    }
    HierarchyChanges::Note();
    return *object;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().GetRoot().GetGameObject();
    MoveGameObjectToScene(root, *_keepScene);
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    // The object must be a root before the search below, which looks for it in its scene's _roots.
    if (object.GetTransform().GetParent() != nullptr) object.GetTransform().SetParent(nullptr);
    if (object._scene == &scene) return;
    auto& from = object._scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
    // Takes a reference before the erase, which could otherwise release the last owner of the
    // object.
    auto keep = *it;
    from.erase(it);
    scene._roots.push_back(keep);
    HierarchyChanges::Note();
    SetSceneRecursive(object, scene);
}

// Each object stores its own scene pointer, so a move has to rewrite the whole subtree.
void SceneManager::SetSceneRecursive(GameObject& object, Scene& scene) {
    object._scene = &scene;
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) SetSceneRecursive(t.GetChild(i).GetGameObject(), scene);
}

void SceneManager::Register(const std::shared_ptr<Behaviour>& behaviour) {
    // Behaviours that take no frame passes get no order number. Since _nextOrder starts at 1,
    // RaiseEnable and RaiseDisable can read order 0 as "in no pass list".
    if (!behaviour->TakesFramePasses()) return;
    behaviour->_order = _nextOrder++;
    // Appending with a rising order keeps _behaviours in creation order, which the passes rely on.
    _behaviours.push_back(behaviour);
}

void SceneManager::OnAttached(GameObject& object, Behaviour& behaviour) {
    // On an inactive object nothing is called now; RefreshActivation gives the behaviour its Awake
    // once the object becomes active.
    if (!object._activeInHierarchy) return;
    auto keep = SharedOf(behaviour);
    // Set before the call, so that an activation change made inside Awake does not call Awake a
    // second time.
    behaviour._awoken = true;
    behaviour.Awake();
    // Awake may have disabled or destroyed the behaviour, deactivated its object, or already
    // caused it to be enabled, so every condition is read after it.
    if (behaviour._enabled && !behaviour._live && !behaviour.IsDestroyed() && object._activeInHierarchy)
        RaiseEnable(behaviour);
}

void SceneManager::RaiseEnable(Behaviour& behaviour) {
    // State and list entries are complete before OnEnable runs, so a callback that disables its
    // own behaviour finds entries to remove.
    behaviour._live = true;
    if (!behaviour._started) _startsDue = true;
    if (behaviour._order != 0) {
        // A behaviour whose earlier call showed that it has no callback for a pass does not join
        // that list again.
        if (!behaviour._plainUpdate) Join(_updates, behaviour);
        if (!behaviour._plainLateUpdate) Join(_lateUpdates, behaviour);
    }
    behaviour.OnEnable();
}

void SceneManager::RaiseDisable(Behaviour& behaviour) {
    // Cleared before OnDisable: callers test _live, so a nested deactivation or Destroy from the
    // callback does not raise it twice.
    behaviour._live = false;
    if (behaviour._order != 0) {
        Leave(_updates, behaviour);
        Leave(_lateUpdates, behaviour);
    }
    behaviour.OnDisable();
}

// Before any entry of the same behaviour that a pass already cleared: one that goes dead and live
// again during a pass is called in it only when the pass had not reached it yet, as before.
void SceneManager::Join(PassList& list, Behaviour& behaviour) {
    auto at = std::lower_bound(list.entries.begin(), list.entries.end(), behaviour._order,
                               [](const PassEntry& e, std::uint64_t order) { return e.order < order; });
    const auto index = static_cast<std::size_t>(at - list.entries.begin());
    list.entries.insert(at, PassEntry{behaviour._order, &behaviour, SharedOf(behaviour)});
    // An insert at or before the cursor pushes the running entry one place up, so the cursor
    // follows it. With cursor 3, an insert at 1 moves the running entry to 4; without the step it
    // would be called again. An insert at 5 leaves the cursor alone and is reached later in the
    // pass.
    if (list.running && index <= list.cursor) ++list.cursor;
}

void SceneManager::Leave(PassList& list, const Behaviour& behaviour) {
    auto at = std::lower_bound(list.entries.begin(), list.entries.end(), behaviour._order,
                               [](const PassEntry& e, std::uint64_t order) { return e.order < order; });
    // Several entries can share an order while a pass runs: cleared ones of the same behaviour may
    // follow its live one. Cleared entries hold null and so do not match. When nothing matches,
    // the call has no effect, which lets RaiseDisable call it for both lists.
    for (; at != list.entries.end() && at->order == behaviour._order; ++at)
        if (at->behaviour == &behaviour) {
            // Erasing during a pass would shift later entries under the cursor and skip one, so
            // the entry is blanked and left for the end of the pass.
            if (list.running) {
                at->behaviour = nullptr;
                at->keep.reset();
                list.cleared = true;
            } else {
                list.entries.erase(at);
            }
            return;
        }
}

void SceneManager::RunPass(PassList& list, void (Behaviour::*call)(), bool Behaviour::*plain) {
    // Checked before the guard below exists, so a refused nested pass does not reset the state of
    // the outer one.
    if (list.running) throw std::logic_error("A frame pass ran inside itself.");
    // Only behaviours that existed when the pass began take part, as in a pass over a list fixed then.
    const std::uint64_t limit = _nextOrder;
    // Runs on a normal end and when a callback throws, so the list does not stay marked as running
    // and blanked entries are swept either way.
    struct Running {
        PassList& list;
        ~Running() {
            list.running = false;
            if (list.cleared) {
                list.cleared = false;
                std::erase_if(list.entries, [](const PassEntry& e) { return e.behaviour == nullptr; });
            }
        }
    } running{list};
    list.running = true;
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        const PassEntry& entry = list.entries[list.cursor];
        // Entries are sorted by order, so the first one at the limit ends the pass. If _nextOrder
        // was 8 at the start, a behaviour created during the pass gets 8 or more and waits for the
        // next pass.
        if (entry.order >= limit) break;
        Behaviour* b = entry.behaviour;
        // A behaviour that went live after this frame's starts has not had Start yet and is passed
        // over until it has.
        if (b == nullptr || !b->_live || !b->_started || b->IsDestroyed()) continue;
        // Keeps the behaviour alive through its own call. `entry` must not be used after the call,
        // which may insert into the list and reallocate it.
        auto keep = entry.keep.lock();
        if (!keep) continue;
        ++_passCalls;
        (b->*call)();
        // The flag is read after the call, since the first call is what reveals a missing
        // callback. Leave only blanks the entry here, as the pass is still running.
        if (b->*plain) Leave(list, *b);
    }
}

void SceneManager::SweepBehaviours() {
    _behavioursGone = false;
    std::erase_if(_behaviours, [](const auto& w) {
        auto b = w.lock();
        return !b || b->IsDestroyed();
    });
}

void SceneManager::RefreshActivation(GameObject& root) {
    const Transform* parent = root.GetTransform().GetParent();
    const bool parentActive = parent == nullptr || parent->GetGameObject()._activeInHierarchy;
    // Each nesting level has its own scratch set, so a callback that activates other objects does
    // not overwrite the lists being walked. The sets sit behind unique_ptr, so growing the vector
    // in a nested call leaves this level's reference valid.
    if (_activationDepth == _activationScratch.size())
        _activationScratch.push_back(std::make_unique<ActivationScratch>());
    ActivationScratch& scratch = *_activationScratch[_activationDepth];
    // Releases the held references and the level even when a callback throws.
    struct Level {
        SceneManager& manager;
        ActivationScratch& scratch;
        ~Level() {
            scratch.Clear();
            --manager._activationDepth;
        }
    } level{*this, scratch};
    ++_activationDepth;

    struct Walker {
        ActivationScratch& scratch;
        void Walk(GameObject& object, bool above) {
            // An object is active when its own switch and everything above it are on. With the
            // parent off, `now` is false whatever _activeSelf says, and the children inherit that.
            const bool now = above && object._activeSelf;
            // Records just the objects whose cached flag changes; a child switched off itself
            // stays inactive when its parent is activated and is not listed.
            if (now != object._activeInHierarchy) (now ? scratch.became : scratch.lost).push_back(SharedOf(object));
            object._activeInHierarchy = now;
            Transform& t = object.GetTransform();
            for (int i = 0; i < t.GetChildCount(); ++i) Walk(t.GetChild(i).GetGameObject(), now);
        }
    } walker{scratch};
    walker.Walk(root, parentActive);
    // Refills one shared list, so the returned reference holds good until the next call at this
    // level.
    const auto behavioursOf = [&scratch](const GameObject& object) -> std::vector<std::shared_ptr<Behaviour>>& {
        scratch.behaviours.clear();
        for (const auto& c : object.GetComponentList())
            if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) scratch.behaviours.push_back(std::move(b));
        return scratch.behaviours;
    };
    for (const auto& object : scratch.lost)
        for (const auto& b : behavioursOf(*object))
            if (b->_live && !b->IsDestroyed()) RaiseDisable(*b);
    for (const auto& object : scratch.became)
        for (const auto& b : behavioursOf(*object)) {
            // Tested per behaviour, because a callback earlier in this walk may have destroyed or
            // deactivated the object again.
            if (b->IsDestroyed() || object->_destroying || !object->_activeInHierarchy) continue;
            // Awake does not depend on _enabled: a disabled behaviour on an active object still
            // gets it, and OnEnable follows when it is enabled.
            if (!b->_awoken) {
                b->_awoken = true;
                b->Awake();
            }
            if (b->_enabled && !b->_live && !b->IsDestroyed() && object->_activeInHierarchy) RaiseEnable(*b);
        }
}

void SceneManager::Destroy(GameObject& object) {
    if (object._destroying) return;
    HierarchyChanges::Note();
    std::vector<std::shared_ptr<GameObject>> subtree;
    CollectSubtree(object, subtree);
    // The whole subtree is marked before the first callback, so Destroy on any of these objects
    // from a callback returns at once.
    for (const auto& o : subtree) o->_destroying = true;
    // OnDisable goes through the entire subtree before the first OnDestroy, so no OnDestroy runs
    // while a behaviour not yet reached is still waiting for its OnDisable.
    for (const auto& o : subtree)
        for (const auto& b : BehavioursOf(*o))
            if (b->_live && !b->IsDestroyed()) RaiseDisable(*b);
    for (const auto& o : subtree)
        for (const auto& b : BehavioursOf(*o))
            if (b->_awoken && !b->IsDestroyed()) {
                // Cleared first, so that destroying this component from its own OnDestroy does not
                // call it again. Behaviours that never awoke get no OnDestroy.
                b->_awoken = false;
                b->OnDestroy();
            }
    auto& siblings = object.GetTransform().Siblings();
    std::erase_if(siblings, [&](const auto& p) { return p.get() == &object; });
    object.GetTransform()._parent = nullptr;
    // Again once the object has left its parent: the callbacks above may have made lookups anew.
    HierarchyChanges::Note();
    _behavioursGone = true;
    // Marked destroyed after the callbacks, which could still use the objects. The references in
    // `subtree` end with this method, so the caller's reference may dangle afterwards.
    for (const auto& o : subtree) {
        o->_destroyed = true;
        o->_activeInHierarchy = false;
        for (const auto& c : o->_components) c->_destroyed = true;
    }
}

GameObject* SceneManager::FindWithTag(const std::string& tag) const {
    GameObject* first = nullptr;
    for (const auto& scene : _scenes)
        for (const auto& root : scene->_roots)
            if (FindTagged(*root, tag, nullptr, first)) return first;
    for (const auto& root : _keepScene->_roots)
        if (FindTagged(*root, tag, nullptr, first)) return first;
    return nullptr;
}

std::vector<GameObject*> SceneManager::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> all;
    // FindTagged fills its `first` argument only when no list is given, so this one stays null.
    GameObject* unused = nullptr;
    for (const auto& scene : _scenes)
        for (const auto& root : scene->_roots) FindTagged(*root, tag, &all, unused);
    for (const auto& root : _keepScene->_roots) FindTagged(*root, tag, &all, unused);
    return all;
}

void SceneManager::Destroy(Component& component) {
    // The object holds its transform as a plain pointer too, which would dangle if the transform
    // were removed alone.
    if (dynamic_cast<Transform*>(&component) != nullptr)
        throw std::invalid_argument("A transform cannot be destroyed without its game object.");
    if (component.IsDestroyed() || component._owner == nullptr) return;
    // The erase below may drop the last other owner, and the component is still in use until then.
    auto keep = SharedOf(component);
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (b->_live) RaiseDisable(*b);
        if (b->_awoken) {
            b->_awoken = false;
            b->OnDestroy();
        }
    }
    // A callback may have finished the job. If OnDisable destroys this component, the nested call
    // runs OnDestroy and removes it, and the outer call stops here.
    if (component.IsDestroyed()) return;
    component._destroyed = true;
    _behavioursGone = true;
    std::erase_if(component._owner->_components, [&](const auto& c) { return c.get() == &component; });
    HierarchyChanges::Note();
}

// The count is fixed at the start, so behaviours registered during the pass are left out, and
// indexing survives a reallocation of the vector. _started is not tested, so a behaviour can get
// these callbacks before its Start.
void SceneManager::ForEachLive(const std::function<void(Behaviour&)>& call) {
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        auto b = _behaviours[i].lock();
        if (b && b->_live && !b->IsDestroyed()) call(*b);
    }
}

void SceneManager::Update() {
    // Only a frame after some behaviour went live unstarted looks for ones to start; one that goes live
    // during these starts is due again next frame.
    if (_startsDue) {
        // Lowered before the loop, so a behaviour enabled by one of these Starts can raise it
        // again for the next frame.
        _startsDue = false;
        const size_t count = _behaviours.size();
        for (size_t i = 0; i < count; ++i) {
            auto b = _behaviours[i].lock();
            if (!b || b->IsDestroyed())
                _behavioursGone = true;
            else if (b->_live && !b->_started) {
                // Set before the call, so a Start that throws is not repeated.
                b->_started = true;
                b->Start();
            }
        }
    }
    // Runs after the starts, so a behaviour gets its first Update in the same frame as its Start.
    RunPass(_updates, &Behaviour::Update, &Behaviour::_plainUpdate);
    // Only a frame after something was destroyed pays for the sweep of the weak handles.
    if (_behavioursGone) SweepBehaviours();
}

// Starts nothing: a behaviour enabled during Update without having started is skipped here until
// the next Update has started it.
void SceneManager::LateUpdate() { RunPass(_lateUpdates, &Behaviour::LateUpdate, &Behaviour::_plainLateUpdate); }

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
