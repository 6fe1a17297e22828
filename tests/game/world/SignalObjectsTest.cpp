// Signal objects: the default arrives through the feature at the first tick, every set counts, and
// the behaviours switch, pass on, swing and crumble.

#include <vector>

#include "SceneFixture.hpp"
#include "game/world/SignalObjects.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;
using Ecs::Entity;

// Keeps the signals it receives, in order. Several recorders can also share one log, to which each
// adds its name, so that a test sees the order in which they were called.
class Recorder final : public SignalObjectBehaviour {
public:
    explicit Recorder(std::vector<std::string>* log = nullptr, std::string name = "") : _log(log), _name(name) {}
    void OnChanged(const SignalData& signal) override {
        seen.push_back(signal);
        if (_log) _log->push_back(_name);
    }
    std::vector<SignalData> seen;

private:
    // Not owned and may be null, in which case only the signals are kept. A log that is given has
    // to outlive the recorder's calls.
    std::vector<std::string>* _log;
    std::string _name;
};

class SignalObjectsTest : public SceneFixture {
protected:
    // Subscribes before a test spawns anything, so that the feature notices the defaults written
    // at the spawn.
    SignalObjectsTest() { feature.Subscribe(game); }

    // Spawns an entity whose signal starts as initial and is passed to the behaviour. The sub is
    // filled in before SpawnNew, which works from these values.
    Entity SpawnSignal(SignalObjectBehaviour& behaviour, SignalData initial) {
        ArchBehaviour& arch = MakeBehaviour("Signal");
        auto sub = AddSub<SignalObjectSub>(arch);
        sub->_default = initial;
        sub->_behaviour = Platform::Weak<SignalObjectBehaviour>::From(&behaviour);
        // Holds only the latest behaviour: a test that spawns twice has to save the first one
        // itself.
        owner = &arch;
        return SpawnNew(arch);
    }

    SignalObjectFeature feature;
    ArchBehaviour* owner = nullptr;
};

TEST_F(SignalObjectsTest, TheDefaultArrivesAtTheFirstTickAndEverySetCounts) {
    auto& recorder = scenes.CreateGameObject("Lamp").AddComponent<Recorder>();
    const Entity entity = SpawnSignal(recorder, SignalData{true, 0.5f});
    EXPECT_TRUE(recorder.seen.empty()) << "nothing before the feature runs";
    feature.Execute(game);
    EXPECT_EQ(recorder.seen, (std::vector<SignalData>{{true, 0.5f}}));
    // The same value as before, so a feature that compared old and new values would miss it.
    game.Set(entity, SignalData{true, 0.5f});
    feature.Execute(game);
    EXPECT_EQ(recorder.seen.size(), 2u) << "writing the same value again is a change";
}

TEST_F(SignalObjectsTest, DespawnFreesExactlyTheSlotSpawnTook) {
    auto& keep = scenes.CreateGameObject("Keep").AddComponent<Recorder>();
    auto& recorder = scenes.CreateGameObject("Lamp").AddComponent<Recorder>();
    SpawnSignal(keep, {});
    ArchBehaviour* first = owner;
    const Entity entity = SpawnSignal(recorder, {});
    // Read before the despawn, since the entity no longer has its components afterwards.
    const ComponentHandle slot = game.Get<ComponentHandle>(entity);
    owner->Despawn(game, entity);
    EXPECT_FALSE(game.Has<SignalData>(entity));
    EXPECT_FALSE(GameResources::Components().Contains(slot));
    // The one slot left belongs to the other signal object, whose behaviour also keeps its entity.
    EXPECT_EQ(GameResources::Components().Count(), 1);
    EXPECT_NE(first->Agent(), Entity::Null);
}

