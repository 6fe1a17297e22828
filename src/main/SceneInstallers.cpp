#include "main/SceneInstallers.hpp"

#include "combat/CombatInstaller.hpp"
#include "main/DeveloperScenes.hpp"
#include "main/Installers.hpp"

namespace Tolvar::Composition {

void SplashSceneScope::Configure(Platform::Di::ContainerBuilder& builder) { SplashInstaller::Configure(builder); }

void GameSceneScope::Configure(Platform::Di::ContainerBuilder& builder) {
    Platform::Di::Scope* project = ProjectScope();
    // The scene data the project scope keeps for each game scope (GameSceneData).
    auto data = project ? project->TryResolve<GameSceneData>() : nullptr;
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
