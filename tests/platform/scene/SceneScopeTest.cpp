/*
 * Checks how installers placed on scene objects build dependency scopes, choose their parent scope
 * and end them again. Loading a scene from JSON wakes the installers, and each builds a scope
 * under the installer it names, the nearest one above it, or the project scope. Services write to
 * a journal when they are disposed, which makes the order of teardown visible. A shared entry
 * point loop counts the scopes that still tick, with the project scope as the one that stays.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/SceneScope.hpp"

namespace Platform {
namespace {

using Journal = std::vector<std::string>;

// A named service that writes its end into the journal.
struct Service : Di::IDisposable {
    Service(std::string n, Journal& j) : name(std::move(n)), journal(j) {}
    // Reached only for a service that was actually made, so an empty journal can also mean that
    // nobody resolved it.
    void Dispose() override { journal.push_back(name + ".dispose"); }
    std::string name;
    Journal& journal;
};

struct Ticker : Di::ITickable {
    explicit Ticker(std::function<void()> onTick) : onTick(std::move(onTick)) {}
    void Tick() override { onTick(); }
    std::function<void()> onTick;
};

// An installer registering one service named after its object (plus what a test adds).
class TestInstaller : public SceneScope {
public:
    // The registry creates installers from documents without passing them arguments, so the
    // fixture hands over the journal and the loop through statics. Both must be set before an
    // installer wakes.
    static inline Journal* journal = nullptr;
    static inline Di::EntryPointLoop* loop = nullptr;
    // Used while the scope is being built, so it has to be set before the object first becomes
    // active.
    std::function<void(Di::ContainerBuilder&)> extra;

    void Awake() override {
        // The loop must be known before the base Awake, which builds the scope.
        SetLoop(loop);
        SceneScope::Awake();
    }

protected:
    void Configure(Di::ContainerBuilder& builder) override {
        // Copied here because the factory runs later, when the service is first resolved.
        std::string name = GetName();
        Journal& j = *journal;
        builder.Register<Service>([name, &j](Di::Resolver&) { return std::make_shared<Service>(name, j); })
            .template As<Service>();
        if (extra) extra(builder);
    }
};

class SceneScopeTest : public ::testing::Test {
protected:
    SceneScopeTest() {
        TestInstaller::journal = &journal;
        TestInstaller::loop = &entryPoints;
        registry.Register<TestInstaller>("TestInstaller", &SceneScope::ReadFields);
        ContainerBuilder project;
        project.RegisterValue<std::string>("project data");
        // It has no parent and registers with the loop, so it accounts for the 1 in the later
        // counts.
        projectScope = project.Build(nullptr, &entryPoints);
        SceneScope::SetProjectScope(projectScope.get());
    }
    // The static pointer would outlive this fixture's project scope, so it is cleared before the
    // members are destroyed.
    ~SceneScopeTest() override { SceneScope::SetProjectScope(nullptr); }
    using ContainerBuilder = Di::ContainerBuilder;

    // The argument is the JSON text of the objects array. A bad document throws out of here as
    // DocumentError.
    Scene& Load(const std::string& objects) {
        auto scene = scenes.CreateScene("Game");
        Json document = Json::parse(R"({"format": "vv-scene", "version": 1, "objects": )" + objects + "}");
        DocumentReader(scenes, registry).LoadScene(document, "Game", *scene);
        return *scene;
    }
    static TestInstaller& ScopeOf(GameObject* object) { return *object->GetComponentInChildren<TestInstaller>(); }
    static std::string ServiceName(SceneScope& scope) { return scope.GetScope()->Resolve<Service>()->name; }

    // Declared first and so destroyed last, since services still write to it while the scenes are
    // torn down.
    Journal journal;
    Di::EntryPointLoop entryPoints;
    SceneManager scenes;
    ComponentRegistry registry;
    std::unique_ptr<Di::Scope> projectScope;
};

TEST_F(SceneScopeTest, ScopesAreBuiltWhenTheSceneLoadsAsChildrenOfTheEnclosingScope) {
    // The combat installer comes first in the document but names the game scope as its parent.
    Scene& scene = Load(R"([
        {"name": "Combat", "components": [{"type": "TestInstaller", "fields": {"parent": "game"}}]},
        {"name": "Game", "id": "game", "components": [{"type": "TestInstaller"}],
         "children": [{"name": "Hud", "children": [{"name": "Canvas", "components": [{"type": "TestInstaller"}]}]}]}
    ])");
    auto& game = ScopeOf(scene.FindRoot("Game"));
    auto& combat = ScopeOf(scene.FindRoot("Combat"));
    auto& canvas =
        *scene.FindRoot("Game")->GetTransform().Find("Hud/Canvas")->GetGameObject().GetComponent<TestInstaller>();
    ASSERT_TRUE(game.GetScope() && combat.GetScope() && canvas.GetScope());
    EXPECT_EQ(game.GetScope()->Parent(), projectScope.get());
    EXPECT_EQ(combat.GetScope()->Parent(), game.GetScope());
    // Hud has no installer, so the search upwards from Canvas passes over it and ends at Game.
    EXPECT_EQ(canvas.GetScope()->Parent(), game.GetScope());
    // Each resolves its own registrations first, then its ancestors'.
    EXPECT_EQ(ServiceName(combat), "Combat");
    // The string is registered only in the project scope, so the lookup climbs from Canvas through
    // Game to reach it.
    EXPECT_EQ(*canvas.GetScope()->Resolve<std::string>(), "project data");
    EXPECT_EQ(SceneScope::FindIn(scene), &combat);
}

TEST_F(SceneScopeTest, DestroyingTheObjectOrItsSceneEndsTheScopesBelowFirst) {
    Scene& scene = Load(R"([
        {"name": "Game", "components": [{"type": "TestInstaller"}],
         "children": [{"name": "Combat", "components": [{"type": "TestInstaller"}]}]},
        {"name": "Other", "components": [{"type": "TestInstaller"}]}
    ])");
    // Resolving makes the services; without this step there would be nothing to dispose.
    for (const char* name : {"Game", "Other"}) ScopeOf(scene.FindRoot(name)).GetScope()->Resolve<Service>();
    auto& combat = *scene.FindRoot("Game")->GetTransform().GetChild(0).GetGameObject().GetComponent<TestInstaller>();
    combat.GetScope()->Resolve<Service>();
    auto combatHandle = Weak<TestInstaller>::From(&combat);
    scene.FindRoot("Game")->Destroy();
    // Combat's scope is a child of Game's and ends first, so a service never outlives the scope
    // above that it may depend on.
    EXPECT_EQ(journal, (Journal{"Combat.dispose", "Game.dispose"}));
    EXPECT_FALSE(combatHandle);
    scenes.UnloadScene(scene);
    EXPECT_EQ(journal.back(), "Other.dispose");
    EXPECT_EQ(entryPoints.Count(), 1u);  // only the project scope still ticks
}

TEST_F(SceneScopeTest, EntryPointsTickUntilTheObjectGoesEvenWhenATickDestroysIt) {
    PlayerLoop loop;
    GameObject& holder = scenes.CreateGameObject("Holder");
    // Inactive from the start, so that the extra registration is in place before Awake builds the
    // scope.
    holder.SetActive(false);
    auto& installer = holder.AddComponent<TestInstaller>();
    int ticks = 0;
    installer.extra = [&](Di::ContainerBuilder& b) {
        // Nobody resolves the ticker; registering it as an entry point is enough to have it
        // created and ticked.
        b.RegisterEntryPoint<Ticker>([&](Di::Resolver&) {
            return std::make_shared<Ticker>([&] {
                if (++ticks == 2) holder.Destroy();  // ends its own scope from inside its tick
            });
        });
    };
    EXPECT_EQ(installer.GetScope(), nullptr);  // built when the object first activates
    holder.SetActive(true);
    ASSERT_NE(installer.GetScope(), nullptr);
    // Four frames are run, but the second tick destroys the holder, so frames three and four must
    // add nothing.
    for (int i = 0; i < 4; ++i) {
        entryPoints.RunFrame();
        loop.RunFrame();
    }
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(journal, (Journal{}));  // the service was never made, so nothing to dispose
}

TEST_F(SceneScopeTest, BadParentReferencesFailTheDocument) {
    // The parent is in turn an object without an installer, the scope's own object, and a number
    // instead of an id.
    const char* cases[] = {
        R"([{"name": "A", "components": [{"type": "TestInstaller", "fields": {"parent": "plain"}}]},
            {"name": "B", "id": "plain"}])",
        R"([{"name": "A", "id": "self", "components": [{"type": "TestInstaller", "fields": {"parent": "self"}}]}])",
        R"([{"name": "A", "components": [{"type": "TestInstaller", "fields": {"parent": 3}}]}])",
    };
    for (const char* objects : cases) {
        EXPECT_THROW(Load(objects), DocumentError) << objects;
        // The cases share one fixture, so a scope left over from a failed load would raise the
        // count above the project scope's 1.
        EXPECT_EQ(entryPoints.Count(), 1u) << objects;
    }
}

}  // namespace
}  // namespace Platform
