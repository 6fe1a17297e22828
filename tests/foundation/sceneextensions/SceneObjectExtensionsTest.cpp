/*
 * Builds small object trees and checks the helpers that walk them: layers down the tree, paths and
 * root canvases up it, and moves between parents and scenes. Some helpers keep state outside the
 * objects, namely the main scene's name, a colour for each object name and the cached root canvas.
 * That state outlives a test, so the tests put back or destroy what they leave in it. The
 * remaining tests cover random colours, scroll positions and passing a builder's text to a label.
 */
#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

#include "foundation/sceneextensions/EngineComponentsExtensions.hpp"
#include "foundation/sceneextensions/SceneObjectExtensions.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"

using namespace Tolvar::Extensions;
using Platform::GameObject;

namespace {
class SceneObjects : public ::testing::Test {
protected:
    Platform::SceneManager Scenes;
    // Without a parent the object becomes a root of this test's own scene graph.
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return Scenes.CreateGameObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    }
};
}  // namespace

TEST_F(SceneObjects, LayersActiveStateAndParents) {
    GameObject& root = Make("Root");
    GameObject& a = Make("A", &root);
    GameObject& b = Make("B", &a);
    b.SetLayer(5);
    // Objects are excepted by the layer they are on at that moment: B is on 5 and keeps it, while
    // Root and A change to 3.
    SceneObjectExtensions::SetLayerExcept(root, 3, {5});
    EXPECT_EQ(root.GetLayer(), 3);
    EXPECT_EQ(a.GetLayer(), 3);
    EXPECT_EQ(b.GetLayer(), 5);
    SceneObjectExtensions::SetLayer(root, 7);
    EXPECT_EQ(b.GetLayer(), 7);

    SceneObjectExtensions::Deactivate(a.GetTransform());
    EXPECT_FALSE(a.IsActiveSelf());
    SceneObjectExtensions::Toggle(a);
    EXPECT_TRUE(a.IsActiveSelf());
    SceneObjectExtensions::SetParent(b.GetTransform(), &root.GetTransform());
    EXPECT_EQ(b.GetTransform().GetParent(), &root.GetTransform());

    // MoveToMainScene looks the scene up by name, so a scene called Main has to exist before the
    // call.
    auto main = Scenes.CreateScene("Main");
    SceneObjectExtensions::MoveToMainScene(root);
    EXPECT_EQ(&root.GetScene(), main.get());
    // Only the name is stored here; that no such scene exists comes out at the move, as
    // out_of_range.
    SceneObjectExtensions::SetMainScene("Elsewhere");
    EXPECT_THROW(SceneObjectExtensions::MoveToMainScene(root), std::out_of_range);
    // The name is static, so it is put back for whatever runs next in the process.
    SceneObjectExtensions::SetMainScene("Main");
}

TEST_F(SceneObjects, PathShowsAncestorsInOneColourPerName) {
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    GameObject& leaf = Make("Leaf", &child);
    std::string path = SceneObjectExtensions::GetPath(leaf);
    // The two groups capture the ancestors' colours, which are random and cannot be written into
    // the expected text. The object itself comes last, in bold white.
    std::regex shape(
        "<color=(#[0-9A-F]{6})>Root</color> / <color=(#[0-9A-F]{6})>Child</color> / <b><color=white>Leaf</color></b>");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(path, match, shape)) << path;
    std::string again = SceneObjectExtensions::GetPath(child);
    // Root has to show the colour captured from the first path, while Child, now the last object,
    // turns white instead of using its own.
    EXPECT_EQ(again, "<color=" + match[1].str() + ">Root</color> / <b><color=white>Child</color></b>");
    EXPECT_EQ(SceneObjectExtensions::GetPath(root), "<b><color=white>Root</color></b>");
    // Channels are cut down, not rounded: 0.5 x 255 is 127.5 and prints as 7F. The alpha of 0.2 is
    // left out.
    EXPECT_EQ(SceneObjectExtensions::ToHex(Platform::Color(1.0f, 0.5f, 0.0f, 0.2f)), "#FF7F00");
}

TEST(SceneObjectColours, GeneratedColoursAreBrightAndFollowTheSharedRandomSource) {
    auto& random = Platform::Random::Shared();
    for (std::uint64_t seed : {1u, 7u, 12345u}) {
        random.SetSeed(seed);
        std::string colour = SceneObjectExtensions::GenerateColor();
        // The same seed has to give the same colour again, which would fail if the generator drew
        // from any other random source.
        random.SetSeed(seed);
        EXPECT_EQ(SceneObjectExtensions::GenerateColor(), colour);
        // Guards the loop below, which cuts three pairs of hex digits starting at positions 1, 3
        // and 5.
        ASSERT_EQ(colour.size(), 7u);
        // Value 0.8 to 1: the brightest channel is at least 0.8 x 255.
        int brightest = 0;
        for (int i = 1; i < 7; i += 2) brightest = std::max(brightest, std::stoi(colour.substr(i, 2), nullptr, 16));
        // 0.8 x 255 is 204, and the bound of 203 leaves one step for rounding down.
        EXPECT_GE(brightest, 203) << colour;
    }
}

