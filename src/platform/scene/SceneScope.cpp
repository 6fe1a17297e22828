#include "platform/scene/SceneScope.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/Scene.hpp"

namespace Platform {

namespace {
Di::Scope* g_projectScope = nullptr;
}

SceneScope::~SceneScope() = default;

void SceneScope::SetProjectScope(Di::Scope* scope) { g_projectScope = scope; }

Di::Scope* SceneScope::ProjectScope() { return g_projectScope; }

SceneScope* SceneScope::FindIn(const Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
        if (auto* scope = root->GetComponent<SceneScope>()) return scope;
    return nullptr;
}

void SceneScope::ReadFields(SceneScope& scope, const Json& fields, DocumentContext& ctx) {
    std::string id = Fields::ReferenceId(fields, "parent", Fields::Need::Optional, ctx);
    if (id.empty()) return;
    ctx.Defer([&scope, id = std::move(id), &ctx] {
        SceneScope& other = Fields::ReferencedComponent<SceneScope>(ctx, "parent", id);
        if (&other == &scope) ctx.Fail("the scope '" + scope.GetName() + "' names itself as its parent");
        scope.SetParent(&other);
    });
}

Di::Scope* SceneScope::ParentScope() {
    if (SceneScope* parent = _parent.Get()) {
        if (Di::Scope* scope = parent->Build()) return scope;
        throw std::logic_error("The parent scope of '" + GetName() + "' has ended");
    }
    // Nearest enclosing scope object, starting above this object.
    for (Transform* t = GetGameObject().GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        if (auto* enclosing = t->GetGameObject().GetComponent<SceneScope>())
            if (Di::Scope* scope = enclosing->Build()) return scope;
    return g_projectScope;
}

Di::Scope* SceneScope::Build() {
    if (_scope || _ended) return _scope.get();
    // A parent chain that comes back here would recurse without end.
    if (_building) throw std::logic_error("The scope of '" + GetName() + "' is its own ancestor");
    _building = true;
    try {
        Di::Scope* parent = ParentScope();
        Di::ContainerBuilder builder;
        Configure(builder);
        _scope = builder.Build(parent, _loop);
    } catch (...) {
        _building = false;
        throw;
    }
    _building = false;
    return _scope.get();
}

void SceneScope::Awake() { Build(); }

void SceneScope::OnDestroy() {
    _ended = true;
    if (!_scope) return;
    _scope->Dispose();
    // The object may be destroyed by one of the scope's own entry points, inside the scope's tick:
    // the disposed scope object is freed at the next frame instead of under its running tick.
    if (PlayerLoop* loop = PlayerLoop::Current())
        loop->MainThread().Post([ended = std::shared_ptr<Di::Scope>(std::move(_scope))] {});
    _scope.reset();
}

}  // namespace Platform
