/*
 * Checks the window stack as a whole by comparing journal lines in their exact order. A table of
 * cases brings a fresh world into some state, runs one operation and compares the lines written
 * and the windows left on the stack. Further tests start operations by hand to catch them midway:
 * how they queue at the gate, and what happens when the scope ends under them. The rest cover
 * frame updates, failing listeners and views, and the start window. StackWorld adds the stack's
 * own events to the journal, so they appear in sequence with those of the panels.
 */
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WindowTestWorld.hpp"
#include "platform/core/Log.hpp"

namespace Tolvar::Quendle::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

// Journal lines every first open of a window writes once its views have loaded, then its show.
Lines Show(const std::string& w) {
    return {w + ".OnBeforeShow", w + ".OnShow", w + ".Subscribe", w + "=Active", "changed " + w, w + ".OnAfterShow"};
}
// The progress lines frame a real load, and the view model line follows only when the load
// succeeded. A window that is already loaded writes none of the three.
Lines FirstLoad(const std::string& w) { return {"progress shown", "progress hidden", "viewmodel " + w}; }
// The long form is for a window that still has its subscriptions, normally the top one. The short
// form is for one in the background, which was unsubscribed when it was covered, and its state
// reads "Background" instead of "Closed".
Lines Hide(const std::string& w, bool unsubscribe = true) {
    if (unsubscribe) return {w + ".OnBeforeHide", w + "=Closed", w + ".Unsubscribe", w + ".OnHide", w + ".OnAfterHide"};
    return {w + ".OnBeforeHide", w + "=Background", w + ".OnHide", w + ".OnAfterHide"};
}
// Gaining focus does not include OnGainFocus here, because the stack may announce the changed
// window in between. The cases add that line themselves; losing focus starts with its event.
Lines Focus(const std::string& w, bool gained) {
    if (gained) return {w + ".Subscribe", w + "=Active"};
    return {w + ".OnLostFocus", w + ".Unsubscribe", w + "=Background"};
}
Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class StackWorld : public WindowTestWorld {
public:
    // Listens to the stack before any window is opened, so that no event is missed. No start
    // window is asked for, and the stack begins empty.
    StackWorld() {
        Compose();
        auto& events = stack->Events();
        kept.push_back(events.OnWindowChanged.Subscribe(
            Callback<void(AWindow<Context>* const&)>::Bind<&StackWorld::Changed>(this)));
        kept.push_back(events.OnShowProgressBar.Subscribe(Callback<void()>::Bind<&StackWorld::ProgressShown>(this)));
        kept.push_back(events.OnHideProgressBar.Subscribe(Callback<void()>::Bind<&StackWorld::ProgressHidden>(this)));
    }
    void Changed(AWindow<Context>* const& window) { journal.Write("changed " + window->Panels().Name()); }
    void ProgressShown() { journal.Write("progress shown"); }
    void ProgressHidden() { journal.Write("progress hidden"); }
    // Belongs to the derived class and is therefore destroyed before the base disposes the scope,
    // so no stack event can call a world that is half gone.
    std::vector<Platform::Subscription> kept;

    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        // The bottom window comes first and the top one last, as in {"Hud", "A"}.
        for (auto& w : stack->Stack()) names.push_back(w->Panels().Name());
        return names;
    }
};

struct OperationCase {
    const char* name;
    // Brings the stack into its starting state. The lines it writes are cleared before the
    // operation runs.
    std::function<void(StackWorld&)> before;
    std::function<Platform::Task<>(Stack&)> operation;
    // The complete list of lines: one too many, one missing or one out of place fails the case. An
    // empty list means the operation must do nothing visible.
    Lines expected;
    std::vector<std::string> stackAfter;
};

// Leaves Hud in the background and A on top, both loaded; most cases about closing start from
// here.
void OpenHudThenA(StackWorld& w) {
    w.Run(w.stack->Open<HudWindow>());
    w.Run(w.stack->Open<AWindowUnderTest>(EWindowOpenMethod::Default, 7));
}

