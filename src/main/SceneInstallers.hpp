#pragma once
// The splash and game scopes as the scene objects that carry them: "SplashInstaller" in the first
// scene and "GameSceneInstaller" in the game scene. Each builds its scope when its scene loads (child
// of the project scope) and disposes it with its scene.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Subscription.hpp"
#include "platform/scene/SceneScope.hpp"

namespace Tolvar::Composition {

enum class SceneScopeKind { Splash, Game, Developer };

// The scene scopes that live now, each added by its scope object as it is built and taken out by the
// token it holds as it ends: the run asks for the game scope every frame, and finding it among the
// scenes' objects would look components up by type each time. Entry ids are never reused, so a cache
// of what was resolved from an entry knows a new scope from an old one. Main thread only.
class LiveSceneScopes {
public:
    struct Entry {
        std::uint64_t Id = 0;
        SceneScopeKind Kind = SceneScopeKind::Game;
        Platform::Di::Scope* Scope = nullptr;
    };

    Platform::Subscription Add(SceneScopeKind kind, Platform::Di::Scope& scope);
    // The earliest added of that kind that still lives, or nullptr.
    const Entry* First(SceneScopeKind kind) const;

private:
    static void Remove(void* self, std::uint64_t id) noexcept;

    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    Platform::SubscriptionSource _source{this, &LiveSceneScopes::Remove};
};

// A scene scope that adds itself to the project scope's LiveSceneScopes while it lives.
class WatchedSceneScope : public Platform::SceneScope {
public:
    void Awake() override;
    void OnDestroy() override;

protected:
    explicit WatchedSceneScope(SceneScopeKind kind) : _kind(kind) {}

private:
    SceneScopeKind _kind;
    Platform::Subscription _live;
};

class SplashSceneScope : public WatchedSceneScope {
public:
    SplashSceneScope() : WatchedSceneScope(SceneScopeKind::Splash) {}
    std::string TypeName() const override { return "SplashInstaller"; }

protected:
    void Configure(Platform::Di::ContainerBuilder& builder) override;
};

class GameSceneScope : public WatchedSceneScope {
public:
    GameSceneScope() : WatchedSceneScope(SceneScopeKind::Game) {}
    std::string TypeName() const override { return "GameSceneInstaller"; }

protected:
    void Configure(Platform::Di::ContainerBuilder& builder) override;
};

// Registers both for scene documents; `inert` registers stand-ins that build nothing (data checks).
void RegisterSceneInstallers(Platform::ComponentRegistry& registry, bool inert = false);

}  // namespace Tolvar::Composition
