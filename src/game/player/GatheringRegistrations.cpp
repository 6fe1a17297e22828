/*
 * Tells the container how to build the gathering features and how scene documents fill the compass
 * arrow. Each factory takes its dependencies from the resolver when it is called, not at
 * registration, so the calls here need none of them to exist yet. Resolve is used for what a
 * feature requires and Owner().TryResolve for what it can do without. Features join the game loop
 * through IGameExecuteFeature, while helpers are registered only as themselves for others to
 * resolve.
 */
#include "game/player/GatheringRegistrations.hpp"

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/player/CharacterPresentation.hpp"
#include "game/player/CompassFeature.hpp"
#include "game/player/Mining.hpp"
#include "game/player/PickUpMoveFeature.hpp"
#include "game/player/ResourceDisposalPointFeature.hpp"
#include "game/player/ResourceStageDocuments.hpp"
#include "game/player/StaticResourceFeatures.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/ResourceParticles.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"

namespace Ecs::Game {

namespace {

using Platform::DocumentContext;
using Platform::Json;
using Platform::Di::Keeping;
using Platform::Di::Resolver;
namespace F = Platform::Fields;

}  // namespace

// AsSelfAnd lets other code ask for this feature by its own type as well as through the loop's
// interface.
void RegisterPickUpMovement(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<PickUpMoveFeature>([](Resolver& r) {
            // Loot labels are the HUD's; without one the pickups arrive unannounced.
            std::shared_ptr<ILootDrawer> loot = r.Owner().TryResolve<ILootDrawer>();
            // The substitute's Draw does nothing, so the feature receives a drawer in either case.
            // The currency analytics has no such substitute and is passed on as TryResolve returns
            // it.
            if (!loot) loot = std::make_shared<NoLootLabels>();
            return std::make_shared<PickUpMoveFeature>(
                r.Resolve<GameConstants>(), r.Resolve<IGameDatabase>(), r.Resolve<Tolvar::ITime>(),
                r.Resolve<IPrefabPool>(), r.Resolve<Tolvar::Hoardwell::IStackManipulator>(),
                r.Resolve<PlayerCharacteristics>(),
                r.Owner().TryResolve<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics>(), std::move(loot));
        })
        .AsSelfAnd<IGameExecuteFeature>();
}

// The callable is moved into the factory, which therefore owns it and does not depend on the
// caller's copy.
void RegisterDisposalPoints(Platform::Di::ContainerBuilder& scope, SaveRequestOf save) {
    scope
        .Register<ResourceDisposalPointFeature>([save = std::move(save)](Resolver& r) {
            // Calling an empty std::function throws std::bad_function_call, so save is tested
            // first. Without one the feature is built with an empty save request; otherwise save
            // runs once per construction, with the resolver in use, and its result is what the
            // feature keeps.
            return std::make_shared<ResourceDisposalPointFeature>(
                r.Resolve<Tolvar::Hoardwell::IStackManipulator>(), r.Resolve<Tolvar::Statistics::IStatistics>(),
                save ? save(r) : std::function<void(bool)>(), r.Resolve<Tolvar::ITime>());
        })
        .AsSelfAnd<IGameExecuteFeature>();
}

// The mining feature's factory resolves the helper registered here, so both registrations belong
// together. The helper has no part in the loop and is registered only as itself.
void RegisterMining(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<MiningHelper>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            auto helper = std::make_shared<MiningHelper>(r.Resolve<GameConstants>(), game->World,
                                                         r.Resolve<Tolvar::ITime>(), r.Resolve<IGameDatabase>());
            // The world given to the helper is a member of the game context, so the context goes
            // into Keeping together with the helper.
            return Keeping(helper, game);
        })
        .AsSelf();
    scope
        .Register<MineResourceFeature>([](Resolver& r) {
            // The particles context comes from its static Instance, not from the resolver, and is
            // read when this factory runs. Weak does not own it, so the feature does not extend
            // its life.
            return std::make_shared<MineResourceFeature>(
                r.Resolve<IGameDatabase>(), Platform::Weak<ParticlesContext>::From(ParticlesContext::Instance()),
                r.Resolve<Tolvar::ITime>(), r.Resolve<MiningHelper>(),
                r.Owner().TryResolve<Ecs::Sounds::SoundContext>(),
                r.Owner().TryResolve<Analytics::ILocationAnalytics>());
        })
        .AsSelfAnd<IGameExecuteFeature>();
}