const OperationCase OperationCases[] = {
    {"FirstOpenLoadsThenShows",
     [](StackWorld&) {},
     [](Stack& s) { return s.Open<HudWindow>(); },
     Join({FirstLoad("Hud"), Show("Hud")}),
     {"Hud"}},
    {"OpenDefaultSendsTopToBackgroundAndHandsArgument",
     [](StackWorld& w) { w.Run(w.stack->Open<HudWindow>()); },
     [](Stack& s) { return s.Open(std::type_index(typeid(AWindowUnderTest)), 7); },
     Join({Focus("Hud", false), FirstLoad("A"), {"A.Open 7"}, Show("A")}),
     {"Hud", "A"}},
    {"OpenRemoveCurrentClosesTop",
     OpenHudThenA,
     [](Stack& s) { return s.Open<BWindow>(EWindowOpenMethod::RemoveCurrent); },
     Join({Hide("A"), FirstLoad("B"), Show("B")}),
     {"Hud", "B"}},
    {"OpenClearStackClosesEveryWindow",
     OpenHudThenA,
     [](Stack& s) { return s.Open<BWindow>(EWindowOpenMethod::ClearStack); },
     // The background Hud is unsubscribed a second time, as every cleared window is.
     Join({Hide("A"), Hide("Hud"), FirstLoad("B"), Show("B")}),
     {"B"}},
    {"ReopenFindsNothingToLoad",
     [](StackWorld& w) {
         // After the back A is closed but still loaded, so opening it again passes on the argument
         // and shows it without progress or view model lines.
         OpenHudThenA(w);
         w.Run(w.stack->Back());
     },
     [](Stack& s) { return s.Open<AWindowUnderTest>(EWindowOpenMethod::Default, 8); },
     Join({Focus("Hud", false), {"A.Open 8"}, Show("A")}),
     {"Hud", "A"}},
    {"OpenOfTheTopDoesNothing",
     OpenHudThenA,
     [](Stack& s) { return s.Open<AWindowUnderTest>(EWindowOpenMethod::Default, 9); },
     {},
     {"Hud", "A"}},
    {"OpenOfALowerWindowMovesIt",
     [](StackWorld& w) {
         // The stack is Hud, A, B. A moves from the middle to the top instead of appearing twice,
         // and only B, the former top, loses focus.
         OpenHudThenA(w);
         w.Run(w.stack->Open<BWindow>());
     },
     [](Stack& s) { return s.Open<AWindowUnderTest>(EWindowOpenMethod::Default, 3); },
     Join({Focus("B", false), {"A.Open 3"}, Show("A")}),
     {"Hud", "B", "A"}},
    {"BackAnnouncesTheClosedWindow",
     OpenHudThenA,
     [](Stack& s) { return s.Back(); },
     Join({Hide("A"), Focus("Hud", true), {"changed A", "Hud.OnGainFocus"}}),
     {"Hud"}},
    {"RootUnsubscribesOnlyTheFormerTop",
     [](StackWorld& w) {
         // With Hud, A, B on the stack, B is closed in full while A, already unsubscribed when B
         // covered it, takes the short form. The window announced is Hud, the new top, whereas a
         // back announces the one it closed.
         OpenHudThenA(w);
         w.Run(w.stack->Open<BWindow>());
     },
     [](Stack& s) { return s.Root(); },
     Join({Hide("B"), Hide("A", false), Focus("Hud", true), {"changed Hud", "Hud.OnGainFocus"}}),
     {"Hud"}},
    {"CloseOfTheTopIsABack",
     OpenHudThenA,
     [](Stack& s) { return s.Close<AWindowUnderTest>(); },
     Join({Hide("A"), Focus("Hud", true), {"changed A", "Hud.OnGainFocus"}}),
     {"Hud"}},
    {"CloseOfALowerWindowLeavesTheTopItsFocus",
     [](StackWorld& w) {
         // A lies below B, so it is hidden in the short form and only then set to Closed. B stays
         // on top throughout and writes nothing.
         OpenHudThenA(w);
         w.Run(w.stack->Open<BWindow>());
     },
     [](Stack& s) { return s.Close<AWindowUnderTest>(); },
     Join({Hide("A", false), {"A=Closed", "changed A"}}),
     {"Hud", "B"}},
    {"CloseOfTheRootDoesNothing", OpenHudThenA, [](Stack& s) { return s.Close<HudWindow>(); }, {}, {"Hud", "A"}},
    {"CloseOfAWindowNotOpenDoesNothing",
     [](StackWorld& w) {
         // A has been created and loaded but is no longer on the stack, and closing it must not
         // touch Hud.
         OpenHudThenA(w);
         w.Run(w.stack->Back());
     },
     [](Stack& s) { return s.Close<AWindowUnderTest>(); },
     {},
     {"Hud"}},
    {"BackWithOneWindowDoesNothing",
     [](StackWorld& w) { w.Run(w.stack->Open<HudWindow>()); },
     [](Stack& s) { return s.Back(); },
     {},
     {"Hud"}},
    {"PreloadLoadsWithoutShowing",
     [](StackWorld& w) { w.Run(w.stack->Open<HudWindow>()); },
     [](Stack& s) { return s.Preload<BWindow>(); },
     FirstLoad("B"),
     {"Hud"}},
    {"PreloadOfALoadedWindowLoadsNothing",
     [](StackWorld& w) { w.Run(w.stack->Preload<BWindow>()); },
     [](Stack& s) { return s.Preload<BWindow>(); },
     {},
     {}},
    {"OpenAfterPreloadShowsWithoutProgress",
     [](StackWorld& w) { w.Run(w.stack->Preload<HudWindow>()); },
     [](Stack& s) { return s.Open<HudWindow>(); },
     Show("Hud"),
     {"Hud"}},
};

