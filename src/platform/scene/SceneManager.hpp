// The scene graph: loaded scenes, the objects in them, and the behaviour lifecycle driven by the loop.
//
// Lifecycle order (all synchronous, main thread only):
// - AddComponent on an object active in the hierarchy: Awake, then OnEnable when enabled. On an inactive
//   object both wait until the object first becomes active in the hierarchy.
// - Activation (SetActive(true), SetEnabled(true), or reparenting under an active parent): the objects
//   that become active are walked parent before children, children in sibling order, components in
//   insertion order; each behaviour gets Awake (first time only) then OnEnable. All cached
//   active-in-hierarchy flags are updated before the first callback runs.
// - Deactivation: the same walk; each enabled behaviour gets OnDisable.
// - Update(): first Start for every enabled behaviour that has not started (once per behaviour), then
//   Update, both in behaviour creation order. Behaviours added during the pass start on the next pass.
//   LateUpdate() likewise, without starts. Focus, pause, quit, GUI and gizmo passes go to every active
//   and enabled behaviour in creation order.
// - Destroy(object): at once. The subtree is walked as above: OnDisable for the enabled behaviours, then
//   OnDestroy for every awoken behaviour; then the subtree leaves the graph and its handles read absent.
//   Destroying an object again, or from its own callbacks, does nothing.
// A throwing callback propagates to the caller of the pass; the pass does not continue.
// Costs: Update and LateUpdate visit only the live behaviours that do something in them (each joins
// its pass's list, kept in creation order, when it goes live, and leaves it when it goes dead or its
// first call shows it has no such callback); the other passes walk a vector of weak handles. No
// allocation per callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"

namespace Platform {

class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The process-wide graph the game runs on.
    static SceneManager& Current();
    // Destroys every object (with callbacks) and scene, and starts again with one empty "Untitled" scene.
    void Reset();

    // Scenes -------------------------------------------------------------------------------------------
    std::shared_ptr<Scene> CreateScene(const std::string& name, const std::string& path = "");
    // Destroys the scene's objects at once (callbacks as for Destroy) and removes it. The active scene
    // moves to the first remaining scene. Listeners of OnSceneUnloaded run afterwards.
    void UnloadScene(Scene& scene);
    std::shared_ptr<Scene> GetActiveScene() const;
    void SetActiveScene(Scene& scene);
    // Loaded scenes in load order; the keep-across-scenes scene is not among them.
    int GetSceneCount() const { return static_cast<int>(_scenes.size()); }
    std::shared_ptr<Scene> GetSceneAt(int index) const;
    std::shared_ptr<Scene> GetSceneByName(const std::string& name) const;
    std::shared_ptr<Scene> GetSceneByHandle(int handle) const;
    // Called after a scene was unloaded; returns a token for Unsubscribe. Listeners run in order.
    int SubscribeSceneUnloaded(std::function<void(Scene&)> listener);
    void UnsubscribeSceneUnloaded(int token);

    // Objects ------------------------------------------------------------------------------------------
    // A new object: child of `parent` (last child), or a root of the active scene.
    GameObject& CreateGameObject(const std::string& name, Transform* parent = nullptr);
    // Moves a root object (the root of the given object) into the scene that survives scene unloads.
    void DontDestroyOnLoad(GameObject& object);
    Scene& GetKeepScene() const { return *_keepScene; }
    // Moves a root object to another scene; a child object is first made a root.
    void MoveGameObjectToScene(GameObject& object, Scene& scene);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // The first object active in the hierarchy with `tag`: loaded scenes in load order, then the
    // keep-across-scenes scene, each depth first in sibling order; nullptr when none. Walks every object
    // (O(objects)): look up once and keep a Weak handle, not once a frame.
    GameObject* FindWithTag(const std::string& tag) const;
    // Every object active in the hierarchy with `tag`, in the same order; a new vector.
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;

    // Frame passes -------------------------------------------------------------------------------------
    void Update();
    void LateUpdate();
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void RunGuiPass();
    void RunGizmoPass();
    // Behaviours the Update and LateUpdate passes have called so far: the work the passes did.
    std::uint64_t PassCalls() const { return _passCalls; }

    // Drives this graph from `loop`: Update in the Update phase, LateUpdate in the LateUpdate phase
    // (added now, so before callbacks added later to that phase, e.g. the camera rig's listeners), and
    // focus, pause and quit from the loop's application events. Undone by UnbindFromLoop or destruction.
    void BindToLoop(PlayerLoop& loop);
    void UnbindFromLoop();

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    void Register(const std::shared_ptr<Behaviour>& behaviour);
    void OnAttached(GameObject& object, Behaviour& behaviour);
    // Recomputes active-in-hierarchy below `root` and raises the callbacks of what changed.
    void RefreshActivation(GameObject& root);
    void RaiseEnable(Behaviour& behaviour);
    void RaiseDisable(Behaviour& behaviour);
    void SetSceneRecursive(GameObject& object, Scene& scene);
    void ForEachLive(const std::function<void(Behaviour&)>& call);

    // The live behaviours one of the Update passes calls, in creation order; an entry whose behaviour
    // left is cleared during a pass and swept after it.
    struct PassEntry {
        std::uint64_t order;
        Behaviour* behaviour;
        std::weak_ptr<Behaviour> keep;
    };
    struct PassList {
        std::vector<PassEntry> entries;
        std::size_t cursor = 0;  // the entry being called while running
        bool running = false;
        bool cleared = false;
    };
    static void Join(PassList& list, Behaviour& behaviour);
    static void Leave(PassList& list, const Behaviour& behaviour);
    void RunPass(PassList& list, void (Behaviour::*call)(), bool Behaviour::*plain);
    void SweepBehaviours();

    std::vector<std::shared_ptr<Scene>> _scenes;
    std::shared_ptr<Scene> _keepScene;
    std::weak_ptr<Scene> _active;
    std::vector<std::weak_ptr<Behaviour>> _behaviours;
    bool _startsDue = false;  // some behaviour went live and has not started
    PassList _updates, _lateUpdates;
    std::uint64_t _nextOrder = 1;
    std::uint64_t _passCalls = 0;
    bool _behavioursGone = false;  // something was destroyed since _behaviours was last swept
    std::vector<std::pair<int, std::function<void(Scene&)>>> _unloadListeners;
    Subscription _update, _lateUpdate, _events;
    // Reused lists of RefreshActivation, one set per nesting level (callbacks may activate objects),
    // so warm activation changes allocate nothing.
    struct ActivationScratch;
    std::vector<std::unique_ptr<ActivationScratch>> _activationScratch;
    std::size_t _activationDepth = 0;
    int _nextHandle = 1;
    int _nextToken = 1;
};

}  // namespace Platform
