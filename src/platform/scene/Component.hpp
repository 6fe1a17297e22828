// Components and behaviours: the parts a game object is made of.
//
// A `Component` belongs to exactly one game object for its whole life. A `Behaviour` adds an enabled flag
// and the lifecycle callbacks driven by the scene manager; the order guarantees are documented on
// `SceneManager`. Callbacks may create, reparent, activate or destroy objects, including their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Object.hpp"

namespace Platform {

// Counts changes of the hierarchy's shape: a component added or destroyed, an object made, destroyed,
// moved to another parent or another place among its siblings. A cached result of a walk over the
// hierarchy (a parent's component, a list of children's components) holds while the count is the
// one it was made at. Main thread only, as the scene graph is.
class HierarchyChanges {
public:
    static std::uint64_t Count() { return _count; }
    static void Note() { ++_count; }

private:
    inline static std::uint64_t _count = 1;
};

// A component found by a lookup and kept while the hierarchy keeps its shape, for paths that ask for it
// every frame: `Get` looks again only after the count above changed (the kept one may be gone, or
// another one may have come), else it reads the kept handle.
template <class T>
class KeptComponent {
public:
    template <class Find>
    T* Get(Find&& find) {
        if (_at != HierarchyChanges::Count()) {
            _kept = Weak<T>::From(find());
            _at = HierarchyChanges::Count();
        }
        return _kept.Get();
    }
    // The next Get looks again (what the lookup starts from changed).
    void Forget() { _at = 0; }

private:
    Weak<T> _kept;
    std::uint64_t _at = 0;
};

class GameObject;
class Transform;
class SceneManager;

// What the renderers' walks of the hierarchy do with a component, fixed by the component's type when
// it is made: the walks read it instead of testing every component's type every frame. The interface's
// roles: its rectangle, canvas, group and scroll rect, the graphics by kind, and a vertex colour
// modifier (a component that is both a graphic and a modifier would keep only one of them).
enum class DrawRole : std::uint8_t {
    None,
    Mesh,
    Particles,
    Light,
    UiRect,
    UiCanvas,
    UiCanvasGroup,
    UiScrollRect,
    UiGraphic,
    UiImage,
    UiRawImage,
    UiLabel,
    UiVertexColors,
};

class Component : public Object {
public:
    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
    const std::string& GetName() const override;
    std::string TypeName() const override { return "Component"; }
    bool IsDestroyed() const override { return _destroyed; }

    template <class T>
    T* GetComponent() const;

    DrawRole GetDrawRole() const { return _drawRole; }

    // After a clone: references into the cloned tree are moved to the copies. `map` gives the copy of an
    // original object or component of that tree (nullptr for objects outside it, which stay as they are).
    using CloneMap = std::function<Object*(const Object*)>;
    virtual void RemapClonedReferences(const CloneMap& /*map*/) {}

protected:
    Component() = default;
    // A copy belongs to no object until it is attached.
    Component(const Component& other) : Object(other), _drawRole(other._drawRole) {}
    void SetDrawRole(DrawRole role) { _drawRole = role; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Behaviour;
    GameObject* _owner = nullptr;
    bool _destroyed = false;
    DrawRole _drawRole = DrawRole::None;
};

class Behaviour : public Component {
public:
    std::string TypeName() const override { return "Behaviour"; }

    bool IsEnabled() const { return _enabled; }
    // Raises `OnEnable`/`OnDisable` at once when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The plain forms note that this behaviour has nothing to do in that pass, which then stops
    // visiting it: the passes cost what the behaviours that update need, not one call per live object.
    virtual void Update() { _plainUpdate = true; }
    virtual void LateUpdate() { _plainLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnGui() {}
    virtual void OnDrawGizmos() {}
    // The object's UI rectangle changed size (raised by the UI layer while active and enabled).
    virtual void OnRectTransformDimensionsChange() {}

protected:
    Behaviour() = default;
    // False for a behaviour that only holds what others read (a mesh to draw, a light): it gets its
    // enable, disable and destroy calls but no place in the per-frame passes (start, updates, focus,
    // pause, quit, GUI, gizmos), which would visit every part of every figure each frame for nothing.
    virtual bool TakesFramePasses() const { return true; }
    // Copies the enabled flag; the copy has run no callbacks.
    Behaviour(const Behaviour& other) : Component(other), _enabled(other._enabled) {}

private:
    friend class GameObject;
    friend class SceneManager;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // between OnEnable and OnDisable
    bool _started = false;
    bool _plainUpdate = false;
    bool _plainLateUpdate = false;
    std::uint64_t _order = 0;  // creation order among the behaviours that take the frame passes
};

}  // namespace Platform