class StackOperationTest : public ::testing::TestWithParam<OperationCase> {};

TEST_P(StackOperationTest, WritesEventsInOrder) {
    const OperationCase& c = GetParam();
    // Made here and not in the fixture, so every case has its own stack, files and journal.
    StackWorld world;
    c.before(world);
    world.journal.lines.clear();
    world.Run(c.operation(*world.stack));
    EXPECT_THAT(world.journal.lines, ElementsAreArray(c.expected));
    EXPECT_THAT(world.StackNames(), ElementsAreArray(c.stackAfter));
    // Each operation must leave the gate open, even one that found nothing to do, or the next one
    // would wait for ever.
    EXPECT_FALSE(world.stack->IsOpenInProgress());
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, StackOperationTest, ::testing::ValuesIn(OperationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsControllerTest, ViewsFollowTheWindowState) {
    StackWorld w;
    w.Run(w.stack->Open<HudWindow>());
    w.Run(w.stack->Open<AWindowUnderTest>());
    // A window's views stay on screen in the background; the newest window is drawn last.
    EXPECT_TRUE(w.RootOf<HudWindow>().IsActiveSelf());
    // Hud's root is sibling 0 under the same canvas, and later siblings are drawn over earlier
    // ones.
    EXPECT_EQ(w.RootOf<AWindowUnderTest>().GetTransform().GetSiblingIndex(), 1);
    ASSERT_EQ(w.RootOf<AWindowUnderTest>().GetTransform().GetChildCount(), 1);
    EXPECT_EQ(w.RootOf<AWindowUnderTest>().GetTransform().GetChild(0).GetGameObject().GetName(), "AView");
    w.Run(w.stack->Back());
    // The back only switches the root off; the view stays loaded below it for the next open.
    EXPECT_FALSE(w.RootOf<AWindowUnderTest>().IsActiveSelf());
    // Preloading a window on screen hides it until it is shown again.
    w.Run(w.stack->Preload<HudWindow>());
    EXPECT_FALSE(w.RootOf<HudWindow>().IsActiveSelf());
}

TEST(WindowsControllerTest, EveryShownWindowUpdatesOncePerFrameUntilHidden) {
    StackWorld w;
    w.Run(w.stack->Open<HudWindow>());
    // The first update comes in the frame the open finished.
    EXPECT_THAT(w.journal.updates, ElementsAre("Hud"));
    w.Run(w.stack->Open<AWindowUnderTest>());
    // Drops the updates that came while A was opening, so that exactly the three frames below are
    // counted.
    w.journal.updates.clear();
    w.loop.RunFrames(3);
    // The background Hud keeps updating beside A.
    EXPECT_EQ(std::count(w.journal.updates.begin(), w.journal.updates.end(), "Hud"), 3);
    EXPECT_EQ(std::count(w.journal.updates.begin(), w.journal.updates.end(), "A"), 3);
    w.Run(w.stack->Open<BWindow>());
    w.Run(w.stack->Open<AWindowUnderTest>());  // moved up from below B, not stacked twice
    w.journal.updates.clear();
    w.loop.RunFrames(2);
    // If the move had left A's earlier update loop running beside a new one, this would be 4.
    EXPECT_EQ(std::count(w.journal.updates.begin(), w.journal.updates.end(), "A"), 2);
    w.Run(w.stack->Root());
    w.journal.updates.clear();
    w.loop.RunFrames(2);
    // The return to the root ends the loops of A and B, and only Hud's is left.
    EXPECT_THAT(w.journal.updates, ElementsAre("Hud", "Hud"));
}

TEST(WindowsControllerTest, FailingUpdateEndsOnlyThatWindowsLoop) {
    StackWorld w;
    struct Thrower {
        int calls = 0;
        void Throw() {
            // Throws on the second call only. The loop ends there, and after the reopening at the
            // end the count is already past 2, so the new loop is not broken again.
            if (++calls == 2) throw std::runtime_error("update broke");
        }
    } thrower;
    // The error count is shared by the whole process, so errors from earlier tests must not be
    // included.
    Platform::TaskErrors::ResetCount();
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    w.Run(w.stack->Open<HudWindow>());
    w.Run(w.stack->Open<AWindowUnderTest>());
    // The token is held to the end of the test; without it the throwing listener would be gone
    // before the first frame.
    const Platform::Subscription broken =
        w.stack->Find(std::type_index(typeid(HudWindow)))
            ->Bus()
            .Subscribe(EWindowEvent::OnUpdate, Callback<void()>::Bind<&Thrower::Throw>(&thrower));
    w.loop.RunFrames(3);
    // Three frames but one error, because the first failure ends Hud's loop and it is not called
    // again.
    EXPECT_EQ(Platform::TaskErrors::UnobservedCount(), 1);
    w.journal.updates.clear();
    w.loop.RunFrames(2);
    EXPECT_THAT(w.journal.updates, ElementsAre("A", "A"));
    // Shown again, the Hud gets a loop of its own again.
    w.Run(w.stack->Back());
    w.journal.updates.clear();
    w.loop.RunFrames(1);
    // The back gives Hud its focus, but only a show starts an update loop, and A's ended when it
    // was hidden.
    EXPECT_TRUE(w.journal.updates.empty());
    // B has to cover Hud first, since opening the window that is already on top does nothing.
    w.Run(w.stack->Open<BWindow>());
    w.Run(w.stack->Open<HudWindow>());
    w.journal.updates.clear();
    w.loop.RunFrames(2);
    EXPECT_EQ(std::count(w.journal.updates.begin(), w.journal.updates.end(), "Hud"), 2);
}

TEST(WindowsControllerTest, GateRunsOperationsOfOneFrameOneAfterAnother) {
    StackWorld w;
    w.Run(w.stack->Open<HudWindow>());
    w.journal.lines.clear();
    auto first = w.stack->Open<AWindowUnderTest>(EWindowOpenMethod::Default, 1);
    auto second = w.stack->Open<BWindow>();
    auto back = w.stack->Back();
    // The order of the starts decides the order at the gate: the first takes it, the other two
    // wait.
    first.Start();
    second.Start();
    back.Start();
    EXPECT_TRUE(w.stack->IsOpenInProgress());
    EXPECT_FALSE(second.IsCompleted());
    // The back is last in the queue, so its end means all three have ended.
    ASSERT_TRUE(w.loop.RunUntil([&] { return back.IsCompleted(); }, 100));
    // Completed may also mean failed; asking for the result brings out an exception that would
    // otherwise go unnoticed.
    first.Result();
    second.Result();
    back.Result();
    // A finished before B started; the back waited for both and closed B.
    EXPECT_THAT(w.journal.lines, ElementsAreArray(Join({Focus("Hud", false),
                                                        FirstLoad("A"),
                                                        {"A.Open 1"},
                                                        Show("A"),
                                                        Focus("A", false),
                                                        FirstLoad("B"),
                                                        Show("B"),
                                                        Hide("B"),
                                                        Focus("A", true),
                                                        {"changed B", "A.OnGainFocus"}})));
    EXPECT_FALSE(w.stack->IsOpenInProgress());
}

TEST(WindowsControllerTest, BacksWaitingBehindAnotherOperationRetestTheCount) {
    StackWorld w;
    w.Run(w.stack->Open<HudWindow>());
    w.Run(w.stack->Open<AWindowUnderTest>());
    // Holds the gate, so that both backs pass their first check and then have to wait.
    auto preload = w.stack->Preload<BWindow>();
    preload.Start();
    // Both see two windows when called; only the first to take the gate may pop one.
    auto first = w.stack->Back();
    auto second = w.stack->Back();
    first.Start();
    second.Start();
    ASSERT_TRUE(w.loop.RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 100));
    first.Result();
    second.Result();
    // The first back removes A. The second counts again once it has the gate, finds one window and
    // stops; trusting its first count of two, it would have taken Hud off as well.
    EXPECT_THAT(w.StackNames(), ElementsAre("Hud"));
    EXPECT_FALSE(w.stack->IsOpenInProgress());
}

