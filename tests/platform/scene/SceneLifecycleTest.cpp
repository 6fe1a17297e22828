/*
 * Pins down which callbacks a behaviour receives, and in what order, as objects are created,
 * activated, reparented, updated, destroyed and unloaded. A recording behaviour appends one line
 * per callback to a log shared by the test, and taking the log also empties it, so each
 * expectation covers only what happened since the last one. Several tests change the scene from
 * inside an update to fix what a running pass may still call. The last test drives the manager
 * through player loops instead of calling its passes directly.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/SceneManager.hpp"

namespace Platform {
namespace {

using Log = std::vector<std::string>;

// Logs each callback as "name.callback", for example "A.Awake". The log is held by reference, so
// it must exist for as long as callbacks can arrive.
class Recorder : public Behaviour {
public:
    explicit Recorder(Log& log, std::string tag = "") : _log(log), _tag(std::move(tag)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        Add("Update");
        // The hook runs after the entry is written, so whatever it triggers is logged behind
        // "Update".
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Add(focus ? "Focus" : "Unfocus"); }
    void OnApplicationPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Add("Quit"); }
    std::function<void()> onUpdate;

private:
    // Without a tag the object's name is read at the time of the call.
    void Add(const std::string& what) { _log.push_back((_tag.empty() ? GetName() : _tag) + "." + what); }
    Log& _log;
    std::string _tag;
};

class SceneLifecycleTest : public ::testing::Test {
protected:
    // With no parent the object becomes a root of the active scene.
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return scenes.CreateGameObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    }
    // Returns the entries so far and leaves the log empty; tests also call it just to drop the
    // setup callbacks.
    Log TakeLog() { return std::exchange(log, {}); }
    SceneManager scenes;
    Log log;
};

// Awake and OnEnable arrive inside AddComponent, while Start waits for the next update pass and
// comes once, so the second Update logs only "A.Update".
TEST_F(SceneLifecycleTest, AddOnActiveObjectAwakesAndEnablesThenStartsBeforeFirstUpdate) {
    GameObject& a = Make("A");
    a.AddComponent<Recorder>(log);
    EXPECT_EQ(TakeLog(), (Log{"A.Awake", "A.OnEnable"}));
    scenes.Update();
    scenes.LateUpdate();
    EXPECT_EQ(TakeLog(), (Log{"A.Start", "A.Update", "A.LateUpdate"}));
    scenes.Update();
    EXPECT_EQ(TakeLog(), (Log{"A.Update"}));
}

// Start is a step of its own: both objects are started before either is updated, so an Update can
// rely on the Start of its neighbours that were waiting in the same pass.
TEST_F(SceneLifecycleTest, StartsOfAPassRunBeforeItsUpdates) {
    Make("A").AddComponent<Recorder>(log);
    Make("B").AddComponent<Recorder>(log);
    TakeLog();
    scenes.Update();
    EXPECT_EQ(TakeLog(), (Log{"A.Start", "B.Start", "A.Update", "B.Update"}));
}

TEST_F(SceneLifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    GameObject& a = Make("A");
    a.SetActive(false);
    a.AddComponent<Recorder>(log);
    scenes.Update();
    EXPECT_TRUE(TakeLog().empty());
    a.SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"A.Awake", "A.OnEnable"}));
    // Awake belongs to the first activation only; later switches give just OnDisable and OnEnable.
    a.SetActive(false);
    a.SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"A.OnDisable", "A.OnEnable"}));
}

TEST_F(SceneLifecycleTest, ActivationWalksParentBeforeChildrenInSiblingOrder) {
    GameObject& p = Make("P");
    p.SetActive(false);
    GameObject& c1 = Make("C1", &p);
    GameObject& c2 = Make("C2", &p);
    GameObject& g = Make("G", &c1);
    // The recorders are added in an order unlike the tree, so the log can match only if activation
    // follows the hierarchy. The walk goes depth first: P, C1, then G below C1, and C2 last,
    // although G was created after C2.
    for (GameObject* o : {&g, &c2, &c1, &p}) o->AddComponent<Recorder>(log);
    EXPECT_TRUE(TakeLog().empty());
    p.SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"P.Awake", "P.OnEnable", "C1.Awake", "C1.OnEnable", "G.Awake", "G.OnEnable", "C2.Awake",
                              "C2.OnEnable"}));
    // Deactivation takes the same order, parent first, rather than the reverse.
    p.SetActive(false);
    EXPECT_EQ(TakeLog(), (Log{"P.OnDisable", "C1.OnDisable", "G.OnDisable", "C2.OnDisable"}));
}

// Activating the parent must not wake a child whose own flag is off, and being active in the
// hierarchy needs both flags.
TEST_F(SceneLifecycleTest, ChildSeesItsOwnInactiveFlagUnderAnActivatedParent) {
    GameObject& p = Make("P");
    p.SetActive(false);
    GameObject& c = Make("C", &p);
    c.SetActive(false);
    c.AddComponent<Recorder>(log);
    p.SetActive(true);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(c.IsActiveInHierarchy());
    EXPECT_TRUE(p.IsActiveInHierarchy());
}

TEST_F(SceneLifecycleTest, ReparentingUnderInactiveParentDisablesAndBackEnablesWithoutSecondAwake) {
    GameObject& hidden = Make("Hidden");
    hidden.SetActive(false);
    GameObject& shown = Make("Shown");
    GameObject& c = Make("C", &shown);
    c.AddComponent<Recorder>(log);
    TakeLog();
    // The object's own flag never changes here; moving it below an inactive parent is enough to
    // disable it.
    c.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(TakeLog(), (Log{"C.OnDisable"}));
    EXPECT_FALSE(c.IsActiveInHierarchy());
    c.GetTransform().SetParent(&shown.GetTransform());
    EXPECT_EQ(TakeLog(), (Log{"C.OnEnable"}));
    // Going from an active parent to the root leaves it active in the hierarchy, so no callback is
    // due.
    c.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(&c.GetScene(), scenes.GetActiveScene().get());
}

TEST_F(SceneLifecycleTest, DisabledBehaviourAwakesButNeitherEnablesNorStartsUntilEnabled) {
    GameObject& a = Make("A");
    // The object is switched off first so that the behaviour can be disabled before it wakes. On
    // an active object, AddComponent would already have called Awake and OnEnable.
    a.SetActive(false);
    auto& r = a.AddComponent<Recorder>(log);
    r.SetEnabled(false);
    a.SetActive(true);
    scenes.Update();
    // Awake depends on the object being active, not on the behaviour being enabled; OnEnable,
    // Start and Update need both.
    EXPECT_EQ(TakeLog(), (Log{"A.Awake"}));
    EXPECT_FALSE(r.IsActiveAndEnabled());
    r.SetEnabled(true);
    scenes.Update();
    EXPECT_EQ(TakeLog(), (Log{"A.OnEnable", "A.Start", "A.Update"}));
    r.SetEnabled(false);
    scenes.Update();
    EXPECT_EQ(TakeLog(), (Log{"A.OnDisable"}));
}

// A behaviour that only holds data (a mesh to draw) is enabled, disabled and destroyed like any other,
// but no frame pass visits it.
class Holder : public Recorder {
public:
    using Recorder::Recorder;

protected:
    // Returning false keeps it out of Start, Update and LateUpdate, and out of the application
    // pause message too, as the test below shows.
    bool TakesFramePasses() const override { return false; }
};

TEST_F(SceneLifecycleTest, ABehaviourOutOfTheFramePassesStillEnablesDisablesAndIsDestroyed) {
    GameObject& a = Make("A");
    a.AddComponent<Holder>(log);
    Make("B").AddComponent<Recorder>(log);
    TakeLog();
    scenes.Update();
    scenes.LateUpdate();
    scenes.SendApplicationPause(true);
    // Only B appears, though A's behaviour is active and enabled throughout.
    EXPECT_EQ(TakeLog(), (Log{"B.Start", "B.Update", "B.LateUpdate", "B.Pause"}));
    a.SetActive(false);
    a.SetActive(true);
    scenes.Destroy(a);
    EXPECT_EQ(TakeLog(), (Log{"A.OnDisable", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(SceneLifecycleTest, DestroyDisablesThenDestroysTheSubtreeAndHandlesReadAbsent) {
    GameObject& p = Make("P");
    GameObject& c = Make("C", &p);
    p.AddComponent<Recorder>(log);
    auto& childRecorder = c.AddComponent<Recorder>(log);
    TakeLog();
    Weak<GameObject> parentHandle = Weak<GameObject>::From(&p);
    Weak<Recorder> childHandle = Weak<Recorder>::From(&childRecorder);
    p.Destroy();
    // The whole subtree is disabled before anything in it is destroyed, so during OnDestroy no
    // behaviour of the subtree is still enabled.
    EXPECT_EQ(TakeLog(), (Log{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    // A handle to a destroyed object tests as false, and using it anyway throws instead of
    // reaching the old object.
    EXPECT_THROW(parentHandle->GetName(), MissingReferenceError);
    EXPECT_EQ(scenes.GetActiveScene()->GetRootCount(), 0);
    scenes.Update();
    EXPECT_TRUE(TakeLog().empty());
}

// OnDestroy is paired with Awake: an object that never woke is removed without a callback.
TEST_F(SceneLifecycleTest, NeverActivatedObjectGetsNoDestroyCallback) {
    GameObject& a = Make("A");
    a.SetActive(false);
    a.AddComponent<Recorder>(log);
    a.Destroy();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SceneLifecycleTest, DestroyingItselfDuringUpdateIsSafeAndStopsItsCallbacks) {
    GameObject& a = Make("A");
    auto& r = a.AddComponent<Recorder>(log);
    Make("B").AddComponent<Recorder>(log);
    // The object is destroyed while its own Update is on the stack. Its OnDisable and OnDestroy
    // come at once, before B is updated, and the pass still goes on to B.
    r.onUpdate = [&a] { a.Destroy(); };
    TakeLog();
    scenes.Update();
    EXPECT_EQ(TakeLog(), (Log{"A.Start", "B.Start", "A.Update", "A.OnDisable", "A.OnDestroy", "B.Update"}));
    scenes.Update();
    EXPECT_EQ(TakeLog(), (Log{"B.Update"}));
}

TEST_F(SceneLifecycleTest, BehaviourAddedDuringUpdateStartsOnTheNextPass) {
    GameObject& a = Make("A");
    auto& r = a.AddComponent<Recorder>(log);
    // The hook clears itself, so one late object is made and the second pass adds no more.
    r.onUpdate = [&] {
        Make("Late").AddComponent<Recorder>(log);
        r.onUpdate = nullptr;
    };
    scenes.Update();
    // The newcomer wakes at once but has missed the start step of the running pass, so it gets
    // neither Start nor Update until the next one.
    EXPECT_EQ(TakeLog(), (Log{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "Late.Awake", "Late.OnEnable"}));
    scenes.Update();
    EXPECT_EQ(TakeLog(), (Log{"Late.Start", "A.Update", "Late.Update"}));
}

// Disabled and enabled again within a pass, a behaviour the pass already called is not called again,
// and one it had not reached yet still is, once.
TEST_F(SceneLifecycleTest, ReEnabledDuringAPassIsUpdatedOnlyWhenNotReachedYet) {
    GameObject& a = Make("A");
    auto& ra = a.AddComponent<Recorder>(log);
    auto& rb = Make("B").AddComponent<Recorder>(log);
    auto& rc = Make("C").AddComponent<Recorder>(log);
    // Gets the Starts out of the way, so that the pass under test logs updates only.
    scenes.Update();
    TakeLog();
    // B is in the middle: when its hook toggles all three, A has been updated, C has not, and B is
    // being updated. Only "C.Update" may follow.
    rb.onUpdate = [&] {
        for (Behaviour* r : {static_cast<Behaviour*>(&ra), static_cast<Behaviour*>(&rc)}) {
            r->SetEnabled(false);
            r->SetEnabled(true);
        }
        rb.SetEnabled(false);
        rb.SetEnabled(true);
    };
    scenes.Update();
    EXPECT_EQ(TakeLog(), (Log{"A.Update", "B.Update", "A.OnDisable", "A.OnEnable", "C.OnDisable", "C.OnEnable",
                              "B.OnDisable", "B.OnEnable", "C.Update"}));
    rb.onUpdate = nullptr;
    // Toggled between passes, A keeps its place ahead of B and C in the next update.
    a.SetActive(false);
    a.SetActive(true);
    scenes.Update();
    EXPECT_EQ(TakeLog(), (Log{"A.OnDisable", "A.OnEnable", "A.Update", "B.Update", "C.Update"}));
}

// Only the behaviours that have work in a pass keep being called in it.
TEST_F(SceneLifecycleTest, APassStopsVisitingBehavioursWithoutThatCallback) {
    // Overrides LateUpdate alone, so it has no work in the start and update steps.
    struct OnlyLate : Behaviour {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    auto& only = Make("Late").AddComponent<OnlyLate>();
    Make("A").AddComponent<Recorder>(log);
    // Several frames give the passes time to drop the callbacks that a behaviour does not
    // override.
    for (int i = 0; i < 3; ++i) {
        scenes.Update();
        scenes.LateUpdate();
    }
    EXPECT_EQ(only.late, 3);
    // The counter keeps growing, so the frame is measured as a difference.
    const std::uint64_t before = scenes.PassCalls();
    scenes.Update();
    scenes.LateUpdate();
    EXPECT_EQ(scenes.PassCalls() - before, 3u);  // A's two and OnlyLate's late update
    // Enabling again must bring back the LateUpdate call. The count was 3 after the loop, the
    // measured frame made it 4 and the frame below makes it 5.
    only.SetEnabled(false);
    only.SetEnabled(true);
    scenes.Update();
    scenes.LateUpdate();
    EXPECT_EQ(only.late, 5);
}

TEST_F(SceneLifecycleTest, DestroyingOneComponentLeavesTheObject) {
    GameObject& a = Make("A");
    auto& r = a.AddComponent<Recorder>(log);
    TakeLog();
    a.DestroyComponent(r);
    EXPECT_EQ(TakeLog(), (Log{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    // The transform cannot be removed on its own; asking for it throws.
    EXPECT_THROW(a.DestroyComponent(a.GetTransform()), std::invalid_argument);
}

TEST_F(SceneLifecycleTest, ApplicationEventsReachOnlyActiveAndEnabledBehaviours) {
    Make("A").AddComponent<Recorder>(log);
    GameObject& b = Make("B");
    b.AddComponent<Recorder>(log);
    // B is awake but inactive, so none of the three messages may reach it.
    b.SetActive(false);
    TakeLog();
    scenes.SendApplicationFocus(false);
    scenes.SendApplicationPause(true);
    scenes.SendApplicationQuit();
    EXPECT_EQ(TakeLog(), (Log{"A.Unfocus", "A.Pause", "A.Quit"}));
}

TEST_F(SceneLifecycleTest, UnloadingASceneDestroysItsObjectsButKeepsTheKeptOnes) {
    auto level = scenes.CreateScene("Level");
    // New objects go to the active scene, so this must come before they are made.
    scenes.SetActiveScene(*level);
    GameObject& a = Make("A");
    a.AddComponent<Recorder>(log);
    GameObject& kept = Make("Kept");
    kept.AddComponent<Recorder>(log);
    // Moves the object to the manager's keep scene, out of reach of the unload below.
    scenes.DontDestroyOnLoad(kept);
    TakeLog();
    int unloaded = 0;
    // Adds 1 only for the scene named "Level", so the total also shows that the name can still be
    // read in the handler.
    scenes.SubscribeSceneUnloaded([&](Scene& s) { unloaded += s.GetName() == "Level"; });
    scenes.UnloadScene(*level);
    EXPECT_EQ(TakeLog(), (Log{"A.OnDisable", "A.OnDestroy"}));
    // The handle still works after the unload and reports the scene as not loaded.
    EXPECT_FALSE(level->IsLoaded());
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(scenes.GetKeepScene().FindRoot("Kept"), &kept);
    EXPECT_EQ(scenes.GetSceneByName("Level"), nullptr);
}

// A bound loop that is not the current one still runs: rebinding or destroying the manager must leave it.
TEST(SceneManagerBinding, PassesLeaveALoopThatIsNotCurrent) {
    // Declared before the manager, because the recorder writes to it while the manager is being
    // destroyed.
    Log log;
    PlayerLoop first;
    auto scenes = std::make_unique<SceneManager>();
    scenes->CreateGameObject("A").AddComponent<Recorder>(log);
    scenes->BindToLoop(first);
    PlayerLoop second;  // current from here on
    // Binding to the second loop must also take the passes out of the first, or a frame of the
    // first would still update A.
    scenes->BindToLoop(second);
    log.clear();
    first.RunFrame();
    first.Raise(ApplicationEvent::FocusLost);
    EXPECT_EQ(log, Log{});
    second.RunFrame();
    EXPECT_EQ(log, (Log{"A.Start", "A.Update", "A.LateUpdate"}));
    // The first loop is bound again but is not the current one, so cleaning up only the current
    // loop would miss it.
    scenes->BindToLoop(first);
    scenes.reset();
    log.clear();
    first.RunFrame();  // a pass left behind would run on the destroyed manager
    first.Raise(ApplicationEvent::FocusLost);
    EXPECT_EQ(log, Log{});
}

}  // namespace
}  // namespace Platform
