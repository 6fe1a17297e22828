/*
 * Ties the life of scene scopes to a list that can be searched by kind, and registers the scope
 * components under the names scene documents use. A watched scope adds itself to the list in Awake
 * and holds the token that takes it out in OnDestroy. The list stores plain pointers, so each
 * entry has to go before its scope does.
 */
#include "main/SceneInstallers.hpp"

#include "combat/CombatInstaller.hpp"
#include "main/DeveloperScenes.hpp"
#include "main/Installers.hpp"

namespace Tolvar::Composition {

Platform::Subscription LiveSceneScopes::Add(SceneScopeKind kind, Platform::Di::Scope& scope) {
    const std::uint64_t id = _nextId++;
    _entries.push_back({id, kind, &scope});
    return _source.Make(id);
}

// Entries are appended and erasing keeps their order, so the first match is the oldest. The result
// points into the vector: an Add or a removal can invalidate it, so don't keep it across either.
const LiveSceneScopes::Entry* LiveSceneScopes::First(SceneScopeKind kind) const {
    for (const Entry& entry : _entries)
        if (entry.Kind == kind) return &entry;
    return nullptr;
}

// Matching by id rather than by scope or kind takes out just the token's own entry, even with two
// scopes of one kind alive.
void LiveSceneScopes::Remove(void* self, std::uint64_t id) noexcept {
    std::erase_if(static_cast<LiveSceneScopes*>(self)->_entries, [id](const Entry& e) { return e.Id == id; });
}

void WatchedSceneScope::Awake() {
    // The base class has to run first, because the scope is asked for right after it.
    SceneScope::Awake();
    Platform::Di::Scope* project = ProjectScope();
    Platform::Di::Scope* own = GetScope();
    if (project == nullptr || own == nullptr) return;
    // Without a registered list the scope still runs; it just cannot be found through First.
    if (auto live = project->TryResolve<LiveSceneScopes>()) _live = live->Add(_kind, *own);
}

void WatchedSceneScope::OnDestroy() {
    // Leaves the list before the base class tears down, so First cannot hand out a scope that is
    // ending.
    _live.Reset();
    SceneScope::OnDestroy();
}

void SplashSceneScope::Configure(Platform::Di::ContainerBuilder& builder) { SplashInstaller::Configure(builder); }

void GameSceneScope::Configure(Platform::Di::ContainerBuilder& builder) {
    Platform::Di::Scope* project = ProjectScope();
    // The scene data the project scope keeps for each game scope (GameSceneData).
    auto data = project ? project->TryResolve<GameSceneData>() : nullptr;
    // The installer gets null when there is no project scope or it has no scene data.
    GameSceneInstaller::Configure(builder, data.get());
}

namespace {
class InertScope : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "InertScope"; }
};
}  // namespace

void RegisterSceneInstallers(Platform::ComponentRegistry& registry, bool inert) {
    if (inert) {
        // The names are those of the real scopes, so documents that name them still resolve in an
        // inert run.
        registry.Register<InertScope>("SplashInstaller");
        registry.Register<InertScope>("GameSceneInstaller");
        registry.Register<InertScope>("DeveloperSceneInstaller");
        Ecs::Combat::RegisterCombatInstaller(registry, true);
        return;
    }
    Ecs::Combat::RegisterCombatInstaller(registry);
    registry.Register<SplashSceneScope>(
        "SplashInstaller", [](SplashSceneScope& s, const Platform::Json& f, Platform::DocumentContext& ctx) {
            Platform::SceneScope::ReadFields(s, f, ctx);
        });
    registry.Register<DeveloperSceneScope>(
        "DeveloperSceneInstaller", [](DeveloperSceneScope& s, const Platform::Json& f, Platform::DocumentContext& ctx) {
            Platform::SceneScope::ReadFields(s, f, ctx);
        });
    registry.Register<GameSceneScope>("GameSceneInstaller",
                                      [](GameSceneScope& s, const Platform::Json& f, Platform::DocumentContext& ctx) {
                                          Platform::SceneScope::ReadFields(s, f, ctx);
                                      });
}

}  // namespace Tolvar::Composition