TEST(WindowsControllerTest, BackAndRootWithOneWindowReturnWhileTheGateIsHeld) {
    StackWorld w;
    w.Run(w.stack->Open<HudWindow>());
    auto preload = w.stack->Preload<BWindow>();
    preload.Start();
    ASSERT_TRUE(w.stack->IsOpenInProgress());
    auto back = w.stack->Back();
    auto root = w.stack->Root();
    back.Start();
    root.Start();
    // With one window there is nothing to close, so both return on Start without queuing, while
    // the preload still holds the gate.
    EXPECT_TRUE(back.IsCompleted());
    EXPECT_TRUE(root.IsCompleted());
    // Lets the preload finish, so that no task is left hanging when the world is destroyed.
    w.loop.RunUntilComplete(preload, 100);
}

TEST(WindowsControllerTest, OperationsInFlightStopWhenTheStackGoesAway) {
    StackWorld w;
    w.Run(w.stack->Open<HudWindow>());
    auto open = w.stack->Open<AWindowUnderTest>();
    auto back = w.stack->Back();
    open.Start();
    back.Start();  // waits for the gate
    w.loop.RunFrame();
    ASSERT_FALSE(open.IsCompleted());
    // The scope ends while A's view is still loading and the back still waits.
    w.stack.reset();
    w.scope->Dispose();
    w.scope.reset();
    // Cleared after the scope has ended, so any line found below was written by an operation that
    // went on without its stack.
    w.journal.lines.clear();
    w.loop.RunFrames(6);
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_TRUE(back.IsCompleted());
    // Stopping is quiet: the tasks complete, and their results raise no exception.
    open.Result();
    back.Result();
    EXPECT_TRUE(w.journal.lines.empty());
}