TEST_F(SignalObjectsTest, SetActiveFollowsTheSignalUnlessInverted) {
    struct Case {
        bool invert;
        bool signal;
        bool active;
    };
    // The target ends up active exactly when signal and invert differ.
    for (const Case c :
         {Case{false, true, true}, Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        Platform::GameObject& target = scenes.CreateGameObject("Target");
        // Starts in the opposite of the expected state, so a behaviour that did nothing would fail
        // in each case.
        target.SetActive(!c.active);
        auto& behaviour = scenes.CreateGameObject("Switch").AddComponent<SetActiveSignalObjectBehaviour>();
        behaviour._target = Platform::Weak<Platform::GameObject>::From(&target);
        behaviour._invert = c.invert;
        behaviour.OnChanged(SignalData{c.signal, 0});
        EXPECT_EQ(target.IsActiveSelf(), c.active) << "invert " << c.invert << " signal " << c.signal;
    }
}

TEST_F(SignalObjectsTest, ArraysPassTheSignalDepthFirstInOrder) {
    std::vector<std::string> log;
    auto& a = scenes.CreateGameObject("A").AddComponent<Recorder>(&log, "a");
    auto& b = scenes.CreateGameObject("B").AddComponent<Recorder>(&log, "b");
    auto& c = scenes.CreateGameObject("C").AddComponent<Recorder>(&log, "c");
    auto& inner = scenes.CreateGameObject("Inner").AddComponent<ArraySignalObjectBehaviour>();
    inner._target = {Platform::Weak<SignalObjectBehaviour>::From(&b), Platform::Weak<SignalObjectBehaviour>::From(&c)};
    auto& outer = scenes.CreateGameObject("Outer").AddComponent<ArraySignalObjectBehaviour>();
    // The nested array comes first, so its own targets b and c are called before a. Passing the
    // signal on level by level would have put a first.
    outer._target = {Platform::Weak<SignalObjectBehaviour>::From(&inner),
                     Platform::Weak<SignalObjectBehaviour>::From(&a)};
    outer.OnChanged(SignalData{true, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(SignalObjectsTest, BarricadeCrumblesPieceByPieceThenHides) {
    Platform::Tweening::TweenRunner runner(loop);
    Platform::GameObject& barricade = scenes.CreateGameObject("Barricade");
    auto& behaviour = barricade.AddComponent<HideBarricadeSignalObjectBehaviour>();
    std::vector<Platform::Transform*> pieces;
    // The pieces are children of the barricade and are listed in the order in which they are to
    // crumble.
    for (int i = 0; i < 3; ++i) {
        Platform::GameObject& piece = scenes.CreateGameObject("Piece", &barricade.GetTransform());
        pieces.push_back(&piece.GetTransform());
        behaviour._transform.push_back(Platform::Weak<Platform::Transform>::From(&piece.GetTransform()));
    }
    behaviour._delay = {0.1f, 0.3f};
    behaviour._off.To = {0, 0, 0};
    behaviour._off.Duration = 0.2f;

    behaviour.OnChanged(SignalData{false, 0});
    // Five frames give a wrongly started animation time to show in the first piece's scale.
    loop.RunFrames(5);
    EXPECT_EQ(pieces[0]->GetLocalScale(), (Platform::Vector3{1, 1, 1})) << "false does nothing";

    behaviour.OnChanged(SignalData{true, 0});
    // Three pieces of 0.2 s and three pauses of 0.1 to 0.3 s, then half a second: 1.4 to 2.0 s.
    loop.RunFrames(60);  // one second at 60 frames per second
    // After one second the first piece is done, at 0.3 + 0.2 = 0.5 s at the latest, while the
    // barricade cannot be hidden before 1.4 s.
    EXPECT_EQ(pieces[0]->GetLocalScale(), (Platform::Vector3{0, 0, 0}));
    EXPECT_TRUE(barricade.IsActiveSelf());
    // Together 130 frames, about 2.17 s, which is past the longest possible run of 2.0 s.
    loop.RunFrames(70);
    EXPECT_EQ(pieces[2]->GetLocalScale(), (Platform::Vector3{0, 0, 0}));
    EXPECT_FALSE(barricade.IsActiveSelf());
}

TEST_F(SignalObjectsTest, LeverSwingsToTheChosenSide) {
    Platform::Tweening::TweenRunner runner(loop);
    Platform::GameObject& handle = scenes.CreateGameObject("Handle");
    auto& lever = scenes.CreateGameObject("Lever").AddComponent<LeverSignalObjectBehaviour>();
    lever._transform = Platform::Weak<Platform::Transform>::From(&handle.GetTransform());
    lever._on.To = {0, 0, 45};
    lever._on.Duration = 0.1f;
    lever._off.To = {0, 0, 0};
    lever._off.Duration = 0.1f;
    lever.OnChanged(SignalData{true, 0});
    // Twenty frames are about 0.33 s, well beyond the swing of 0.1 s.
    loop.RunFrames(20);
    EXPECT_NEAR(handle.GetTransform().GetLocalEulerAngles().z, 45.0f, 0.01f);
    lever.OnChanged(SignalData{false, 0});
    loop.RunFrames(20);
    const float z = handle.GetTransform().GetLocalEulerAngles().z;
    // An angle back at zero may be read as a value just under 360, so both ends of the circle are
    // accepted.
    EXPECT_TRUE(std::abs(z) < 0.01f || std::abs(z - 360.0f) < 0.01f) << z;
}

}  // namespace
}  // namespace WorldTest
