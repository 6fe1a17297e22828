// The state-machine runtime as the game scope installs it: what is published, which state
// implementation serves each kind, the frame step, and a clean slate when the scope ends.
#include <gtest/gtest.h>

#include "FsmFixture.hpp"
#include "fsm/FsmInstaller.hpp"

namespace FsmTest {
namespace {

// A stand-alone state that reports whatever kind it is given. The tests compare its address with
// what the runtime returns for that kind, so its Update and Exit can be empty.
class ProbeState final : public IFsmState {
public:
    explicit ProbeState(FsmState kind) : _kind(kind) {}
    FsmState StateId() const override { return _kind; }
    void Enter(Entity, Entity) override { Journal().push_back("probe enter " + _kind.ToString()); }
    void Update(Entity, Entity) override {}
    void Exit(Entity, Entity) override {}

private:
    FsmState _kind;
};

// Registration order decides which state serves a kind. Both probes go in before the installer, so
// the installer's Idle replaces the early one, while the EndQuest probe remains in use.
std::unique_ptr<Platform::Di::Scope> BuildGameScope(std::shared_ptr<FakeTime> time,
                                                    std::shared_ptr<ProbeState> endQuest,
                                                    std::shared_ptr<ProbeState> earlyIdle) {
    Platform::Di::ContainerBuilder builder;
    builder.RegisterInstance<Tolvar::ITime>(time);
    // As the game scope does: the quest end state right before the runtime.
    builder.RegisterInstance<ProbeState>(earlyIdle).As<IFsmState>();
    builder.RegisterInstance<ProbeState>(endQuest).As<IFsmState>();
    FsmInstaller::DoInstall(builder);
    return builder.Build();
}

TEST(FsmInstallerTest, TheInstalledRuntimePublishesItsServicesBuildsAndTicksBrains) {
    Journal().clear();
    auto time = std::make_shared<FakeTime>();
    auto endQuest = std::make_shared<ProbeState>(FsmState::EndQuest);
    auto earlyIdle = std::make_shared<ProbeState>(FsmState::Idle);
    auto scope = BuildGameScope(time, endQuest, earlyIdle);

    auto context = scope->Resolve<FsmContext>();
    EXPECT_EQ(FsmContext::Static(), context.get());
    EXPECT_EQ(FsmDependencies::Time(), time.get());
    EXPECT_EQ(FsmDependencies::Statistics(), nullptr) << "a scope without a statistics store publishes none";

    auto implementations = scope->Resolve<IFsmImplementations>();
    // Compares addresses, since a state of the same kind from elsewhere would report the same
    // StateId.
    EXPECT_EQ(&implementations->Get(FsmState::EndQuest), endQuest.get());
    EXPECT_NE(&implementations->Get(FsmState::Idle), earlyIdle.get()) << "the runtime's own Idle comes later and wins";
    EXPECT_EQ(implementations->Get(FsmState::Idle).StateId(), FsmState::Idle);
    EXPECT_EQ(implementations->Get(FsmState::End).StateId(), FsmState::End);
    EXPECT_EQ(implementations->Get(FsmState::Actions).StateId(), FsmState::Actions);
    // Start has no implementation to look up, although each graph begins with a start node; asking
    // for one throws.
    EXPECT_THROW(implementations->Get(FsmState::Start), Tolvar::Database::KeyNotFoundException);

    auto graph =
        GraphDocument::Parse(Document(R"([{"id": 1, "name": "Start", "type": "StartNode", "outputs": [{"to": 2}]},
                     {"id": 2, "name": "Wait", "type": "IdleNode", "outputs": [{"to": 3, "trigger": "Go"}]},
                     {"id": 3, "name": "End", "type": "EndNode"}])"),
                             "installed", TestRegistry());
    // Passes through Start and comes to rest in Wait, whose only way out needs the trigger Go.
    const Entity brain = scope->Resolve<IFsmFactory>()->CreateAndRun(graph, EntityReference::Null);
    auto feature = scope->Resolve<FsmFeature>();
    EXPECT_EQ(feature, scope->Resolve<FsmFeature>()) << "one step object per scope";
    FsmResources::DoTrigger(brain, "Go");
    // The trigger has no effect until the step runs. The step then takes the brain to End, which
    // switches Active off but leaves the component on the brain, so it can still be read.
    feature->Execute();
    EXPECT_FALSE(context->Brains().Get<Active>(brain).IsTrue);

    // Ending the scope has to clear the static pointers and the brains: a new publisher is refused
    // while an old one lives, so the second scope below could not be installed otherwise.
    scope->Dispose();
    EXPECT_EQ(FsmContext::Static(), nullptr);
    EXPECT_EQ(FsmDependencies::Time(), nullptr);
    EXPECT_TRUE(FsmResources::Brains().empty());

    // The next game scope installs again from a clean slate.
    auto next = BuildGameScope(time, endQuest, earlyIdle);
    EXPECT_EQ(FsmDependencies::Time(), time.get());
    EXPECT_NE(FsmContext::Static(), nullptr);
    next->Dispose();
}

TEST(FsmInstallerTest, ASecondPublisherWhileTheFirstLivesFails) {
    auto time = std::make_shared<FakeTime>();
    FsmDependencies first(nullptr, nullptr, nullptr, time);
    // The constructor must refuse before it touches the static values, because the first publisher
    // is still in use.
    EXPECT_THROW(FsmDependencies(nullptr, nullptr, nullptr, time), std::logic_error);
    EXPECT_EQ(FsmDependencies::Time(), time.get()) << "the failed one changed nothing";
}

}  // namespace
}  // namespace FsmTest
