// The window request loop's order: pop-ups at once, clean-up, the shown request's Back or Complete,
// then the next deferred request, one per pass, the most recent first.
#include <map>

#include <gtest/gtest.h>

#include "app/input/InputExtensions.hpp"
#include "app/windows/OpenWindowSystem.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace {

using namespace Ecs::Input;
using namespace Ecs::Windows;
using Ecs::Entity;

// Empty types that are used only for their type_index, the key by which the stack opens a window.
struct HudWindow {};
struct ShopWindow {};
struct FadeWindow {};
struct QuestWindow {};
struct BrokenWindow {};

const std::map<std::string, std::type_index>& Registry() {
    static const std::map<std::string, std::type_index> names = {{"Hud", typeid(HudWindow)},
                                                                 {"Shop", typeid(ShopWindow)},
                                                                 {"Fade", typeid(FadeWindow)},
                                                                 {"Quest", typeid(QuestWindow)},
                                                                 {"Broken", typeid(BrokenWindow)}};
    return names;
}

// Turns a type back into its table name by a linear search, so the log can be compared as text; a
// type outside the table gives "?".
std::string NameOf(std::type_index type) {
    for (const auto& [name, t] : Registry())
        if (t == type) return name;
    return "?";
}

// Opening takes one frame ("Broken" fails instead); every call is logged with its frame.
struct FakeStack : IWindowStack {
    // The loop is held by reference to stamp log lines with the frame, so it must outlive the
    // stack.
    explicit FakeStack(Platform::PlayerLoop& loop) : Loop(loop) {}
    // The log line is written before the first co_await, so its number is the frame in which the
    // opening began. The failure of "Broken" is thrown after the wait and reaches the awaiting
    // caller one frame later.
    Platform::Task<> Open(std::type_index type, Entity argument) override {
        Log.push_back(std::to_string(Loop.Time().FrameCount) + " open " + NameOf(type));
        // The argument is the request entity itself. Keeping it lets the script close or go back
        // on the request as the opened window would.
        Shown[NameOf(type)] = argument;
        co_await Platform::NextFrame();
        if (NameOf(type) == "Broken") throw std::runtime_error("its view is missing");
    }
    Platform::Task<> Back() override {
        Log.push_back(std::to_string(Loop.Time().FrameCount) + " back");
        co_await Platform::NextFrame();
    }
    Platform::PlayerLoop& Loop;
    std::vector<std::string> Log;
    std::map<std::string, Entity> Shown;
};

// One scripted action. Steps of the same frame run in list order, which fixes the order in which
// their requests are made.
struct Step {
    int Frame;
    std::string Action;  // popup, deferred, typed, complete, back, completeBeforeOpen
    std::string Name;
};

// Expected holds the whole stack log, so an extra or repeated call fails the case as well.
struct LoopCase {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<std::string> Expected;
    // Requests left in the input world after the run. Shown windows keep theirs; completed, failed
    // and unknown ones must be gone.
    int AliveAtEnd;
};

class WindowRequestLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(WindowRequestLoop, ServesRequestsInItsOrder) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    Platform::PlayerLoop loop(1.0f / 60.0f);
    InputContext input;
    auto stack = std::make_shared<FakeStack>(loop);
    // The resolver answers nullopt for a name outside the table, which is the path the
    // unknown-name case takes.
    OpenWindowSystem system(input, stack, [](const std::string& name) -> std::optional<std::type_index> {
        auto it = Registry().find(name);
        if (it == Registry().end()) return std::nullopt;
        return it->second;
    });
    std::map<std::string, Entity> made;
    // Runs in the Input phase, ahead of the system's pass: a request made here in frame 1 is
    // already opened in frame 1.
    const Platform::Subscription script = loop.Add(Platform::LoopPhase::Input, "script", [&] {
        for (const Step& s : GetParam().Steps) {
            if (s.Frame != loop.Time().FrameCount) continue;
            if (s.Action == "popup") made[s.Name] = InputExtensions::OpenPopUpWindow(input.World, s.Name);
            if (s.Action == "deferred") made[s.Name] = InputExtensions::OpenDefferedWindow(input.World, s.Name);
            if (s.Action == "typed")
                made[s.Name] = InputExtensions::OpenDefferedWindow(input.World, Registry().at(s.Name));
            if (s.Action == "complete") {
                // Shown.at throws if the window has not been opened, so a step's frame must come
                // after the opening. The local copy takes the Null that Close writes, leaving the
                // entry in Shown intact.
                Entity request = stack->Shown.at(s.Name);
                InputExtensions::Close(request);
            }
            // The stack has not seen this request yet, so the entity comes from made and not from
            // Shown.
            if (s.Action == "completeBeforeOpen") input.World.Add<Complete>(made.at(s.Name));
            if (s.Action == "back") InputExtensions::Back(stack->Shown.at(s.Name));
        }
    });
    system.Initialize();
    // Leaves room after the last expected call, which is in frame 7, for unwanted later calls to
    // show up in the log.
    loop.RunFrames(12);
    EXPECT_EQ(stack->Log, GetParam().Expected);
    EXPECT_EQ(static_cast<int>(input.World.Size()), GetParam().AliveAtEnd);
}