TEST(WindowsControllerTest, BadOpenMethodFailsAndReleasesTheGate) {
    StackWorld w;
    w.Run(w.stack->Open<HudWindow>());
    // With an empty stack the method is not looked at.
    w.Run(w.stack->Open<AWindowUnderTest>(EWindowOpenMethod::Default));
    try {
        // Hud and A are open, so this time the method is read, and 5 is rejected as out of range.
        w.Run(w.stack->Open<BWindow>(static_cast<EWindowOpenMethod>(5)));
        FAIL() << "the open succeeded";
    } catch (const Extensions::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "openType");
        EXPECT_EQ(e.ActualValue(), "5");
    }
    EXPECT_FALSE(w.stack->IsOpenInProgress());
    // One back leaves just Hud, which shows that the failed open neither added B nor removed A.
    w.Run(w.stack->Back());
    EXPECT_THAT(w.StackNames(), ElementsAre("Hud"));
}

TEST(WindowsControllerTest, AFailingListenerFailsTheOperationWithoutLockingTheStack) {
    StackWorld w;
    struct Thrower {
        void Throw() { throw std::runtime_error("listener broke"); }
    } thrower;
    w.Run(w.stack->Open<HudWindow>());
    const Platform::Subscription broken =
        w.stack->Find(std::type_index(typeid(HudWindow)))
            ->Bus()
            .Subscribe(EWindowEvent::OnLostFocus, Callback<void()>::Bind<&Thrower::Throw>(&thrower));
    // Covering Hud takes its focus, which fires OnLostFocus and runs the throwing listener in the
    // middle of the open.
    EXPECT_THROW(w.Run(w.stack->Open<AWindowUnderTest>()), std::runtime_error);
    EXPECT_FALSE(w.stack->IsOpenInProgress());
    // Needs the gate, so it could not finish if the failed open had kept it.
    w.Run(w.stack->Preload<BWindow>());
}

// What breaks the B view's first load, and how it is put right before the next open.
struct LoadFailure {
    const char* name;
    // Called with Hud open and before B has ever been loaded.
    std::function<void(WindowTestWorld&)> breakView;
    std::function<void(WindowTestWorld&)> repair;
};

