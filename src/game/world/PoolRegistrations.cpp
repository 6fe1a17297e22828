/*
 * Wires the prefab pools, prewarming, instance factory and effect services into a dependency
 * container, and tells the component registry how to fill effect components from JSON. The
 * functions that take a ContainerBuilder hand it factories, which fetch their dependencies through
 * the Resolver and depend on one another by interface. Constructors there receive dereferenced
 * pointers, which own nothing, so the factories pass the shared pointers to Keeping along with the
 * new object. RegisterWorldEffectComponents is separate: its readers receive an existing component
 * and overwrite its fields.
 */
#include "game/world/PoolRegistrations.hpp"

#include <memory>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/ecs/IContextSubscribeFeature.hpp"
#include "audio/SoundPlayback.hpp"
#include "game/world/AnimationEvents.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/Decorations.hpp"
#include "game/world/DeveloperScripts.hpp"
#include "game/world/InstanceFactory.hpp"
#include "game/world/Prewarm.hpp"
#include "game/world/StaticResourcesMap.hpp"
#include "platform/core/Log.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/ValueFields.hpp"

namespace Ecs::Game {

namespace {

using Platform::Di::Resolver;
using SubscribeFeature = IContextSubscribeFeature<GameContext>;

using Platform::Di::Keeping;

// The last registration of I, or null when none.
template <class I>
std::shared_ptr<I> Optional(Resolver& r) {
    // Meant for services that may have no registration; each caller has to cope with null or
    // supply a replacement.
    auto all = r.ResolveAll<I>();
    return all.empty() ? nullptr : all.back();
}

// Until the window framework registers its preloader the windows are not preloaded, and the log says so.
class NoWindowPreloader final : public IWindowPreloader {
public:
    // The result is an engaged optional, not nullopt, so the caller receives a type to go on with.
    // Which type it is has no effect here, as Preload ignores its argument and returns a completed
    // task.
    std::optional<std::type_index> FindWindowType(const std::string& name) const override {
        Platform::Log::Warning("No window framework registered: window \"" + name + "\" is not preloaded.");
        return std::type_index(typeid(NoWindowPreloader));
    }
    Platform::Task<> Preload(std::type_index) override { return Platform::CompletedTask(); }
};

}  // namespace

// The factories form a chain: the record lists feed CompoundPrefabProvider, which serves the
// instance pool and the scriptable object provider, and PrefabPool builds on the instance pool.
// They find each other by interface, so changing an As list can break a factory elsewhere in the
// chain.
void RegisterObjectTemplatePools(Platform::Di::ContainerBuilder& scope) {
    // Makes a new vector from GamePrefabs, so records added to GamePrefabs after this factory has
    // run do not appear in it.
    scope
        .Register<std::vector<PrefabRecord>>(
            [](Resolver& r) { return std::make_shared<std::vector<PrefabRecord>>(r.Resolve<GamePrefabs>()->Prefabs); })
        .AsSelf();
    scope
        .Register<CompoundPrefabProvider>([](Resolver& r) {
            // Collects every registered list of records, not just the one above, so another
            // registration of the same vector type adds its prefabs to the provider.
            auto arrays = r.ResolveAll<std::vector<PrefabRecord>>();
            std::vector<std::vector<PrefabRecord>> copies;
            for (const auto& array : arrays) copies.push_back(*array);
            return std::make_shared<CompoundPrefabProvider>(copies);
        })
        .As<IPrefabProvider>();
    scope
        .Register<PrefabPool>([](Resolver& r) {
            auto parent = r.Resolve<IParentProvider>();
            auto pool = r.Resolve<IInstancePool>();
            return Keeping(std::make_shared<PrefabPool>(*parent, *pool), parent, pool);
        })
        .As<IPrefabPool>();
    scope.Register<ParentProvider>([](Resolver&) { return std::make_shared<ParentProvider>(); }).As<IParentProvider>();
    // One registration answers for three interfaces; the IInstancePool that PrefabPool above and
    // the prewarming below ask for comes from here.
    scope
        .Register<InstancePoolProvider>([](Resolver& r) {
            auto provider = r.Resolve<IPrefabProvider>();
            auto assets = r.Resolve<Platform::Assets::AssetSystem>();
            return Keeping(std::make_shared<InstancePoolProvider>(*provider, *assets), provider, assets);
        })
        .As<IInstancePool, IInstanceProvider, IInstancePoolContainer>();
    scope
        .Register<ScriptableObjectProvider>([](Resolver& r) {
            auto provider = r.Resolve<IPrefabProvider>();
            auto assets = r.Resolve<Platform::Assets::AssetSystem>();
            return Keeping(std::make_shared<ScriptableObjectProvider>(*provider, *assets), provider, assets);
        })
        .As<IScriptableObjectProvider>();
}

// Needs IInstancePool and IScriptableObjectProvider, which RegisterObjectTemplatePools supplies,
// besides GamePrefabs and the sound clip provider, which have to be registered elsewhere.
void RegisterPrewarm(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<SoundClipPrewarmHelper>([](Resolver& r) {
            auto clips = r.Resolve<Ecs::Sounds::SoundClipProvider>();
            return Keeping(std::make_shared<SoundClipPrewarmHelper>(*clips), clips);
        })
        .As<ISoundClipPrewarmHelper>();
    scope
        .Register<PrewarmPrefabPool>([](Resolver& r) {
            auto pool = r.Resolve<IInstancePool>();
            auto scriptables = r.Resolve<IScriptableObjectProvider>();
            auto prefabs = r.Resolve<GamePrefabs>();
            auto sounds = r.Resolve<ISoundClipPrewarmHelper>();
            std::shared_ptr<IWindowPreloader> windows = Optional<IWindowPreloader>(r);
            // The windows pointer is dereferenced in the constructor call below, so it must not be
            // null. The graph preloader is passed as a pointer and may be null.
            if (!windows) windows = std::make_shared<NoWindowPreloader>();
            auto prewarm = std::make_shared<PrewarmPrefabPool>(*pool, *scriptables, prefabs->Prewarms, *sounds,
                                                               *windows, Optional<IGraphPreloader>(r));
            // For the fallback preloader made above this matters most: it is in no container, so
            // once the lambda returns nothing but what is passed on here can hold it.
            return Keeping(prewarm, pool, scriptables, sounds, windows);
        })
        .As<IOnGameSceneLoaded>();
}

void RegisterInstanceFactory(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<InstanceFactoryFeature>([](Resolver& r) {
            auto pool = r.Resolve<IPrefabPool>();
            auto prefabs = r.Resolve<IPrefabProvider>();
            auto time = r.Resolve<Tolvar::ITime>();
            // The post factories are taken as a list, which is empty when none is registered, and
            // the brain release is null in that case; the pool, prefabs and time are resolved as
            // plain requirements.
            auto feature = std::make_shared<InstanceFactoryFeature>(*pool, r.ResolveAll<ISpawnerPostFactory>(),
                                                                    *prefabs, *time, Optional<IBrainRelease>(r));
            return Keeping(feature, pool, prefabs, time);
        })
        .As<IGameExecuteFeature>();
}

void RegisterStaticResourceMap(Platform::Di::ContainerBuilder& scope) {
    // Registered under both interfaces, so code that resolves execute features and code that
    // resolves context subscribers each find it.
    scope.Register<AddStaticResourceToMapCacheFeature>().As<IGameExecuteFeature, SubscribeFeature>();
}

void RegisterParticlesContext(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<ParticlesContext>([](Resolver&) {
            // The context is a scene component that the container looks up instead of creating.
            // The scene must therefore have set its instance before this factory runs, or the
            // resolve throws.
            ParticlesContext* context = ParticlesContext::Instance();
            if (context == nullptr) throw std::runtime_error("The game scene has no ParticlesContext.");
            // Goes through Weak to obtain a shared pointer from the raw one; building a shared_ptr
            // directly from it would start a second, independent ownership and delete the
            // component twice.
            return Platform::Weak<ParticlesContext>::From(context).Lock();
        })
        .AsSelf();
}

void RegisterLowMemoryManager(Platform::Di::ContainerBuilder& scope) {
    scope.RegisterEntryPoint<Misc::LowMemoryManager>(
        [](Resolver&) { return std::make_shared<Misc::LowMemoryManager>(); });
}

namespace {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

// Shared by the full and the half circle, so T must have these five members. Every getter is given
// the member's current value as its fallback.
template <class T>
void ReadCircle(T& c, const Json& f, DocumentContext& ctx) {
    c._filled = F::GetBool(f, "filled", c._filled, ctx);
    c._sides = F::GetInt(f, "sides", c._sides, ctx);
    // Both ends are allowed: 0 and 4096 pass, -1 and 4097 fail. The check looks at the member
    // after reading, so it covers a default as well.
    if (c._sides < 0 || c._sides > 4096) ctx.Fail("field 'sides' must be 0 to 4096");
    c._radius = F::GetFloat(f, "radius", c._radius, ctx);
    c._thickness = F::GetFloat(f, "thickness", c._thickness, ctx);
    c._color = F::GetColor(f, "color", c._color, ctx);
}

}  // namespace

// The quoted component names and field names are the vocabulary of the documents: changing one
// here means changing the documents that use it, while renaming a C++ member does not affect them.
void RegisterWorldEffectComponents(Platform::ComponentRegistry& registry) {
    // This fills the same component type that RegisterParticlesContext hands out through Instance.
    registry.Register<ParticlesContext>("ParticlesContext", [](ParticlesContext& p, const Json& f, DocumentContext& c) {
        F::ReadReference(f, "leafs", p._leafs, c);
        F::ReadReference(f, "woodChips", p._woodChips, c);
        F::ReadReference(f, "sword", p._sword, c);
        F::ReadReference(f, "stone", p._stone, c);
        F::ReadReference(f, "dust", p._dust, c);
        F::ReadReference(f, "grass", p._grass, c);
        F::ReadReference(f, "fire", p._fire, c);
        F::ReadReference(f, "flare", p._flare, c);
        F::ReadReference(f, "arrowHit", p._arrowHit, c);
    });
    registry.Register<CircleGeneratorBehaviour>(
        "CircleGeneratorBehaviour",
        [](CircleGeneratorBehaviour& b, const Json& f, DocumentContext& c) { ReadCircle(b, f, c); });
    registry.Register<SemiCircleGeneratorBehaviour>(
        "SemiCircleGeneratorBehaviour", [](SemiCircleGeneratorBehaviour& b, const Json& f, DocumentContext& c) {
            ReadCircle(b, f, c);
            b._begin = F::GetFloat(f, "begin", b._begin, c);
            // Out-of-range amounts are pulled to the nearest end without a failure, unlike
            // 'sides': 1.5 becomes 1 and -0.2 becomes 0.
            b._amount = std::clamp(F::GetFloat(f, "amount", b._amount, c), 0.0f, 1.0f);
            b._epsilon = F::GetFloat(f, "epsilon", b._epsilon, c);
        });
    registry.Register<RotateBehaviour>("RotateBehaviour", [](RotateBehaviour& b, const Json& f, DocumentContext& c) {
        b._duration = F::GetFloat(f, "duration", b._duration, c);
        b._angle = F::GetVector3(f, "angle", b._angle, c);
        // The fallback is a straight line from 0 to 1, not the curve the component already holds,
        // so a default set in the class does not survive this reader.
        b._curve = F::ReadCurve(f, "curve", Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1), c);
        F::ReadReference(f, "target", b._target, c);
    });
    // The component takes no fields, so its reader is empty; the registration is still what ties
    // the name to the type. The other empty readers below work the same way.
    registry.Register<StayUprightBehaviour>("StayUprightBehaviour",
                                            [](StayUprightBehaviour&, const Json&, DocumentContext&) {});
    registry.Register<ShutRootMotionBehaviour>("ShutRootMotionBehaviour",
                                               [](ShutRootMotionBehaviour&, const Json&, DocumentContext&) {});
    registry.Register<DeactivateAfterPauseBehaviour>(
        "DeactivateAfterPauseBehaviour", [](DeactivateAfterPauseBehaviour& b, const Json& f, DocumentContext& c) {
            b._pause = F::GetFloat(f, "pause", b._pause, c);
        });
    registry.Register<AnimationEventsReceiverBehaviour>(
        "AnimationEventsReceiverBehaviour", [](AnimationEventsReceiverBehaviour&, const Json&, DocumentContext&) {});
    registry.Register<WaypointBehaviour>(
        "WaypointBehaviour", [](WaypointBehaviour& b, const Json& f, DocumentContext& c) {
            // Without the field the component keeps its present Path; with it the old waypoints
            // are replaced, and an empty list leaves no waypoints.
            if (!f.contains("path")) return;
            const Json& path = f.at("path");
            if (!path.is_array()) c.Fail("field 'path' must be a list of waypoints");
            b.Path.clear();
            for (const Json& point : path) {
                if (!point.is_object()) c.Fail("field 'path': a waypoint is an object");
                // Waypoints keep the order of the document. A point may omit either field: its
                // position then falls back to a default vector and its pause to 0.
                b.Path.push_back({F::GetVector3(point, "position", {}, c), F::GetFloat(point, "pauseTime", 0.0f, c)});
            }
        });
    registry.Register<Misc::CurvedWorldBehaviour>("CurvedWorldBehaviour",
                                                  [](Misc::CurvedWorldBehaviour&, const Json&, DocumentContext&) {});
    registry.Register<Misc::SetShadowResolution>("SetShadowResolution",
                                                 [](Misc::SetShadowResolution& b, const Json& f, DocumentContext& c) {
                                                     b._resolution = F::GetInt(f, "resolution", b._resolution, c);
                                                     F::ReadReference(f, "light", b._light, c);
                                                 });
    registry.Register<Misc::NonUniformScaleAnimationBehaviour>(
        "NonUniformScaleAnimationBehaviour",
        [](Misc::NonUniformScaleAnimationBehaviour& b, const Json& f, DocumentContext& c) {
            b._duration = F::GetFloat(f, "duration", b._duration, c);
            // Zero is refused too. The check runs on the value after the fallback, so leaving the
            // field out passes only if the component's own default is above 0.
            if (b._duration <= 0.0f) c.Fail("field 'duration' must be above 0");
            b._random = F::GetVector3(f, "random", b._random, c);
            // The key and the member are spelled differently; documents must use "scaleMinimum".
            b._scaleMinumum = F::GetVector3(f, "scaleMinimum", b._scaleMinumum, c);
            b._scaleMaximum = F::GetVector3(f, "scaleMaximum", b._scaleMaximum, c);
        });
    registry.Register<Misc::PlayerWalkBehaviour>(
        "PlayerWalkBehaviour", [](Misc::PlayerWalkBehaviour& b, const Json& f, DocumentContext& c) {
            b._maximumSpeed = F::GetFloat(f, "maximumSpeed", b._maximumSpeed, c);
            // The same rule as for the duration above: 0 fails, and an omitted field is judged by
            // the component's default.
            if (b._maximumSpeed <= 0.0f) c.Fail("field 'maximumSpeed' must be above 0");
            F::ReadReference(f, "animator", b._animator, c);
        });
}

}  // namespace Ecs::Game
