/*
 * Runs small world scripts by hand or through a stepped player loop and compares their results
 * with worked numbers. Scripts that need an owner are added to a game object in a scene manager
 * local to the test, their fields are set directly, and then either the loop runs frames or the
 * test calls the method itself. Low-memory warnings go through static calls, so that test resets
 * the shared counters before and after its run.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/world/DeveloperScripts.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/OsServices.hpp"

namespace {

using Platform::Services::LowMemory;

// The manager's run takes about a second of game time, and warnings are dropped during it and for
// a second after its end. Times below count 0.05 s frames, so 20 frames make a second.
TEST(LowMemoryManagerTest, WarningsWithinASecondOfARunsEndAreIgnored) {
    LowMemory::Reset();
    Platform::PlayerLoop loop(0.05f);
    Misc::LowMemoryManager manager;
    manager.Initialize();
    loop.RunFrame();  // a warning is heard once game time is past the guard's 0
    LowMemory::Raise();
    loop.RunFrames(30);  // t = 1.55 s; the run ended at 1.05 s
    EXPECT_EQ(LowMemory::GetUnloadCount(), 1);
    EXPECT_EQ(LowMemory::GetCollectCount(), 1);
    EXPECT_EQ(manager.Index(), 3);
    LowMemory::Raise();  // half a second after the end
    loop.RunFrames(10);  // t = 2.05 s, exactly a second after the end
    EXPECT_EQ(LowMemory::GetUnloadCount(), 1);
    // Two warnings one frame apart, at 2.05 s and 2.10 s, add a single unload between them. The
    // total of 2 therefore also shows that they do not start a run each.
    LowMemory::Raise();
    loop.RunFrame();
    LowMemory::Raise();
    loop.RunFrames(30);
    EXPECT_EQ(LowMemory::GetUnloadCount(), 2);
    manager.Dispose();
    // Counters are static and go on counting after Dispose, so an unchanged 2 after another 1.5 s
    // proves that the warning reached no run.
    LowMemory::Raise();
    loop.RunFrames(30);
    EXPECT_EQ(LowMemory::GetUnloadCount(), 2) << "no longer listening";
    LowMemory::Reset();
}

// The script's answer is squared and scaled by the curvature: z = 3 and m = 2 answer 6, and 0.5 *
// 6 * 6 gives a lift of 18. The x of 1 adds nothing.
TEST(GridDrawBehaviourTest, TheScriptLiftsPointsAndFaultsKeepTheLastResult) {
    Platform::SceneManager scenes;
    auto& grid = scenes.CreateGameObject("Grid").AddComponent<Misc::GridDrawBehaviour>();
    grid._curvature = 0.5f;
    grid._code = "print('z=' .. z); pass_result_value_to_unity(z * m)";
    grid._cameraOffsetMultiplier = 2.0f;
    grid.Prepare(0.0f);
    ASSERT_TRUE(grid.IsOk());
    const Platform::Vector3 lifted = grid.Convert({1, 0, 3});
    EXPECT_FLOAT_EQ(lifted.y, 0.5f * 36.0f);
    EXPECT_EQ(grid.LastPrint(), "z=3.0");

    // Prepare must be called again after the code changes. The point now has z = 1, for which the
    // first script would give 0.5 * 2 * 2 = 2, so 18 can come only from the kept answer of 6.
    grid._code = "local x = 1";
    grid.Prepare(0.0f);
    EXPECT_FLOAT_EQ(grid.Convert({0, 0, 1}).y, 18.0f) << "a script that never answers keeps the result";

    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    grid._code = "this is not lua";
    grid.Prepare(0.0f);
    EXPECT_FALSE(grid.IsOk());
    EXPECT_FLOAT_EQ(grid.Convert({0, 0, 1}).y, 18.0f) << "a broken script draws with the last result";
}

TEST(SoundGenerationBehaviourTest, TheDefaultIsA440HertzSineAtGainFiveHundredths) {
    Platform::SceneManager scenes;
    auto& sound = scenes.CreateGameObject("Tone").AddComponent<Misc::SoundGenerationBehaviour>();
    // Holds 480 frames of two interleaved channels, so frame f has its samples at 2 * f and 2 * f
    // + 1.
    std::vector<float> data(2 * 480);
    sound.OnAudioFilterRead(data, 2);
    const double step = 440.0 * 6.283185307179586 / 48000.0;
    // One period is about 109 frames; past it the phase starts again from 0.
    for (int f = 0; f < 100; ++f) {
        // The phase moves on before the sample is taken, hence f + 1: the first frame is already
        // one step into the sine, not at 0.
        EXPECT_NEAR(data[2 * f], 0.05 * std::sin(step * (f + 1)), 1e-6) << f;
        EXPECT_EQ(data[2 * f + 1], data[2 * f]);
    }
    // At frame 109 the phase is 110 steps, about 6.34, which is past a full turn of 6.28, so it
    // returns to 0 and frame 110 is one step in. Taking off a turn instead would leave about 1.9
    // steps there.
    EXPECT_NEAR(data[2 * 110], 0.05 * std::sin(step), 1e-6) << "set to 0, not reduced by a turn";
    sound._type = Misc::SoundGenerationBehaviour::Type::None;
    sound.OnAudioFilterRead(data, 2);
    // The buffer still holds the tone from the previous call, so zeros show that silence is
    // written out and not merely skipped.
    for (float sample : data) EXPECT_EQ(sample, 0.0f);
    sound._type = static_cast<Misc::SoundGenerationBehaviour::Type>(9);
    EXPECT_ANY_THROW(sound.OnAudioFilterRead(data, 2));
}

}  // namespace

namespace {

// Records what it is sent as "method:argument" in order of arrival, so a test can compare the
// whole list, including calls that should not be there.
class Receiver final : public Platform::Behaviour, public Misc::IMessageReceiver {
public:
    std::string TypeName() const override { return "Receiver"; }
    bool OnMessage(const std::string& method, const std::string& argument) override {
        calls.push_back(method + ":" + argument);
        return true;
    }
    std::vector<std::string> calls;
};

TEST(SmallScriptsTest, WalkFeederScaleSwingAndStateExitMessages) {
    Platform::SceneManager scenes;
    Platform::PlayerLoop loop(0.1f);
    scenes.BindToLoop(loop);
    Platform::GameObject& player = scenes.CreateGameObject("Player");
    auto& animator = player.AddComponent<Platform::Render::Animator>();
    auto& walk = player.AddComponent<Misc::PlayerWalkBehaviour>();
    walk._animator = Platform::Weak<Platform::Render::Animator>::From(&animator);
    walk._maximumSpeed = 2.0f;
    loop.RunFrame();  // starts
    for (int i = 0; i < 5; ++i) {
        // Moves the player before the frame runs, so the script sees a step of 0.1 in 0.1 s each
        // time. Five such frames fill the smoothing window with equal speeds.
        player.GetTransform().SetPosition(player.GetTransform().GetPosition() + Platform::Vector3{0.1f, 0, 0});
        loop.RunFrame();
    }
    // 1 unit a second over a maximum of 2, smoothed over the last five frames.
    EXPECT_NEAR(animator.GetFloat(Misc::PlayerWalkBehaviour::Walk), 0.5f, 1e-3f);

    auto& scale = player.AddComponent<Misc::NonUniformScaleAnimationBehaviour>();
    scale._duration = 1.0f;
    scale._scaleMinumum = {1, 1, 1};
    scale._scaleMaximum = {2, 2, 2};
    scale._time = 0.75f;
    // A sine over the duration is scaled by maximum minus minimum and added to the minimum,
    // without clamping: at 0.75 it is 1 + 1 * -1 = 0, at 0.25 it is 1 + 1 * 1 = 2.
    EXPECT_NEAR(scale.Scale().x, 0.0f, 1e-5f) << "the second half of a cycle swings below the minimum";
    scale._time = 0.25f;
    EXPECT_NEAR(scale.Scale().y, 2.0f, 1e-5f);

    auto& receiver = player.AddComponent<Receiver>();
    auto& exit = player.AddComponent<Misc::SendMethodOnStateExitAnimationBehaviour>();
    exit._state = "Attack";
    exit._method = "OnAttackEnd";
    exit._message = "sword";
    // Leaving a state with another name must send nothing, which is why the list below holds a
    // single entry.
    exit.OnStateExit(animator, "Idle");
    exit.OnStateExit(animator, "Attack");
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"OnAttackEnd:sword"}));
}

}  // namespace

namespace {

TEST(NavmeshTestBehaviourTest, PointsLieInTheCircleAndNoMeshMeansNoPath) {
    Platform::SceneManager scenes;
    auto& tester = scenes.CreateGameObject("Tester").AddComponent<Misc::NavmeshTestBehaviour>();
    tester._radius = 3.0f;
    tester.GeneratePoints();
    ASSERT_EQ(tester._points.size(), 100u);
    for (const auto& p : tester._points) {
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_LE(p.x * p.x + p.z * p.z, 9.0f + 1e-4f);
    }
    // No navigation mesh was built here, so the update has to get through its path query and leave
    // the path null.
    tester.Update();
    EXPECT_EQ(tester.Path(), nullptr);
}

}  // namespace
