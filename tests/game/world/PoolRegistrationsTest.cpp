// The game scope's registrations of the pools, prewarming, the instance factory and the map, and the
// scene-document names of the world's effects.
#include <nlohmann/json.hpp>

#include "PoolFixture.hpp"
#include "audio/SoundPlayback.hpp"
#include "audio/SoundRecords.hpp"
#include "game/world/AnimationEvents.hpp"
#include "game/world/Decorations.hpp"
#include "game/world/InstanceFactory.hpp"
#include "game/world/PoolRegistrations.hpp"
#include "game/world/Prewarm.hpp"
#include "game/world/ResourceParticles.hpp"
#include "game/world/StaticResourcesMap.hpp"
#include "platform/core/Log.hpp"
#include "platform/di/Scope.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/TemplateLibrary.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;

// A clock that stands still, for registrations that need an ITime.
class FixedTime final : public Tolvar::ITime {
public:
    float Delta() const override { return 0; }
    float RealtimeSinceStartup() const override { return 0; }
    float RealtimeSinceLoad() const override { return 0; }
    double Timestamp() const override { return 0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

template <class T>
std::shared_ptr<T> Borrowed(T& object) {
    // The deleter does nothing, so the container can share an object that the test or fixture
    // owns. That object must outlive the scope.
    return std::shared_ptr<T>(&object, [](T*) {});
}

class PoolRegistrationsTest : public PoolFixture {};

// Builds a scope from the registration functions, then follows one tree through it: the prewarm
// fills the pool and the factory feature uses it.
TEST_F(PoolRegistrationsTest, TheScopeMakesThePoolsThePrewarmAndTheFeatures) {
    Ecs::Sounds::AudioClipReferenceDatabase clips({});
    Ecs::Sounds::SoundClipProvider sounds(clips, *assets);
    auto prefabsAsset = std::make_shared<GamePrefabs>();
    prefabsAsset->Prefabs = {{"Tree", "Tree"}, {"Rock", "Rock"}};
    // Asks for Tree to be prewarmed; Rock is known by name but not prewarmed.
    prefabsAsset->Prewarms = {{"Tree", false, 2}};

    Platform::Di::ContainerBuilder builder;
    builder.RegisterInstance<Platform::Assets::AssetSystem>(Borrowed(*assets));
    builder.RegisterInstance<GamePrefabs>(prefabsAsset);
    builder.RegisterInstance<Tolvar::ITime>(std::make_shared<FixedTime>());
    builder.RegisterInstance<Ecs::Sounds::SoundClipProvider>(Borrowed(sounds));
    RegisterObjectTemplatePools(builder);
    RegisterPrewarm(builder);
    RegisterInstanceFactory(builder);
    RegisterStaticResourceMap(builder);
    auto scope = builder.Build();

    EXPECT_TRUE(scope->Resolve<IPrefabProvider>()->Has("Rock"));
    // Both are cast to the concrete class, since pointers to two different interfaces cannot be
    // compared to show that one object stands behind them.
    EXPECT_EQ(dynamic_cast<InstancePoolProvider*>(scope->Resolve<IInstancePool>().get()),
              dynamic_cast<InstancePoolProvider*>(scope->Resolve<IInstanceProvider>().get()))
        << "one instance pool behind its interfaces";
    const auto handlers = scope->ResolveAll<IOnGameSceneLoaded>();
    ASSERT_EQ(handlers.size(), 1u);
    const auto features = scope->ResolveAll<IGameExecuteFeature>();
    ASSERT_EQ(features.size(), 2u);
    // The order is part of the check: the instance factory is resolved ahead of the map feature.
    EXPECT_NE(dynamic_cast<InstanceFactoryFeature*>(features[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<AddStaticResourceToMapCacheFeature*>(features[1].get()), nullptr);

    Platform::TestLogSink sink;
    // Installed before the prewarm starts, so that its warning is caught.
    Platform::ScopedLogSink scoped(sink);
    LoadSceneProgress progress([](float) {});
    auto prewarm = handlers[0]->OnGameSceneLoaded(progress, {});
    prewarm.Start();
    // Allows 100 frames instead of the default 50. RunUntil does not fail by itself, hence the
    // check that follows.
    RunUntil([&] { return prewarm.IsCompleted(); }, 100);
    ASSERT_TRUE(prewarm.IsCompleted());
    prewarm.Result();
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Warning, "window \"QuestPrompt\" is not preloaded"));

    // The prewarmed instances serve the factory at once.
    const Ecs::Entity tree = game.Create(Prefab("Tree"), Position({1, 0, 1}));
    // A single Execute and no frame: this works only because the prewarm has left a Tree in the
    // pool.
    features[0]->Execute(game);
    EXPECT_TRUE(game.Has<ArchBehaviourHandle>(tree));
    // Disposed of while sounds and the assets, which the scope merely borrows, are still alive.
    scope->Dispose();
}

TEST_F(PoolRegistrationsTest, SceneDocumentsNameTheWorldEffects) {
    // Both registrations must come before Instantiate, which looks up the component types by name;
    // the fixture itself registers just ArchBehaviour.
    RegisterWorldEffectComponents(registry);
    Platform::Render::RegisterRenderComponents(registry);
    Platform::TemplateLibrary library(registry);
    library.Add("Route", nlohmann::json::parse(R"({"format": "vv-template", "version": 1, "root": {
        "name": "Route", "components": [
          {"type": "WaypointBehaviour", "fields": {"path": [{"position": [1, 0, 2], "pauseTime": 0.5}]}},
          {"type": "SemiCircleGeneratorBehaviour", "fields": {"sides": 8, "amount": 3, "begin": 0.25}},
          {"type": "ParticlesContext", "fields": {"dust": "dust"}}],
        "children": [{"id": "dust", "name": "Dust", "components": [{"type": "ParticleSystem"}]}]}})"));
    Platform::GameObject& route = library.Instantiate("Route", nullptr, scenes);
    const auto* waypoints = route.GetComponent<WaypointBehaviour>();
    ASSERT_NE(waypoints, nullptr);
    ASSERT_EQ(waypoints->Path.size(), 1u);
    EXPECT_EQ(waypoints->Path[0].Position, (Platform::Vector3{1, 0, 2}));
    EXPECT_EQ(waypoints->Path[0].PauseTime, 0.5f);
    EXPECT_EQ(route.GetComponent<SemiCircleGeneratorBehaviour>()->Amount(), 1.0f) << "amount clamps to [0, 1]";
    auto* particles = route.GetComponent<ParticlesContext>();
    // The field "dust" names the child by its id, not by its name "Dust", and is resolved to the
    // ParticleSystem on that child.
    EXPECT_EQ(&particles->GetSystem(EResourceParticle::Dust),
              route.GetTransform().GetChild(0).GetGameObject().GetComponent<Platform::Render::ParticleSystem>());

    // Well-formed JSON with a number where path needs a list. Add accepts it, and the error is
    // raised when the document is instantiated.
    library.Add("Bad", nlohmann::json::parse(R"({"format": "vv-template", "version": 1, "root": {
        "components": [{"type": "WaypointBehaviour", "fields": {"path": 4}}]}})"));
    EXPECT_THROW(library.Instantiate("Bad", nullptr, scenes), Platform::DocumentError);
}

}  // namespace
}  // namespace WorldTest
