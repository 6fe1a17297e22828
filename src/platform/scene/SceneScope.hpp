// A composition scope carried by a scene object: the engine side of an installer placed in a scene.
//
// A subclass gives the configure step (Configure) and keeps its authored references as fields. The
// scope is built in Awake, so when the object's scene loads and activates it (or when the object is
// first activated), and it is disposed in OnDestroy, so with the object or its scene. Its parent is:
//   1. the scope object named by SetParent (authored as the "parent" reference, see ReadFields), built
//      first if its own Awake has not run yet;
//   2. else the nearest scope object up the object's parents;
//   3. else the project scope (SetProjectScope), the root every scene scope stands on; none: no parent.
// Disposing a scope disposes its child scopes first (Di::Scope), so destroying an enclosing object ends
// the scopes below it before its own. A scope that is disposed is never rebuilt; its Di::Scope object is
// freed at the next frame of the current loop (at once without one). The entry points tick
// on the given EntryPointLoop (the default one unless SetLoop was called before Awake).
// A failing Configure or build propagates out of Awake (as any failing Awake) and leaves no scope.
// Main thread only.
#pragma once

#include <memory>

#include "platform/di/Scope.hpp"
#include "platform/scene/ComponentRegistry.hpp"

namespace Platform {

class SceneScope : public Behaviour {
public:
    ~SceneScope() override;
    std::string TypeName() const override { return "SceneScope"; }

    // The built scope; nullptr before Awake and after OnDestroy.
    Di::Scope* GetScope() const { return _scope.get(); }
    // Builds now if not yet built (Awake calls it); returns the scope (nullptr once disposed).
    Di::Scope* Build();

    // Before Awake: the scope object this one is a child of.
    void SetParent(SceneScope* parent) { _parent = Weak<SceneScope>::From(parent); }
    void SetLoop(Di::EntryPointLoop* loop) { _loop = loop; }

    // The scope scene scopes stand on when no scope object encloses them (the project scope); not
    // owned. Tests and the program reset it with nullptr.
    static void SetProjectScope(Di::Scope* scope);
    static Di::Scope* ProjectScope();
    // The first scope object on a root object of `scene` (its scene-wide scope), or nullptr.
    static SceneScope* FindIn(const Scene& scene);

    // Reads the shared authored fields ("parent": the id of an object carrying a SceneScope) for the
    // subclasses' registry readers.
    static void ReadFields(SceneScope& scope, const Json& fields, DocumentContext& ctx);

    void Awake() override;
    void OnDestroy() override;

protected:
    // The configure step: this scope's registrations.
    virtual void Configure(Di::ContainerBuilder& builder) = 0;

private:
    Di::Scope* ParentScope();

    Weak<SceneScope> _parent;
    Di::EntryPointLoop* _loop = nullptr;
    std::unique_ptr<Di::Scope> _scope;
    bool _building = false;
    bool _ended = false;
};

}  // namespace Platform
