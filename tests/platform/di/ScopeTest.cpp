/*
 * Exercises dependency-injection scopes from build to disposal. Tests fill a ContainerBuilder,
 * build a scope against an EntryPointLoop, then check what resolves or run frames while probes
 * write into a journal whose exact order is asserted. A child is built from a raw pointer to its
 * parent, so the parent is declared first and outlives it. The fixture captures error messages as
 * well, which makes failures visible that the loop catches instead of passing on.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/di/Scope.hpp"

using namespace Platform::Di;

namespace {

struct IListener {
    virtual ~IListener() = default;
    virtual std::string Name() const = 0;
};

struct Named : IListener {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    std::string name;
};

struct Journal {
    std::vector<std::string> lines;
};

// An entry point that writes every call into the shared journal.
struct Probe : IInitializable, IStartable, ITickable, ILateTickable, IDisposable {
    // The throws flag affects only calls that go through Write, never construction.
    Probe(std::shared_ptr<Journal> j, std::string n, bool throws = false)
        : journal(std::move(j)), name(std::move(n)), throws(throws) {
        // Uses the members, since j and n have been moved from. Pushing directly instead of
        // calling Write lets a throwing probe still be constructed.
        journal->lines.push_back(name + ".ctor");
    }
    void Initialize() override { Write("init"); }
    void Start() override { Write("start"); }
    void Tick() override { Write("tick"); }
    void LateTick() override { Write("late"); }
    void Dispose() override { Write("dispose"); }
    // Records the call before throwing, so the journal proves that a failing probe was reached.
    void Write(const std::string& what) {
        journal->lines.push_back(name + "." + what);
        if (throws) throw std::runtime_error("boom");
    }
    std::shared_ptr<Journal> journal;
    std::string name;
    bool throws;
};

// Gives otherwise identical probes distinct types, so several can be registered in one builder and
// an error message can tell which one failed.
template <int N>
struct ProbeN : Probe {
    using Probe::Probe;
};

class ScopeTest : public ::testing::Test {
protected:
    // Only error-level messages, so logging at other levels cannot shift the indexes a test
    // checks.
    std::vector<std::string> Logged() const { return sink.Messages(Platform::LogLevel::Error); }

    // Declared before scopedSink, which is constructed from it; members are destroyed in reverse,
    // so the sink outlives its user.
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scopedSink{sink};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    // Scopes held in a test body are destroyed before this loop. The one test that needs the
    // opposite order makes its own loop.
    EntryPointLoop loop;
};

// Reduces resolved pointers to their names, so contents and order are compared in one assertion.
std::vector<std::string> Names(const std::vector<std::shared_ptr<IListener>>& list) {
    std::vector<std::string> out;
    for (auto& l : list) out.push_back(l->Name());
    return out;
}

}  // namespace

TEST_F(ScopeTest, ListsKeepRegistrationOrderWithAncestorsFirst) {
    ContainerBuilder root;
    root.RegisterValue<Named>(Named("root-a")).As<IListener>();
    root.RegisterValue<Named>(Named("root-b")).As<IListener>();
    auto project = root.Build(nullptr, &loop);

    ContainerBuilder child;
    // Mixes a factory with ready-made values to show that both kinds take their place in the same
    // registration order.
    child.Register<Named>([](Resolver&) { return std::make_shared<Named>("game-a"); }).As<IListener>();
    child.RegisterValue<Named>(Named("game-b")).As<IListener>();
    auto game = child.Build(project.get(), &loop);

    EXPECT_EQ(Names(game->ResolveAll<IListener>()), (std::vector<std::string>{"root-a", "root-b", "game-a", "game-b"}));
    // Lookup runs from child to parent only: the parent's list has no game entries even after the
    // child is built.
    EXPECT_EQ(Names(project->ResolveAll<IListener>()), (std::vector<std::string>{"root-a", "root-b"}));
    // Last registration wins, nearest scope first.
    EXPECT_EQ(game->Resolve<IListener>()->Name(), "game-b");
    EXPECT_EQ(project->Resolve<IListener>()->Name(), "root-b");
}

TEST_F(ScopeTest, EmptyListAndMissingRegistrationNamesTheType) {
    ContainerBuilder b;
    auto scope = b.Build(nullptr, &loop);
    // An empty list is a valid answer, whereas a single Resolve of the same type throws.
    EXPECT_TRUE(scope->ResolveAll<IListener>().empty());
    try {
        scope->Resolve<IListener>();
        FAIL();
    } catch (const ResolveException& e) {
        EXPECT_NE(std::string(e.what()).find("IListener"), std::string::npos) << e.what();
    }
}

TEST_F(ScopeTest, SingletonIsMadeOnceAndSharedAcrossItsInterfaces) {
    struct Both : IListener, IDisposable {
        std::string Name() const override { return "both"; }
        void Dispose() override { ++disposed; }
        int disposed = 0;
    };
    int made = 0;
    ContainerBuilder b;
    // The factory counts its runs. Both is reachable under two types, so a cache kept per
    // requested type would run it twice.
    b.Register<Both>([&](Resolver&) {
         ++made;
         return std::make_shared<Both>();
     }).AsSelfAnd<IListener>();
    auto scope = b.Build(nullptr, &loop);
    EXPECT_EQ(made, 0);  // plain singletons wait for their first resolution
    auto self = scope->Resolve<Both>();
    auto asInterface = scope->Resolve<IListener>();
    EXPECT_EQ(made, 1);
    // The cast moves the pointer to the IListener part, so both sides name the same subobject.
    EXPECT_EQ(static_cast<IListener*>(self.get()), asInterface.get());
    scope->Dispose();
    // Self still owns the object, so the counter can be read after the scope is disposed. It is 1
    // although the object was registered under two types, and IDisposable did not have to be
    // exposed for Dispose to run.
    EXPECT_EQ(self->disposed, 1);
    EXPECT_THROW(scope->Resolve<Both>(), ResolveException);
}

TEST_F(ScopeTest, TransientGivesANewObjectEachTime) {
    ContainerBuilder b;
    b.Register<Named>([](Resolver&) { return std::make_shared<Named>("t"); }, Lifetime::Transient);
    auto scope = b.Build(nullptr, &loop);
    // Both temporaries live until the comparison ends, so the second object cannot reuse the first
    // one's address and look equal.
    EXPECT_NE(scope->Resolve<Named>(), scope->Resolve<Named>());
}

TEST_F(ScopeTest, RegistrationTimeParameterAndDependenciesFromTheRegisteringScope) {
    struct View {
        std::string address;
        std::shared_ptr<IListener> dep;
    };
    ContainerBuilder root;
    root.RegisterValue<Named>(Named("root")).As<IListener>();
    // The factory's resolver belongs to the scope that holds the registration. Game has no View,
    // so the request goes to project, and IListener is looked up there, giving "root" rather than
    // "child".
    root.Register<View>([](Resolver& r) {
            return std::make_shared<View>(View{r.Parameter<std::string>(), r.Resolve<IListener>()});
        })
        .WithParameter<std::string>("SplashPanel");
    auto project = root.Build(nullptr, &loop);
    ContainerBuilder child;
    child.RegisterValue<Named>(Named("child")).As<IListener>();
    auto game = child.Build(project.get(), &loop);

    auto view = game->Resolve<View>();
    EXPECT_EQ(view->address, "SplashPanel");
    EXPECT_EQ(view->dep->Name(), "root");  // the parent's singleton never sees the child
}

TEST_F(ScopeTest, CircularDependencyFailsInsteadOfRecursing) {
    struct Loop {};
    ContainerBuilder b;
    b.Register<Loop>([](Resolver& r) {
        // Asks for the type still under construction. The exception must come from this inner call
        // and pass out through the factory; otherwise the two would call each other until the
        // stack ran out.
        r.Resolve<Loop>();
        return std::make_shared<Loop>();
    });
    auto scope = b.Build(nullptr, &loop);
    EXPECT_THROW(scope->Resolve<Loop>(), ResolveException);
}

TEST_F(ScopeTest, BuildConstructsAllEntryPointsThenInitializesInOrder) {
    ContainerBuilder b;
    // A lambda cannot capture a member by name, so the pointer is copied to a local. Each factory
    // then shares ownership of the journal.
    auto j = journal;
    b.RegisterEntryPoint<ProbeN<1>>([j](Resolver&) { return std::make_shared<ProbeN<1>>(j, "a"); });
    b.RegisterEntryPoint<ProbeN<2>>([j](Resolver&) { return std::make_shared<ProbeN<2>>(j, "b"); });
    auto scope = b.Build(nullptr, &loop);
    // Nothing has been resolved yet: entry points are made by Build itself, unlike plain
    // singletons. Both constructors come before the first Initialize, so an entry point can rely
    // on its peers existing.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"a.ctor", "b.ctor", "a.init", "b.init"}));

    journal->lines.clear();
    loop.RunFrame();
    loop.RunFrame();
    // Two frames, but Start appears only in the first, directly before the first ticks.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"a.start", "b.start", "a.tick", "b.tick", "a.late", "b.late",
                                                        "a.tick", "b.tick", "a.late", "b.late"}));
    journal->lines.clear();
    // Destroying the scope disposes it without an explicit call, in reverse order of registration,
    // and takes its entries out of the loop.
    scope.reset();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"b.dispose", "a.dispose"}));
    EXPECT_EQ(loop.Count(), 0u);
}

TEST_F(ScopeTest, ScopesTickInCreationOrderAndLateTicksFollowAllTicks) {
    auto j = journal;
    ContainerBuilder rootB;
    rootB.RegisterEntryPoint<ProbeN<1>>([j](Resolver&) { return std::make_shared<ProbeN<1>>(j, "project"); });
    auto project = rootB.Build(nullptr, &loop);
    ContainerBuilder gameB;
    gameB.RegisterEntryPoint<ProbeN<2>>([j](Resolver&) { return std::make_shared<ProbeN<2>>(j, "game"); });
    auto game = gameB.Build(project.get(), &loop);
    journal->lines.clear();
    loop.RunFrame();
    // Start is grouped by scope, not by frame: project starts and ticks before game starts. Only
    // LateTick waits until every scope has ticked.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"project.start", "project.tick", "game.start", "game.tick",
                                                        "project.late", "game.late"}));
    // Disposing the parent ends the child first.
    journal->lines.clear();
    project->Dispose();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"game.dispose", "project.dispose"}));
}

TEST_F(ScopeTest, AThrowingEntryPointIsLoggedAndTheOthersGoOn) {
    auto j = journal;
    ContainerBuilder b;
    b.RegisterEntryPoint<ProbeN<1>>([j](Resolver&) { return std::make_shared<ProbeN<1>>(j, "bad", true); });
    b.RegisterEntryPoint<ProbeN<2>>([j](Resolver&) { return std::make_shared<ProbeN<2>>(j, "good"); });
    // The body only throws, so the return type is spelled out; it would otherwise be deduced as
    // void.
    b.RegisterEntryPoint<ProbeN<3>>([](Resolver&) -> std::shared_ptr<ProbeN<3>> { throw std::runtime_error("no"); });
    auto scope = b.Build(nullptr, &loop);
    loop.RunFrame();
    loop.RunFrame();
    // A probe that throws is not dropped: "bad" is called again in each later phase and in the
    // second frame. The factory that throws leaves no line, and Build still returns a scope.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"bad.ctor", "good.ctor", "bad.init", "good.init", "bad.start",
                                                        "good.start", "bad.tick", "good.tick", "bad.late", "good.late",
                                                        "bad.tick", "good.tick", "bad.late", "good.late"}));
    const auto logged = Logged();
    // A fatal check, because the lines below index the first two messages. Later phases log too,
    // so the exact count is left open.
    ASSERT_GE(logged.size(), 2u);
    // Construction comes before initialization, so the failed factory of the third registration is
    // logged ahead of the first probe's Initialize.
    EXPECT_NE(logged[0].find("ProbeN<3>"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("ProbeN<1>"), std::string::npos) << logged[1];
    EXPECT_NE(logged[1].find("Initialize"), std::string::npos) << logged[1];
}

TEST_F(ScopeTest, ScopeBuiltDuringATickJoinsThatPass) {
    // Runs its callback once. The callback is copied out before the member is cleared, because
    // clearing destroys the stored callable, and a second run would build another scope.
    struct Spawner : ITickable {
        std::function<void()> onTick;
        void Tick() override {
            if (onTick) {
                auto f = onTick;
                onTick = nullptr;
                f();
            }
        }
    };
    auto j = journal;
    auto spawner = std::make_shared<Spawner>();
    ContainerBuilder rootB;
    rootB.RegisterInstance(spawner).As<ITickable>();
    auto project = rootB.Build(nullptr, &loop);
    // Lives outside the callback so the new scope survives it, and is declared after project so it
    // is destroyed first.
    std::unique_ptr<Scope> game;
    spawner->onTick = [&] {
        ContainerBuilder gameB;
        gameB.RegisterEntryPoint<ProbeN<1>>([j](Resolver&) { return std::make_shared<ProbeN<1>>(j, "game"); });
        game = gameB.Build(project.get(), &loop);
    };
    loop.RunFrame();
    // Build, called inside the spawner's Tick, writes ctor and init. The running pass then reaches
    // the new scope and gives it start, tick and late in the same frame.
    EXPECT_EQ(journal->lines,
              (std::vector<std::string>{"game.ctor", "game.init", "game.start", "game.tick", "game.late"}));
}

TEST_F(ScopeTest, AttachedLoopRunsTicksAndLateTicksInTheFramePhases) {
    auto j = journal;
    Platform::PlayerLoop player;
    loop.Attach(player);
    ContainerBuilder b;
    b.RegisterEntryPoint<ProbeN<1>>([j](Resolver&) { return std::make_shared<ProbeN<1>>(j, "a"); });
    auto scope = b.Build(nullptr, &loop);
    player.RunFrame();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"a.ctor", "a.init", "a.start", "a.tick", "a.late"}));
    loop.Detach();
    player.RunFrame();
    // Still the five lines from before Detach, so the second frame reached nothing.
    EXPECT_EQ(journal->lines.size(), 5u);
}

TEST_F(ScopeTest, AttachedLoopOutlivesItsFrameLoop) {
    auto j = journal;
    {
        Platform::PlayerLoop first;
        loop.Attach(first);
    }
    // The first frame loop is gone: attaching elsewhere (and the fixture's teardown) must not reach it.
    Platform::PlayerLoop second;
    // Attaches with no Detach in between, while the loop's last attachment is to a destroyed
    // object.
    loop.Attach(second);
    ContainerBuilder b;
    b.RegisterEntryPoint<ProbeN<1>>([j](Resolver&) { return std::make_shared<ProbeN<1>>(j, "a"); });
    auto scope = b.Build(nullptr, &loop);
    second.RunFrame();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"a.ctor", "a.init", "a.start", "a.tick", "a.late"}));
}

TEST_F(ScopeTest, DetachLeavesALoopMadeWhereItsDeadLoopWas) {
    // The optional lets a loop be destroyed and another built at the same address.
    std::optional<Platform::PlayerLoop> frames;
    frames.emplace();
    loop.Attach(*frames);
    frames.reset();
    // The same storage, and its first callback gets the same number the dead loop's first one had.
    frames.emplace();
    int ran = 0;
    [[maybe_unused]] auto mine = frames->Add(Platform::LoopPhase::Update, "mine", [&ran] { ++ran; });
    // Address and callback number both match the old attachment, so neither is enough to identify
    // it. Removing by them would take "mine" away and leave ran at 0.
    loop.Detach();
    frames->RunFrame();
    EXPECT_EQ(ran, 1);
}

TEST_F(ScopeTest, ScopeOutlivingItsEntryPointLoopDisposesWithoutIt) {
    auto j = journal;
    // Declared outside the block so that it outlives shortLived.
    std::unique_ptr<Scope> scope;
    {
        EntryPointLoop shortLived;
        ContainerBuilder b;
        b.RegisterEntryPoint<ProbeN<1>>([j](Resolver&) { return std::make_shared<ProbeN<1>>(j, "a"); });
        scope = b.Build(nullptr, &shortLived);
        shortLived.RunFrame();
    }
    scope->Dispose();  // must not reach the dead loop
    EXPECT_EQ(journal->lines.back(), "a.dispose");
}

TEST_F(ScopeTest, ResolutionByRunTimeTypeAndTryResolve) {
    ContainerBuilder b;
    b.RegisterValue<Named>(Named("window")).AsSelfAnd<IListener>();
    auto scope = b.Build(nullptr, &loop);
    const std::type_index type(typeid(IListener));
    ASSERT_TRUE(scope->IsRegistered(type));
    auto erased = scope->Resolve(type);
    // The cast checks nothing at run time, so the erased pointer must already point at the
    // IListener part.
    EXPECT_EQ(std::static_pointer_cast<IListener>(erased)->Name(), "window");
    EXPECT_THROW(scope->Resolve(std::type_index(typeid(Journal))), ResolveException);
    EXPECT_EQ(scope->TryResolve<Journal>(), nullptr);
    EXPECT_NE(scope->TryResolve<Named>(), nullptr);
    // A type from a name table, seen through a base it may or may not be exposed as.
    EXPECT_EQ(scope->ResolveAs<IListener>(std::type_index(typeid(Named)))->Name(), "window");
    // Two different failures: a registered type not exposed as the requested base gives null,
    // while an unregistered type throws.
    EXPECT_EQ(scope->ResolveAs<IDisposable>(std::type_index(typeid(Named))), nullptr);
    EXPECT_THROW(scope->ResolveAs<IListener>(std::type_index(typeid(Journal))), ResolveException);
}