TEST_F(SceneObjects, RootCanvasIsCachedUntilItsObjectIsDestroyed) {
    GameObject& first = Platform::Ui::CreateUiObject("First", nullptr, Scenes);
    auto& firstCanvas = first.AddComponent<Platform::Ui::Canvas>();
    GameObject& inner = Platform::Ui::CreateUiObject("Inner", &first.GetTransform(), Scenes);
    inner.AddComponent<Platform::Ui::Canvas>();
    GameObject& button = Platform::Ui::CreateUiObject("Button", &inner.GetTransform(), Scenes);
    GameObject& second = Platform::Ui::CreateUiObject("Second", nullptr, Scenes);
    auto& secondCanvas = second.AddComponent<Platform::Ui::Canvas>();
    GameObject& other = Platform::Ui::CreateUiObject("Other", &second.GetTransform(), Scenes);
    GameObject& loose = Make("Loose");

    // An object outside any canvas gives null, and that null is not kept, as the next lookup finds
    // a canvas.
    EXPECT_EQ(SceneObjectExtensions::GetRootCanvas(loose.GetTransform()), nullptr);
    // The outermost canvas is returned, not the nearer one on Inner.
    EXPECT_EQ(SceneObjectExtensions::GetRootCanvas(button.GetTransform()), &firstCanvas);
    // Other lies under Second, yet the cached canvas of First comes back: the cache holds one
    // canvas for all callers and does not look at the object passed in while that canvas lives.
    EXPECT_EQ(SceneObjectExtensions::GetRootCanvas(other.GetTransform()), &firstCanvas);
    first.Destroy();
    EXPECT_EQ(SceneObjectExtensions::GetRootCanvas(other.GetTransform()), &secondCanvas);
    // Second's canvas is in the cache now; destroying it makes the next test start with a fresh
    // lookup.
    second.Destroy();
}

TEST_F(SceneObjects, RootCanvasOfAGraphThatWentAwayIsLookedUpAgain) {
    {
        Platform::SceneManager gone;
        GameObject& canvas = Platform::Ui::CreateUiObject("Gone", nullptr, gone);
        canvas.AddComponent<Platform::Ui::Canvas>();
        // Fills the cache with a canvas that goes away with its scene manager at the end of this
        // block, without a call to Destroy. The lookup after it has to notice this and not return
        // a dangling pointer.
        ASSERT_NE(SceneObjectExtensions::GetRootCanvas(canvas.GetTransform()), nullptr);
    }
    GameObject& canvas = Platform::Ui::CreateUiObject("Here", nullptr, Scenes);
    auto& here = canvas.AddComponent<Platform::Ui::Canvas>();
    EXPECT_EQ(SceneObjectExtensions::GetRootCanvas(canvas.GetTransform()), &here);
    canvas.Destroy();
}

TEST_F(SceneObjects, FocusedScrollPositionCentresThePoint) {
    GameObject& canvas = Platform::Ui::CreateUiObject("Canvas", nullptr, Scenes);
    canvas.AddComponent<Platform::Ui::Canvas>().SetScreen({1000, 500}, 1);
    GameObject& view = Platform::Ui::CreateUiObject("Viewport", &canvas.GetTransform(), Scenes);
    view.GetComponent<Platform::Ui::RectTransform>()->SetSizeDelta({100, 100});
    GameObject& contentObject = Platform::Ui::CreateUiObject("Content", &view.GetTransform(), Scenes);
    auto* content = contentObject.GetComponent<Platform::Ui::RectTransform>();
    content->SetSizeDelta({300, 100});
    auto& scroll = view.AddComponent<Platform::Ui::ScrollRect>();
    scroll.content = Platform::Weak<Platform::Ui::RectTransform>::From(content);
    // Kept as the expected value for an axis that does not scroll.
    Platform::Vector2 before = scroll.GetNormalizedPosition();
    // The content is 300 wide and the view 100, so 200 can be scrolled. Centring x = 150 puts the
    // left edge at 150 - 50 = 100, and 100 / 200 is 0.5.
    auto position = EngineComponentsExtensions::CalculateFocusedScrollPosition(scroll, {150, 50}, 0);
    EXPECT_FLOAT_EQ(position.x, 0.5f);
    EXPECT_FLOAT_EQ(position.y, before.y) << "the content fits vertically";
    // Centring x = 10 would need a left edge of -40, which is limited to 0.
    EXPECT_FLOAT_EQ(EngineComponentsExtensions::CalculateFocusedScrollPosition(scroll, {10, 0}, 0).x, 0.0f);
    // The last argument shifts the point: 150 + 20 - 50 = 120, and 120 / 200 is 0.6.
    EXPECT_FLOAT_EQ(EngineComponentsExtensions::CalculateFocusedScrollPosition(scroll, {150, 0}, 20).x, 0.6f);
    // With horizontal scrolling off, x stays where it was, although centring 250 would give 1.
    scroll.horizontal = false;
    EXPECT_FLOAT_EQ(EngineComponentsExtensions::CalculateFocusedScrollPosition(scroll, {250, 0}, 0).x, before.x);
}

#include "foundation/extensions/StringExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "platform/ui/Graphics.hpp"

TEST_F(SceneObjects, SetAndClearHandsTheBuilderTextToTheLabel) {
    GameObject& object = Platform::Ui::CreateUiObject("Label", nullptr, Scenes);
    auto& label = object.AddComponent<Platform::Ui::Label>();
    Tolvar::Text::StringFast builder(32);
    builder.Append("Level ").Append(7);
    // The label has to hold the text on its own, because the builder is emptied in the same call
    // and can be reused at once.
    StringExtensions::SetAndClear(label, builder);
    EXPECT_EQ(label.GetText(), "Level 7");
    EXPECT_EQ(builder.ToString(), "");
}
