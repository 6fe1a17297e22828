/*
 * Checks how a rectangle's anchors follow the safe area of the screen, through the live component
 * and through its static rule. The fixture sets up a 1920 x 1080 screen and a canvas with one
 * child that carries the behaviour. A test then runs a scene update or resizes the rectangle,
 * which are the two moments at which the anchors are recomputed. The last test reads the settings
 * of the behaviour from a JSON view document instead.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/SafeAreaBehaviour.hpp"

namespace Tolvar {
namespace {

using Anchor = SafeAreaBehaviour::EAnchor;
using Platform::Rect;
using Platform::Vector2;

// Each anchor is an edge of the safe area divided by the screen size. For {96, 54, 1728, 972} the
// minimum is 96/1920 = 0.05 and 54/1080 = 0.05, the maximum (96+1728)/1920 = 0.95 and
// (54+972)/1080 = 0.95.
struct SafeAreaCase {
    const char* name;
    Rect safeArea;  // on a 1920 x 1080 screen
    bool partial;
    Anchor horizontal;
    Anchor vertical;
    Vector2 anchorMin;
    Vector2 anchorMax;
};

// Without partial the two rules are ignored and all edges follow the safe area. With it, each axis
// takes only the edges its rule names, and the others stay at 0 or 1. In BeyondTopAndRight the
// right edge is 2016/1920 = 1.05 and becomes 1, while the top stays at 1188/1080 = 1.1.
const SafeAreaCase SafeAreaCases[] = {
    {"WholeScreen", {0, 0, 1920, 1080}, false, Anchor::None, Anchor::None, {0, 0}, {1, 1}},
    {"NotchedSides", {96, 54, 1728, 972}, false, Anchor::None, Anchor::None, {0.05f, 0.05f}, {0.95f, 0.95f}},
    // Only the right edge is clamped: the top may lie above the canvas.
    {"BeyondTopAndRight", {96, 0, 1920, 1188}, false, Anchor::None, Anchor::None, {0.05f, 0}, {1, 1.1f}},
    {"PartialLeftEdgeOnly", {96, 54, 1728, 972}, true, Anchor::Minimum, Anchor::None, {0.05f, 0}, {1, 1}},
    {"PartialBothAndTop", {96, 54, 1728, 972}, true, Anchor::Both, Anchor::Maximum, {0.05f, 0}, {0.95f, 0.95f}},
};

class SafeAreaTest : public ::testing::TestWithParam<SafeAreaCase> {
protected:
    // The screen settings are static, so values left behind would reach the next test in the same
    // process.
    ~SafeAreaTest() override { Platform::Ui::Screen::Reset(); }

    // Sets the screen before the component exists and puts the view under a Canvas, without which
    // no anchors are computed.
    SafeAreaBehaviour& Make(Rect safeArea) {
        Platform::Ui::Screen::Set({1920, 1080}, safeArea);
        auto& canvasObject = Platform::Ui::CreateUiObject("Canvas", nullptr, scenes);
        canvasObject.AddComponent<Platform::Ui::Canvas>();
        auto& view = Platform::Ui::CreateUiObject("View", &canvasObject.GetTransform(), scenes);
        rect = view.GetComponent<Platform::Ui::RectTransform>();
        // Starts from a non-zero offset, so the zero offset expected later proves that the
        // behaviour cleared it.
        rect->SetOffsetMin({5, 5});
        return view.AddComponent<SafeAreaBehaviour>();
    }
    // Compares with a tolerance, because quotients such as 0.05 have no exact float value.
    void ExpectAnchors(Vector2 min, Vector2 max) {
        EXPECT_NEAR(rect->GetAnchorMin().x, min.x, 1e-5f);
        EXPECT_NEAR(rect->GetAnchorMin().y, min.y, 1e-5f);
        EXPECT_NEAR(rect->GetAnchorMax().x, max.x, 1e-5f);
        EXPECT_NEAR(rect->GetAnchorMax().y, max.y, 1e-5f);
    }

    Platform::SceneManager scenes;
    // Borrowed from an object in the scenes and null until Make or the test sets it, so
    // ExpectAnchors must come later.
    Platform::Ui::RectTransform* rect = nullptr;
};

TEST_P(SafeAreaTest, AnchorsFollowTheSafeArea) {
    const SafeAreaCase& c = GetParam();
    SafeAreaBehaviour& b = Make(c.safeArea);
    // Written after the component was added but before the first Update, which has to pick them
    // up.
    b._partial = c.partial;
    b._horizontal = c.horizontal;
    b._verical = c.vertical;
    scenes.Update();
    ExpectAnchors(c.anchorMin, c.anchorMax);
    EXPECT_EQ(rect->GetOffsetMin(), Vector2(0, 0));
    EXPECT_EQ(rect->GetOffsetMax(), Vector2(0, 0));
}

// GoogleTest needs case names that are unique and made of letters and digits, so a new row must
// keep to that.
INSTANTIATE_TEST_SUITE_P(Screens, SafeAreaTest, ::testing::ValuesIn(SafeAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeAreaTest, RecomputesOnlyWhenTheSafeAreaChanged) {
    Make({96, 54, 1728, 972});
    scenes.Update();
    // 0.2 differs from the 0.05 this safe area yields, so a needless recompute would show.
    rect->SetAnchorMin({0.2f, 0.2f});  // resizes, with the same safe area: left alone
    ExpectAnchors({0.2f, 0.2f}, {0.95f, 0.95f});
    Platform::Ui::Screen::Set({1920, 1080}, {0, 0, 1920, 1080});  // turned: the next resize applies it
    rect->SetSizeDelta({10, 10});
    ExpectAnchors({0, 0}, {1, 1});
}

TEST_F(SafeAreaTest, WithoutCanvasTheRectangleStaysAndTriesAgain) {
    Platform::Ui::Screen::Set({1920, 1080}, {96, 54, 1728, 972});
    auto& loose = Platform::Ui::CreateUiObject("Loose", nullptr, scenes);
    rect = loose.GetComponent<Platform::Ui::RectTransform>();
    loose.AddComponent<SafeAreaBehaviour>();
    scenes.Update();
    // These are the anchors the rectangle had from the start. The attempt without a canvas must
    // not count as done: the safe area stays the same until the resize below, which still has to
    // compute the anchors.
    ExpectAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto& canvasObject = Platform::Ui::CreateUiObject("Canvas", nullptr, scenes);
    canvasObject.AddComponent<Platform::Ui::Canvas>();
    loose.GetTransform().SetParent(&canvasObject.GetTransform(), false);
    rect->SetSizeDelta({20, 20});
    ExpectAnchors({0.05f, 0.05f}, {0.95f, 0.95f});
}

TEST(SafeAreaRuleTest, UnknownAnchorRuleFails) {
    // Maximum keeps only the upper value and puts the lower one at 0.
    EXPECT_EQ(SafeAreaBehaviour::Apply(Anchor::Maximum, 0.1f, 0.9f), Vector2(0, 0.9f));
    EXPECT_THROW(SafeAreaBehaviour::Apply(static_cast<Anchor>(4), 0, 1), Extensions::ArgumentOutOfRangeException);
}

TEST(SafeAreaDocumentTest, ViewsCarryTheirSettings) {
    Platform::ComponentRegistry registry;
    Platform::Ui::RegisterUiComponents(registry);
    Quendle::RegisterFrameworkComponents(registry);
    Platform::SceneManager scenes;
    Platform::DocumentReader reader(scenes, registry);
    auto document = Platform::Json::parse(R"({"format": "vv-template", "version": 1, "root": {"name": "View",
        "components": [{"type": "RectTransform"}, {"type": "SafeAreaBehaviour", "fields": {"partial": true,
        "horizontal": "Both", "vertical": "Minimum", "safeAreaRect": "inner"}}],
        "children": [{"name": "Inner", "id": "inner", "components": [{"type": "RectTransform"}]}]}})");
    Platform::GameObject& view = reader.Build(document["root"], "View", nullptr);
    auto* b = view.GetComponent<SafeAreaBehaviour>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->_partial);
    EXPECT_EQ(b->_horizontal, Anchor::Both);
    EXPECT_EQ(b->_verical, Anchor::Minimum);
    // The field refers to the child by its id, which appears later in the document than the
    // reference, and must yield the child's rectangle and not the view's own.
    EXPECT_EQ(b->_safeAreaRect.Get(),
              view.GetTransform().GetChild(0).GetGameObject().GetComponent<Platform::Ui::RectTransform>());
    auto bad = document;
    // Entry 1 is the SafeAreaBehaviour. An unknown rule name must fail the build instead of
    // falling back to a default.
    bad["root"]["components"][1]["fields"]["vertical"] = "Sideways";
    EXPECT_THROW(reader.Build(bad["root"], "Bad", nullptr), Platform::DocumentError);
}

}  // namespace
}  // namespace Tolvar