// As without the own type means that the feature is registered for the loop only; code that needs
// to resolve it by its class would need AsSelfAnd instead.
void RegisterCatchableVisibility(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<VisibilityForCatchableEntityFeature>([](Resolver& r) {
            return std::make_shared<VisibilityForCatchableEntityFeature>(r.Resolve<Tolvar::Cameras::CameraGeometry>(),
                                                                         r.Resolve<Tolvar::ITime>());
        })
        .As<IGameExecuteFeature>();
}

void RegisterStaticResourceCache(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<RefreshStaticResourcesCacheFeature>([](Resolver& r) {
            return std::make_shared<RefreshStaticResourcesCacheFeature>(r.Resolve<PlayerCharacteristics>(),
                                                                        r.Resolve<Tolvar::ITime>());
        })
        .As<IGameExecuteFeature>();
}

// Both interfaces sit on one registration. Two registrations with this factory would build
// separate objects, and the one listening to the world would not share its state with the one
// being executed.
void RegisterStaticResourceHealth(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<SetHealthForStaticResourcesFeature>([](Resolver& r) {
            return std::make_shared<SetHealthForStaticResourcesFeature>(r.Resolve<IGameDatabase>());
        })
        .As<IGameExecuteFeature, IContextSubscribeFeature<GameContext>>();
}

void RegisterCompass(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<CompassFeature>([](Resolver& r) {
            // The database is required, but the icons may be missing, and the compass feature
            // accepts null for them.
            return std::make_shared<CompassFeature>(r.Resolve<IGameDatabase>(), r.Owner().TryResolve<IIconsDatabase>());
        })
        .AsSelfAnd<IGameExecuteFeature>();
}

void RegisterStepSounds(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<PlayerStepSoundFeature>([](Resolver& r) {
            return std::make_shared<PlayerStepSoundFeature>(r.Owner().TryResolve<Ecs::Sounds::SoundContext>(),
                                                            r.Resolve<GameConstants>());
        })
        .As<IGameExecuteFeature>();
    // The animation is not registered as an execute feature, so the loop does not pick it up from
    // here; whatever uses it has to resolve it by its own type.
    scope
        .Register<CharacterAnimation>([](Resolver& r) {
            return std::make_shared<CharacterAnimation>(r.Resolve<GameConstants>(), r.Resolve<PlayerCharacteristics>(),
                                                        r.Resolve<IGameDatabase>());
        })
        .AsSelf();
}

void RegisterGatheringComponents(Platform::ComponentRegistry& registry) {
    RegisterResourceStageComponents(registry);
    // The registered name equals what CompassArrowBehaviour::TypeName returns; keep the two the
    // same when renaming.
    registry.Register<CompassArrowBehaviour>(
        "CompassArrowBehaviour", [](CompassArrowBehaviour& b, const Json& f, DocumentContext& ctx) {
            // The field's present value is passed as the fallback, so a document without these
            // entries keeps the defaults of the class, 1.5 for the offset and 4 for the minimum
            // distance. The icons database is not read from the document: _icons stays null until
            // code sets it.
            b._offset = F::GetFloat(f, "offset", b._offset, ctx);
            b._minimumDistance = F::GetFloat(f, "minimumDistance", b._minimumDistance, ctx);
            F::ReadReference(f, "arrow", b._arrow, ctx);
            F::ReadReference(f, "icon", b._icon, ctx);
            F::ReadReference(f, "text", b._text, ctx);
            F::ReadTransform(f, "arrowTransform", b._arrowTransform, ctx);
        });
}

}  // namespace Ecs::Game