const LoadFailure LoadFailures[] = {
    {"MissingView", [](WindowTestWorld& w) { std::filesystem::remove(w.folder.Path / "views/B.json"); },
     [](WindowTestWorld& w) { w.WriteView("B"); }},
    {"BrokenDocument", [](WindowTestWorld& w) { w.WriteView("B", R"({"format": "vv-template", "root": [)"); },
     [](WindowTestWorld& w) { w.WriteView("B"); }},
    {"UnknownComponent",
     [](WindowTestWorld& w) {
         // Valid JSON that names a component type nobody has registered, in contrast to the
         // cut-off document of the case before.
         w.WriteView("B", R"({"format": "vv-template", "version": 1, "root": {"components": [{"type": "Later"}]}})");
     },
     // Parsed documents stay cached: the type it names becomes known instead.
     [](WindowTestWorld& w) { w.registry.Register<TestPanelView>("Later"); }},
    {"FailedInstantiation", [](WindowTestWorld& w) { w.assets->InjectFailure("BView"); }, [](WindowTestWorld&) {}},
};

class ViewLoadFailureTest : public ::testing::TestWithParam<LoadFailure> {};

TEST_P(ViewLoadFailureTest, IsReportedUndoneAndRetriedByTheNextOpen) {
    StackWorld w;
    w.Run(w.stack->Open<HudWindow>());
    GetParam().breakView(w);
    w.journal.lines.clear();
    // The four cases fail with different exceptions, so only their common base is expected.
    EXPECT_THROW(w.Run(w.stack->Open<BWindow>()), std::exception);
    // The Hud has its focus back, B is off the stack and nothing of its view is left.
    EXPECT_THAT(
        w.journal.lines,
        ElementsAreArray(Join(
            {Focus("Hud", false), {"progress shown", "progress hidden"}, Focus("Hud", true), {"Hud.OnGainFocus"}})));
    EXPECT_THAT(w.StackNames(), ElementsAre("Hud"));
    EXPECT_FALSE(w.stack->IsOpenInProgress());
    // The window and its root were created before the load failed. They are kept, but switched off
    // and without children.
    EXPECT_FALSE(w.RootOf<BWindow>().IsActiveSelf());
    EXPECT_EQ(w.RootOf<BWindow>().GetTransform().GetChildCount(), 0);
    // Back to Undefined is what makes a retry possible, because a loader that is Loading or
    // Complete ignores a further load.
    EXPECT_EQ(w.stack->Find(std::type_index(typeid(BWindow)))->Panels().Instances()[0]->ViewLoader().State(),
              ELoaderState::Undefined);

    GetParam().repair(w);
    w.journal.lines.clear();
    w.Run(w.stack->Open<BWindow>());
    // The view model line appears only now: the failed attempt did not get that far, so this
    // counts as a full first load.
    EXPECT_THAT(w.journal.lines, ElementsAreArray(Join({Focus("Hud", false), FirstLoad("B"), Show("B")})));
    EXPECT_EQ(w.RootOf<BWindow>().GetTransform().GetChildCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, ViewLoadFailureTest, ::testing::ValuesIn(LoadFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartWindowTest, BuildingTheScopeOpensTheStartWindowOnceAsRoot) {
    WindowTestWorld w;
    w.Compose(/*hudStarts=*/true);
    // Both conditions are needed. Right after Compose the open may not have begun, and a free gate
    // alone would end the wait too early.
    ASSERT_TRUE(w.loop.RunUntil([&] { return !w.stack->IsOpenInProgress() && !w.stack->Stack().empty(); }, 100));
    Lines shown = Show("Hud");
    std::erase(shown, "changed Hud");  // nobody listens to the stack's events here
    // This world does not listen to the stack, so the progress lines are missing as well, and of
    // the first load only the view model line is left.
    EXPECT_THAT(w.journal.lines, ElementsAreArray(Join({{"viewmodel Hud"}, shown})));
    EXPECT_EQ(WindowTypes::Find("Hud"), std::type_index(typeid(HudWindow)));
    w.Run(w.stack->Open<AWindowUnderTest>());
    w.Run(w.stack->Open<BWindow>());
    w.Run(w.stack->Root());
    ASSERT_EQ(w.stack->Stack().size(), 1u);
    EXPECT_EQ(w.stack->Stack()[0]->Panels().Name(), "Hud");
    w.loop.RunFrames(5);
    // The root operation and five more frames give the start window every chance to be set up
    // again, and a single line shows that it was not.
    EXPECT_EQ(std::count(w.journal.lines.begin(), w.journal.lines.end(), "viewmodel Hud"), 1);
}

}  // namespace
}  // namespace Tolvar::Quendle::Testing
