/*
 * Checks animation clips from their text to the pose they put on a figure. Curves are sampled
 * directly, faulty documents must fail with a message that names source and place, and a small
 * template figure is stepped through states that play clips. The controller finds its clips by
 * name in the shared library, so they have to be added there before the figure is built. The last
 * test loads the clips that come with the program from the default resource store.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Quaternion.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/render/AnimationClips.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/TemplateLibrary.hpp"
#include "support/TempFolder.hpp"

namespace Platform::Render {
namespace {

TEST(ClipCurveTest, EasesBetweenKeysAndHoldsOutsideThem) {
    // Key times are fractions of the clip, not seconds. Before 0.25 and after 0.75 the nearest
    // key's value holds.
    const ClipCurve curve{"Arm", ClipCurve::Property::Rotation, {{0.25f, {0, 0, 0}}, {0.75f, {40, 0, -20}}}};
    EXPECT_EQ(curve.Sample(0.0f), (Vector3{0, 0, 0}));
    EXPECT_EQ(curve.Sample(1.0f), (Vector3{40, 0, -20}));
    EXPECT_EQ(curve.Sample(0.5f), (Vector3{20, 0, -10}));  // halfway, eased or not
    // Eased: a quarter of the way in time is less than a quarter of the way in value.
    EXPECT_LT(curve.Sample(0.375f).x, 10.0f);
    // Time 0.375 is a quarter of the way from 0.25 to 0.75, where a straight line would give 10;
    // easing in keeps the value below that but already above 0.
    EXPECT_GT(curve.Sample(0.375f).x, 0.0f);
}

// The name also becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores. The message is a fragment to look for, not the whole text.
struct BadClips {
    const char* name;
    const char* text;
    const char* message;
};

// GoogleTest finds this by argument lookup, and PrintToStringParamName builds the test names from
// it. Without it the struct would be printed as raw bytes, which make no valid name.
void PrintTo(const BadClips& c, std::ostream* os) { *os << c.name; }

class ClipsBadInput : public ::testing::TestWithParam<BadClips> {};

TEST_P(ClipsBadInput, FailsNamingTheSourceAndThePlace) {
    try {
        AnimationClips::Parse(GetParam().text, "Animations/Test");
        // Reached only when Parse accepts the text; FAIL records the failure and returns from the
        // test.
        FAIL() << "parsed";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(message.rfind("Animations/Test: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

// Wraps clips in a valid header so that the fault lies in the body alone. It joins neighbouring
// string literals, so the body has to be a literal too.
#define CLIPS(body) R"({"format": "vv-animation-clips", "version": 1, "clips": [)" body "]}"
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipsBadInput,
    ::testing::Values(BadClips{"NotJson", "{", "the document"},
                      BadClips{"WrongFormat", R"({"format": "vv-clips", "version": 1, "clips": []})", "not a version 1"},
                      BadClips{"Unnamed", CLIPS(R"({"curves": []})"), "a clip needs a name"},
                      BadClips{"TwoOfOneName", CLIPS(R"({"name": "A", "curves": []}, {"name": "A", "curves": []})"),
                               "clip 'A': named twice"},
                      BadClips{"NoProperty", CLIPS(R"({"name": "A", "curves": [{"path": "Arm"}]})"),
                               "'rotation', 'position' or 'scale'"},
                      BadClips{"ShortKey", CLIPS(R"({"name": "A", "curves": [{"path": "Arm", "rotation": [[0, 1, 2]]}]})"),
                               "a key is [time, x, y, z]"},
                      BadClips{"TimesOutOfOrder",
                               CLIPS(R"({"name": "A", "curves": [{"path": "Arm", "scale": [[0.5, 1, 1, 1], [0.2, 1, 1, 1]]}]})"),
                               "clip 'A', scale: key times must grow"},
                      BadClips{"TimePastTheEnd",
                               CLIPS(R"({"name": "A", "curves": [{"path": "Arm", "position": [[1.5, 0, 0, 0]]}]})"),
                               "key times lie in 0..1"}),
    ::testing::PrintToStringParamName());
#undef CLIPS

// A figure with two arms and an animator whose states play clips on them.
class PosedFigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clips come first: a controller whose clip name is unknown makes Instantiate throw.
        AnimationClips& clips = AnimationClips::Shared();
        for (AnimationClip& clip : AnimationClips::Parse(R"({"format": "vv-animation-clips", "version": 1, "clips": [
            {"name": "Test.Swing", "curves": [{"path": "Rig/Arm.R", "rotation": [[0, 0, 0, 0], [1, -90, 0, 0]]},
                                            {"path": "Rig", "position": [[0, 0, 0, 0], [1, 0, 0.5, 0]]}]},
            {"name": "Test.Shrug", "curves": [{"path": "Rig/Arm.L", "scale": [[0, 1, 2, 1], [1, 1, 2, 1]]}]}]})",
                                                             "test"))
            clips.Add(std::move(clip));
        // Registry and template library end with SetUp while the figure lives on in the scene, so
        // it cannot lean on them afterwards.
        ComponentRegistry registry;
        RegisterRenderComponents(registry);
        TemplateLibrary templates(registry);
        // Swing moves the rig and the right arm, Shrug only the left arm, so a change of state
        // both leaves parts and takes up new ones. The right arm's own turn of 10 degrees shows
        // whether a clip adds to the resting pose or replaces it. Clip paths start below the
        // figure's root.
        templates.Add("Figure", Json::parse(R"({"format": "vv-template", "version": 1, "root": {
            "components": [{"type": "Animator", "fields": {"controller": {
              "default": "Swing", "blendTime": 0.5,
              "states": [{"name": "Swing", "length": 1.0, "loop": false, "clip": "Test.Swing"},
                         {"name": "Shrug", "length": 1.0, "clip": "Test.Shrug"}],
              "transitions": [{"from": "Any", "to": "Shrug", "conditions": [{"parameter": "Shrug", "mode": "If"}]}]}}}],
            "children": [{"name": "Rig", "children": [
              {"name": "Arm.L", "transform": {"position": [-0.4, 1.2, 0]}},
              {"name": "Arm.R", "transform": {"position": [0.4, 1.2, 0], "rotation": [0, 0, 10]}}]}]}})"));
        figure = &templates.Instantiate("Figure", nullptr, scenes);
        animator = figure->GetComponent<Animator>();
        rig = figure->GetTransform().Find("Rig");
        left = figure->GetTransform().Find("Rig/Arm.L");
        right = figure->GetTransform().Find("Rig/Arm.R");
    }
    // Owns the figure; the pointers below lead into it and hold only while it exists.
    SceneManager scenes;
    GameObject* figure = nullptr;
    Animator* animator = nullptr;
    Transform *rig = nullptr, *left = nullptr, *right = nullptr;
};

TEST_F(PosedFigureTest, AStatesClipTurnsAndMovesItsPartsOnTopOfTheirOwnPose) {
    // Half of a one-second state lands midway between the keys, where the value is the same with
    // or without easing: -45 degrees and a height of 0.25.
    animator->Step(0.5f);
    // Halfway: -45 degrees about x after the arm's own 10 about z; the rig half raised.
    EXPECT_TRUE(Approximately(right->GetLocalRotation(), Quaternion::Euler(0, 0, 10) * Quaternion::Euler(-45, 0, 0)));
    EXPECT_NEAR(rig->GetLocalPosition().y, 0.25f, 1e-5f);
    // No curve moves this arm, so its own position has to survive the step.
    EXPECT_EQ(right->GetLocalPosition(), (Vector3{0.4f, 1.2f, 0}));
    // The clock would stand at 2.5 seconds, but the state does not loop and stays at its last key,
    // -90 degrees.
    animator->Step(2.0f);  // held at its end
    EXPECT_TRUE(Approximately(right->GetLocalRotation(), Quaternion::Euler(0, 0, 10) * Quaternion::Euler(-90, 0, 0)));
}

TEST_F(PosedFigureTest, EnteringAStateEasesFromTheShownPoseAndPartsItLeavesGoHome) {
    // Plays the swing to its end, so the blend has a known start: rig at 0.5, right arm turned by
    // -90.
    animator->Step(1.0f);
    animator->SetTrigger("Shrug");
    animator->Step(0.0f);  // the transition: the blend starts from the swing's end
    ASSERT_EQ(animator->GetCurrentStateName(), "Shrug");
    animator->Step(0.25f);  // half of the blend time
    // A quarter second is half of the 0.5 blend time: the rig is midway from 0.5 back to 0, and
    // the left arm's scale midway from 1 to 2.
    EXPECT_NEAR(rig->GetLocalPosition().y, 0.25f, 1e-4f);
    EXPECT_NEAR(left->GetLocalScale().y, 1.5f, 1e-4f);
    // Brings the blend to 0.75 seconds, past its end. Parts that Shrug has no curve for must now
    // be exactly in their resting pose.
    animator->Step(0.5f);
    EXPECT_NEAR(rig->GetLocalPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(left->GetLocalScale().y, 2.0f, 1e-5f);
    EXPECT_TRUE(Approximately(right->GetLocalRotation(), Quaternion::Euler(0, 0, 10)));
}

TEST_F(PosedFigureTest, AFigureEnabledAgainStartsOverInItsOwnPose) {
    animator->SetTrigger("Shrug");
    animator->Step(1.0f);
    // The controller declares no such parameter; it is set by name here and read back through the
    // name's hash below.
    animator->SetBool("Walk", true);
    figure->SetActive(false);
    // Enabling again has to go back to the default state, forget parameters and restore the
    // resting pose; the three checks take these in turn.
    figure->SetActive(true);
    EXPECT_EQ(animator->GetCurrentStateName(), "Swing");
    EXPECT_FALSE(animator->GetBool(Animator::StringToHash("Walk")));
    EXPECT_EQ(left->GetLocalScale(), Vector3::One());
}

TEST_F(PosedFigureTest, AControllerNamingAnUnknownClipFailsItsDocument) {
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    TemplateLibrary templates(registry);
    // Add stays outside the try block because the document is accepted there. The clip name is
    // looked up only when Instantiate builds the animator.
    templates.Add("Broken", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "Animator", "fields": {"controller": {"states": [{"name": "Idle", "clip": "Test.Nowhere"}]}}}]}})"));
    try {
        templates.Instantiate("Broken", nullptr, scenes);
        FAIL() << "an unknown clip was accepted";
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("no animation clip 'Test.Nowhere'"), std::string::npos) << e.what();
    }
}

TEST(AnimationClipsTest, TheShippedClipsLoad) {
    AnimationClips clips;
    ASSERT_TRUE(clips.Load(Files::ResourceStore::Default())) << clips.LoadError();
    // Names are matched as text, so renaming one of these clips in the resource makes this fail.
    for (const char* name : {"Figure.Walk", "Figure.Chop", "Figure.Bow", "Boar.Attack", "Figure.Cast", "Boar.Death"})
        EXPECT_NE(clips.Find(name), nullptr) << name;
    // With an empty folder as the store's only root, Load must return false and leave its reason
    // in LoadError instead of throwing.
    TempFolder empty;
    EXPECT_FALSE(clips.Load(Files::ResourceStore({empty.Path})));
    EXPECT_NE(clips.LoadError().find("Animations/Clips is missing"), std::string::npos);
}

}  // namespace
}  // namespace Platform::Render
