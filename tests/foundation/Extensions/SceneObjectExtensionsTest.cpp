/*
 * Checks the scene-object and engine-component helpers on real hierarchies built in a scene
 * manager: canvas lookup, layers, path text, parenting, scroll focus and particle restart. The
 * objects come from the fixture's own manager, so each test starts with a fresh set. The cached
 * root canvas and the main scene name are static and outlive a test, which is why the fixture's
 * destructor puts both back.
 */
#include <gtest/gtest.h>

#include <regex>

#include "foundation/Extensions/EngineComponentsExtensions.hpp"
#include "foundation/Extensions/SceneObjectExtensions.hpp"

namespace Tolvar::Extensions {
namespace {

using Platform::GameObject;
using SOE = SceneObjectExtensions;

class SceneObjectExtensionsTest : public ::testing::Test {
protected:
    ~SceneObjectExtensionsTest() override {
        scenes.Reset();  // destroys the cached canvas, which clears the cache
        // One test sets this static name to "StartManager"; restoring it keeps later tests
        // independent of the order they run in.
        SOE::SetMainScene("Main");
    }
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return scenes.CreateGameObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    }
    Platform::SceneManager scenes;
};

TEST_F(SceneObjectExtensionsTest, RootCanvasIsCachedForTheProgramUntilItsObjectDies) {
    GameObject& first = Make("First");
    auto& firstCanvas = first.AddComponent<Platform::Ui::Canvas>();
    GameObject& nested = Make("Nested", &first);
    nested.AddComponent<Platform::Ui::Canvas>();
    GameObject& deep = Make("Deep", &nested);
    EXPECT_EQ(SOE::GetRootCanvas(deep.GetTransform()), &firstCanvas);  // nested canvas: its root
    GameObject& second = Make("Second");
    second.AddComponent<Platform::Ui::Canvas>();
    GameObject& under = Make("Under", &second);
    // Under sits below the second canvas, yet the first one comes back: once a canvas is cached,
    // the lookup returns it whatever transform is passed in.
    EXPECT_EQ(SOE::GetRootCanvas(under.GetTransform()), &firstCanvas);
    // The lookup put this component on the canvas's object; its destruction is what empties the
    // cache.
    EXPECT_NE(first.GetComponent<SOE::CanvasLinkDestroyer>(), nullptr);
    first.Destroy();
    // With the cache empty, the search runs again from Under and finds the second canvas.
    EXPECT_EQ(SOE::GetRootCanvas(under.GetTransform()), second.GetComponent<Platform::Ui::Canvas>());
    GameObject& bare = Make("Bare");
    second.Destroy();
    EXPECT_EQ(SOE::GetRootCanvas(bare.GetTransform()), nullptr);
}

TEST_F(SceneObjectExtensionsTest, RootCanvasSearchStopsAfterTwentyTransforms) {
    GameObject& top = Make("Top");
    top.AddComponent<Platform::Ui::Canvas>();
    GameObject* node = &top;
    // Builds N0 to N19, each under the one before. From N19 the search visits those 20 transforms
    // and stops just short of Top.
    for (int i = 0; i < 20; ++i) node = &Make("N" + std::to_string(i), node);
    EXPECT_EQ(SOE::GetRootCanvas(node->GetTransform()), nullptr);  // the canvas is the 21st
    // Starting one step higher, at N18, makes Top the 20th transform, so it is found. It also
    // shows that the failed search before was not remembered as an answer.
    EXPECT_NE(SOE::GetRootCanvas(node->GetTransform().GetParent()->GetGameObject().GetTransform()), nullptr);
}

TEST_F(SceneObjectExtensionsTest, LayersAreSetDepthFirstExceptIgnoredOnes) {
    GameObject& root = Make("Root");
    GameObject& a = Make("A", &root);
    GameObject& b = Make("B", &a);
    a.SetLayer(5);
    // The list is matched against the layer an object has now. A is on 5 and is left alone, but
    // the walk still goes down through it and changes B.
    SOE::SetLayerExcept(root, 3, {5});
    EXPECT_EQ(root.GetLayer(), 3);
    EXPECT_EQ(a.GetLayer(), 5);
    EXPECT_EQ(b.GetLayer(), 3);
    SOE::SetLayer(root.GetTransform(), 7);
    EXPECT_EQ(a.GetLayer(), 7);
}

TEST_F(SceneObjectExtensionsTest, PathColoursAncestorsOnceAndBoldsTheObject) {
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    EXPECT_EQ(SOE::GetPath(root), "<b><color=white>Root</color></b>");
    const std::string path = SOE::GetPath(child);
    // The ancestor's colour is not fixed in advance, so only its shape is matched: six upper-case
    // hex digits.
    const std::regex shape("<color=#[0-9A-F]{6}>Root</color> / <b><color=white>Child</color></b>");
    EXPECT_TRUE(std::regex_match(path, shape)) << path;
    EXPECT_EQ(SOE::GetPath(child), path);  // one name keeps one colour
    // Channels are cut, not rounded: 0.5 * 255 = 127.5 becomes 127, which is 7F. Alpha is left
    // out.
    EXPECT_EQ(SOE::ToHex(Platform::Color(1, 0.5f, 0, 0.1f)), "#FF7F00");
}

TEST_F(SceneObjectExtensionsTest, ActivationParentingAndMainScene) {
    GameObject& a = Make("A");
    SOE::Toggle(a);
    EXPECT_FALSE(a.IsActiveSelf());
    SOE::Activate(a.GetTransform());
    EXPECT_TRUE(a.IsActiveSelf());
    GameObject& p = Make("P");
    p.GetTransform().SetPosition({5, 0, 0});
    SOE::SetParent(a.GetTransform(), &p.GetTransform());
    // Parenting keeps the world position: A stays at x = 0 under a parent at x = 5, so its local x
    // is 0 - 5 = -5.
    EXPECT_FLOAT_EQ(a.GetTransform().GetLocalPosition().x, -5);
    // The move throws here, and works below once a scene has been created and its name set as the
    // main one.
    EXPECT_THROW(SOE::MoveToMainScene(p), std::invalid_argument);
    auto main = scenes.CreateScene("StartManager");
    SOE::SetMainScene("StartManager");
    SOE::MoveToMainScene(p);
    // Only P was moved; A follows because it is P's child.
    EXPECT_EQ(&a.GetScene(), main.get());
}

TEST_F(SceneObjectExtensionsTest, FocusedScrollPositionCentresThePointWithinLimits) {
    GameObject& view = Platform::Ui::CreateUiObject("Viewport", nullptr, scenes);
    view.GetComponent<Platform::Ui::RectTransform>()->SetSizeDelta({100, 100});
    GameObject& content = Platform::Ui::CreateUiObject("Content", &view.GetTransform(), scenes);
    auto& rect = *content.GetComponent<Platform::Ui::RectTransform>();
    rect.SetSizeDelta({100, 500});
    auto& scroll = view.AddComponent<Platform::Ui::ScrollRect>();
    scroll.content = Platform::Weak<Platform::Ui::RectTransform>::From(&rect);
    scroll.horizontal = false;
    const Platform::Vector2 before = scroll.GetNormalizedPosition();
    // Half the viewport, 50, is taken off so that the point lands in the middle, and the result is
    // divided by the distance the content can scroll. The horizontal axis is off, so x keeps its
    // old value.
    Platform::Vector2 p = EngineComponentsExtensions::CalculateFocusedScrollPosition(scroll, {50, 250}, 0);
    EXPECT_FLOAT_EQ(p.y, 0.5f);  // (250 - 50) / (500 - 100)
    EXPECT_FLOAT_EQ(p.x, before.x);
    // (10 - 50) / 400 is -0.1, which is limited to 0.
    p = EngineComponentsExtensions::CalculateFocusedScrollPosition(scroll, {50, 10}, 0);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    // The scale doubles both the content height, to 1000, and the point, to 500. The last
    // argument, 100, is added unscaled, giving 550 / 900.
    content.GetTransform().SetLocalScale({1, 2, 1});
    p = EngineComponentsExtensions::CalculateFocusedScrollPosition(scroll, {50, 250}, 100);
    EXPECT_FLOAT_EQ(p.y, (500 - 50 + 100) / 900.0f);
    scroll.content = {};
    EXPECT_THROW(EngineComponentsExtensions::CalculateFocusedScrollPosition(scroll, {0, 0}, 0), InvalidCastException);
}

TEST_F(SceneObjectExtensionsTest, RestartStopsThenPlaysWithOrWithoutChildren) {
    GameObject& root = Make("Fx");
    auto& parent = root.AddComponent<Platform::Render::ParticleSystem>();
    auto& child = Make("Sparks", &root).AddComponent<Platform::Render::ParticleSystem>();
    EngineComponentsExtensions::Restart(parent, false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_EQ(child.GetPlayCount(), 0);
    EngineComponentsExtensions::Restart(parent, true);
    // The count covers both restarts, so exactly one stop also proves that the call without
    // children left this system alone.
    EXPECT_EQ(child.GetStopCount(), 1);
    EXPECT_TRUE(child.IsPlaying());
}

}  // namespace
}  // namespace Tolvar::Extensions
