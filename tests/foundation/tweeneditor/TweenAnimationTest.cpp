/*
 * Checks how a tween animation turns named links into typed scene objects, and what its conditions
 * and reset steps do with them. Play asks the conditions first and builds a context only if they
 * agree; the context resolves its requests against the links by name and kind. Steps later look up
 * their target in that context. The tests separate the lookups that give an empty entry from those
 * that throw.
 */
#include <gtest/gtest.h>

#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"

namespace Tolvar::TweenEditor {
namespace {

using Platform::Object;
using Platform::Weak;
using EType = TweenLinkRequest::EType;

class Condition : public ATweenCondition {
public:
    // Holds the caller's counter by reference, so the counter has to outlive the condition.
    Condition(bool answer, int& asked) : _answer(answer), _asked(asked) {}
    bool Check() override {
        ++_asked;
        return _answer;
    }

private:
    bool _answer;
    int& _asked;
};

class TweenAnimationTest : public ::testing::Test {
protected:
    // The panel is a reference to an object created by the scene manager, so scenes must be
    // declared before it. The two component pointers are set to null first and filled in the body.
    TweenAnimationTest() : panel(scenes.CreateGameObject("Panel")) {
        group = &panel.AddComponent<Platform::Ui::CanvasGroup>();
        image = &panel.AddComponent<Platform::Ui::Image>();
    }
    template <class T>
    static Weak<Object> Ref(T* o) {
        // Goes through a weak reference of the object's own type and then converts it to the base
        // type that links store.
        return Weak<Object>(Weak<T>::From(o));
    }
    Platform::SceneManager scenes;
    Platform::GameObject& panel;
    Platform::Ui::CanvasGroup* group = nullptr;
    Platform::Ui::Image* image = nullptr;
};

TEST_F(TweenAnimationTest, FalseConditionGivesTheEmptySequenceWithoutResolvingLinks) {
    TweenAnimation animation;
    int first = 0;
    int second = 0;
    animation.Conditions = {std::make_shared<Condition>(false, first), std::make_shared<Condition>(true, second)};
    // A link that would fail to resolve proves no context was built.
    animation.LinkRequests = {{"Fade", EType::Graphic}};
    std::vector<TweenLink> links{{"Fade", Ref(&panel)}};
    const SequenceRef sequence = animation.Play(nullptr, links);
    EXPECT_FALSE(sequence.Handle().IsValid());
    EXPECT_EQ(first, 1);
    // The conditions are asked in order and the first refusal ends the check, so the second one is
    // never reached.
    EXPECT_EQ(second, 0);
    // With no conditions left, the same call goes on to resolve the link, and the Graphic kind is
    // rejected.
    animation.Conditions.clear();
    EXPECT_THROW(animation.Play(nullptr, links), Extensions::ArgumentOutOfRangeException);
}

TEST_F(TweenAnimationTest, ResolvesLinksByKindFirstMatchWinsAndMissingIsEmpty) {
    Platform::GameObject& other = scenes.CreateGameObject("Other");
    // Two links share the name A, and the first one wins: the transform found belongs to the
    // panel, not to the other object.
    std::vector<TweenLink> links{{"A", Ref(&panel)}, {"A", Ref(&other)}, {"Img", Ref(image)}};
    TweenContext context(
        {{"A", EType::Transform}, {"Group", EType::CanvasGroup}, {"Img", EType::Image}, {"B", EType::Transform}},
        links);
    EXPECT_EQ(context.Links["A"].Get(), &panel.GetTransform());
    EXPECT_EQ(context.Links["Img"].Get(), image);
    EXPECT_FALSE(context.Links["Group"]);  // no link of that name: an empty entry
    EXPECT_FALSE(context.Links["B"]);
    EXPECT_EQ(context.Links.size(), 4u);
    // A later request with the same name replaces the entry.
    TweenContext replaced({{"A", EType::Transform}, {"A", EType::CanvasGroup}}, links);
    // Both requests find the same link, but the second asks for another kind, so the entry ends up
    // as the canvas group instead of the transform.
    EXPECT_EQ(replaced.Links["A"].Get(), group);
    // The object is found but has no Image component. For a link to a game object this gives an
    // empty entry, not an exception.
    EXPECT_FALSE(TweenContext({{"A", EType::Image}}, {{"A", Ref(&other)}}).Links["A"]);
}

TEST_F(TweenAnimationTest, ExtractionFailuresCarryTheirMessages) {
    // This link holds the transform itself rather than its game object, and an Image cannot be
    // extracted from that.
    std::vector<TweenLink> transformLink{{"T", Ref(&panel.GetTransform())}};
    try {
        TweenContext({{"T", EType::Image}}, transformLink);
        FAIL();
    } catch (const TweenLinkException& e) {
        EXPECT_STREQ(e.what(), "Can't extract type 'Image' from 'Panel (Transform)'!");
    }
    // Here the name is found but its reference is empty, which throws for these kinds. A name that
    // is absent altogether gives an empty entry instead.
    std::vector<TweenLink> empty{{"T", Weak<Object>()}};
    for (EType type : {EType::Transform, EType::RectangleTransform, EType::Image, EType::CanvasGroup})
        EXPECT_THROW(TweenContext({{"T", type}}, empty), TweenLinkException);
    // Asking a plain transform for the rectangle kind is the milder case: the entry stays empty
    // and nothing is thrown.
    EXPECT_FALSE(TweenContext({{"T", EType::RectangleTransform}}, transformLink).Links["T"]);
    // The kind itself is refused here, although the link exists and holds an object, so the
    // exception differs from a failed extraction.
    EXPECT_THROW(TweenContext({{"T", EType::TweenAnimation}}, transformLink), Extensions::ArgumentOutOfRangeException);
}

TEST_F(TweenAnimationTest, ClearResetsOnlyMarkedStepsAndChecksTheContext) {
    auto marked = std::make_shared<CanvasGroupAlphaTweenAnimationStep>();
    marked->Target = "Fade";
    marked->From = 0.25f;
    marked->IsResetBeforePlay = true;
    auto unmarked = std::make_shared<CanvasGroupAlphaTweenAnimationStep>();
    // No entry of the context has this name. The first Clear still passes because an unmarked step
    // is skipped before its target is looked up.
    unmarked->Target = "Missing";
    TweenAnimation animation;
    animation.Steps = {marked, unmarked};
    TweenContext context({{"Fade", EType::CanvasGroup}}, {{"Fade", Ref(&panel)}});
    animation.Clear(context);
    // Clear puts the step's From value into the group's alpha, which is how a marked step is set
    // back before playing.
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    unmarked->IsResetBeforePlay = true;
    EXPECT_THROW(animation.Clear(context), Database::KeyNotFoundException);
    // The name is present but resolves to a transform, so the step throws a link exception where
    // an absent name gives a missing key.
    TweenContext wrong({{"Fade", EType::Transform}}, {{"Fade", Ref(&panel)}});
    EXPECT_THROW(marked->Clear(wrong), TweenLinkException);
}

TEST_F(TweenAnimationTest, GenerationIsNotImplementedButTheBehaviourStopsAndDiesQuietly) {
    TweenAnimation animation;
    TweenContext context;
    EXPECT_THROW(animation.Generate(context), NotImplementedException);
    EXPECT_THROW(animation.Play(nullptr, {}), NotImplementedException);
    CanvasGroupAlphaTweenAnimationStep step;
    SequenceRef sequence;
    EXPECT_THROW(step.Generate(context), NotImplementedException);
    EXPECT_THROW(step.AddToSequence(context, sequence), NotImplementedException);
    TweenRef tween;
    EXPECT_THROW(TweenEaseParameter().SetEase(tween), NotImplementedException);
    EXPECT_THROW(TweenEaseCurveParameter().SetEase(tween), NotImplementedException);
    auto& behaviour = panel.AddComponent<TweenAnimationBehaviour>();
    behaviour._animation = std::make_shared<TweenAnimation>();
    EXPECT_FALSE(behaviour.Play().Handle().IsValid());
    // Nothing is playing at this point, and Stop and Clear have to accept that, as does destroying
    // the object afterwards.
    behaviour.Stop();
    behaviour.Clear();
    EXPECT_NO_THROW(panel.Destroy());
}

}  // namespace
}  // namespace Tolvar::TweenEditor
