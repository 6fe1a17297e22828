/*
 * Wires the combat scope and makes its scene component known to documents. The member Configure
 * chooses a database and passes it to the static one, which registers the context, the tick
 * system, the features that tick runs, and the damage dealer with its filter. Factories resolve
 * what they need when they run, so one may use a service registered further down, as the request
 * effects do with the dealer.
 */
#include "combat/CombatInstaller.hpp"

#include "combat/CombatContext.hpp"
#include "combat/CombatSystems.hpp"
#include "combat/DamagePowers.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "platform/scene/ComponentRegistry.hpp"

namespace Ecs::Combat {

using Platform::Di::Keeping;
using Platform::Di::Resolver;

// A null database is replaced by a default-made one, so the scope can be built without a document
// and its services still resolve.
void CombatInstaller::Configure(Platform::Di::ContainerBuilder& builder, std::shared_ptr<CombatDatabase> database) {
    if (!database) database = std::make_shared<CombatDatabase>();
    builder.RegisterInstance(database).AsSelfAnd<ICombatDatabase>();
    // The statements' access to the game scope's services, before anything can run them.
    builder.RegisterEntryPoint<CombatDependencies>([](Resolver& r) {
        return std::make_shared<CombatDependencies>(r.Resolve<Game::PlayerCharacteristics>(),
                                                    r.Resolve<Game::IGameDatabase>(), r.Resolve<Tolvar::ITime>());
    });
    builder
        .RegisterEntryPoint<CombatContext>([](Resolver& r) {
            return std::make_shared<CombatContext>(r.ResolveAll<CombatContext::Listener>(),
                                                   *r.Resolve<CombatDatabase>());
        })
        .AsSelf();
    builder.Register<OnCompleteCombatSystem>().AsSelfAnd<ICombatExecuteFeature, CombatContext::Listener>();
    builder
        .Register<ProjectileEffectTypeFactoryCombatSystem>([](Resolver& r) {
            return std::make_shared<ProjectileEffectTypeFactoryCombatSystem>(r.Resolve<CombatDamageDealer>());
        })
        .AsSelfAnd<ICombatExecuteFeature, CombatContext::Listener>();
    builder
        .RegisterEntryPoint<CombatExecuteSystem>([](Resolver& r) {
            // The tick system works on the context's World, so the context is passed to Keeping
            // along with it. The timings are optional: TryResolve may give null, which Tick
            // handles.
            auto context = r.Resolve<CombatContext>();
            return Keeping(std::make_shared<CombatExecuteSystem>(r.ResolveAll<ICombatExecuteFeature>(), context->World,
                                                                 r.Owner().TryResolve<Game::FeatureTimings>()),
                           context);
        })
        .AsSelf();
    builder
        .Register<PrefabFactoryCombatSystem>(
            [](Resolver& r) { return std::make_shared<PrefabFactoryCombatSystem>(r.Resolve<Game::IPrefabPool>()); })
        .AsSelfAnd<ICombatExecuteFeature, CombatContext::Listener>();
    builder.Register<ExecuteRefresheableCombatSystem>().AsSelfAnd<ICombatExecuteFeature>();
    // Has no part in the tick; it joins as a listener, to prepare the combat world.
    builder.Register<PrewarmCombatContext>().AsSelfAnd<CombatContext::Listener>();
    builder
        .Register<CombatDamageDealer>([](Resolver& r) {
            return std::make_shared<CombatDamageDealer>(r.ResolveAll<IAreaDamageFilter>(),
                                                        r.Resolve<Game::IDamageFactory>());
        })
        .AsSelf();
    builder.Register<TargetAreaDamageFilter>().AsSelfAnd<IAreaDamageFilter>();
    // Stands last among the features, so what earlier ones mark Destroyed in a pass is removed at
    // the end of that pass.
    builder
        .Register<CleanupCombatSystem>([](Resolver& r) {
            return std::make_shared<CleanupCombatSystem>(r.Resolve<Game::IInstancePoolContainer>());
        })
        .AsSelfAnd<ICombatExecuteFeature>();
}

void CombatInstaller::Configure(Platform::Di::ContainerBuilder& builder) {
    // The installer's own database comes first, then the project scope's. With neither, a null
    // goes on and the static Configure fills in.
    std::shared_ptr<CombatDatabase> database = _combatDatabase;
    if (!database)
        if (Platform::Di::Scope* project = ProjectScope()) database = project->TryResolve<CombatDatabase>();
    Configure(builder, std::move(database));
}

namespace {
class InertCombatInstaller : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "InertCombatInstaller"; }
};
}  // namespace

// Both branches use the name "CombatInstaller", so a scene document that holds the component is
// understood either way; the inert one sets up no scope.
void RegisterCombatInstaller(Platform::ComponentRegistry& registry, bool inert) {
    if (inert) {
        registry.Register<InertCombatInstaller>("CombatInstaller");
        return;
    }
    registry.Register<CombatInstaller>("CombatInstaller",
                                       [](CombatInstaller& s, const Platform::Json& f, Platform::DocumentContext& ctx) {
                                           Platform::SceneScope::ReadFields(s, f, ctx);
                                       });
}

}  // namespace Ecs::Combat