// Pop-ups start without waiting for each other, so three open in frame 1. A deferred opening holds
// the loop: Shop begins in frame 1 and finishes in 2, so a pop-up made in 2 opens in 3. After
// Complete in frame 5 the next deferred request opens in 5; Back takes a frame of its own, so
// there it is 7. "Broken" begins in 1, throws in 2, and Shop opens in that same pass. Of the two
// requests made in frame 3, the pop-up opens first although it was made last.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRequestLoop,
    ::testing::Values(LoopCase{"PopUpsAllInTheNextPassLastMadeFirst",
                               {{1, "popup", "Hud"}, {1, "popup", "Shop"}, {1, "popup", "Fade"}},
                               {"1 open Fade", "1 open Shop", "1 open Hud"},
                               3},
                      LoopCase{"PopUpCompletedBeforeItsPassIsOpenedAndDestroyedInThatPass",
                               {{1, "popup", "Hud"}, {1, "completeBeforeOpen", "Hud"}},
                               {"1 open Hud"},
                               0},
                      LoopCase{"DeferredMostRecentFirstNextInThePassThatSeesTheComplete",
                               {{1, "deferred", "Shop"}, {1, "deferred", "Quest"}, {5, "complete", "Quest"}},
                               {"1 open Quest", "5 open Shop"},
                               1},
                      LoopCase{"DeferredBackPopsTheStackOnceAndTheNextOpensInTheFollowingPass",
                               {{1, "deferred", "Shop"}, {1, "deferred", "Quest"}, {5, "back", "Quest"}},
                               {"1 open Quest", "5 back", "7 open Shop"},
                               1},
                      LoopCase{"PopUpsDoNotWaitForDeferredOnesButWaitForTheirOpening",
                               {{1, "deferred", "Shop"}, {2, "popup", "Hud"}},
                               {"1 open Shop", "3 open Hud"},
                               2},
                      LoopCase{"TypedRequestOpensWithoutTheNameTable", {{1, "typed", "Fade"}}, {"1 open Fade"}, 1},
                      LoopCase{"DeferredOpenThatFailsIsDroppedAndTheNextOpensInThatPass",
                               {{1, "deferred", "Shop"}, {1, "deferred", "Broken"}},
                               {"1 open Broken", "2 open Shop"},
                               1},
                      LoopCase{"PopUpOpenThatFailsIsDroppedAndLaterRequestsOpen",
                               {{1, "popup", "Broken"}, {3, "deferred", "Quest"}, {3, "popup", "Hud"}},
                               {"1 open Broken", "3 open Hud", "3 open Quest"},
                               2},
                      LoopCase{"UnknownNamesAreFinishedAndTheLoopGoesOn",
                               {{1, "popup", "Nowhere"}, {1, "deferred", "Missing"}, {2, "deferred", "Shop"}},
                               {"2 open Shop"},
                               1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WindowRequestLoopTest, UnknownNamesAreLoggedWithTheirMessages) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    Platform::PlayerLoop loop(1.0f / 60.0f);
    InputContext input;
    // Knows no name at all, so both requests take the error path; the returned nullopt converts to
    // the empty optional the system expects.
    OpenWindowSystem system(input, std::make_shared<FakeStack>(loop), [](const std::string&) { return std::nullopt; });
    // Made before Initialize: requests already waiting in the world must be served as well.
    InputExtensions::OpenPopUpWindow(input.World, "Nowhere");
    InputExtensions::OpenDefferedWindow(input.World, "Missing");
    system.Initialize();
    loop.RunFrames(3);
    // The two kinds of request have different texts: the pop-up message puts the name in quotes,
    // the deferred one does not.
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Error, "Can't open window with 'Nowhere'!"));
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Error, "Can't open window with Missing!"));
    // Refused requests are removed, otherwise they would be tried again in later passes.
    EXPECT_EQ(input.World.Size(), 0u);
}

TEST(WindowRequestLoopTest, AFailedOpenIsLoggedWithTheWindowsNameAndReason) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    Platform::PlayerLoop loop(1.0f / 60.0f);
    InputContext input;
    // at() would throw for a name outside the table, but "Broken" is the only one asked for here.
    OpenWindowSystem system(
        input, std::make_shared<FakeStack>(loop),
        [](const std::string& name) -> std::optional<std::type_index> { return Registry().at(name); });
    InputExtensions::OpenDefferedWindow(input.World, "Broken");
    system.Initialize();
    // The opening begins in frame 1 and throws in frame 2, so four frames cover the failure and
    // the removal of the request.
    loop.RunFrames(4);
    // The text joins the window's name with the what() of the exception thrown by the stack.
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Error, "Window \"Broken\" could not be opened: its view is missing"));
    EXPECT_EQ(input.World.Size(), 0u);
}

}  // namespace
