// The splash screen's bar and fade over the UI tree, and the shared bar that a later view catches up on.
#include <gtest/gtest.h>

#include "app/scenes/SplashScreen.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"

namespace {

using namespace Ecs::Scenes;

// Builds the tree the view looks up: root, then Alpha with its CanvasGroup, then ProgressBar with
// Fill and Value as siblings. The pointers refer to objects made through the manager, so the
// manager has to be declared before this struct and live longer.
struct Splash {
    explicit Splash(Platform::SceneManager& m) {
        root = &m.CreateGameObject("SplashScreen");
        alpha = &m.CreateGameObject("Alpha", &root->GetTransform());
        group = &alpha->AddComponent<Platform::Ui::CanvasGroup>();
        Platform::GameObject& bar = m.CreateGameObject("ProgressBar", &alpha->GetTransform());
        fill = &m.CreateGameObject("Fill", &bar.GetTransform());
        label = &m.CreateGameObject("Value", &bar.GetTransform()).AddComponent<Platform::Ui::Label>();
    }
    Platform::GameObject* root;
    Platform::GameObject* alpha;
    Platform::Ui::CanvasGroup* group;
    Platform::GameObject* fill;
    Platform::Ui::Label* label;
};

TEST(SplashScreenTest, BarScalesItsFillAndShowsWholePercentThenTheFadeEndsInactive) {
    // The runner is built on this loop, so the fade moves when frames are run and not when FadeOut
    // is called.
    Platform::PlayerLoop loop(1.0f / 60.0f);
    Platform::Tweening::TweenRunner tweens(loop);
    Platform::SceneManager manager;
    Splash s(manager);
    UiTreeSplashScreenView view(*s.root, 0.2f);
    view.Show();
    EXPECT_EQ(s.label->GetText(), "0");
    view.SetProgress(0.575f);
    EXPECT_FLOAT_EQ(s.fill->GetTransform().GetLocalScale().x, 0.575f);
    // The label cuts the fraction off, so 0.575 shows 57, while the fill keeps the full value as
    // its x scale.
    EXPECT_EQ(s.label->GetText(), "57");
    view.SetProgress(1.0f);
    EXPECT_EQ(s.label->GetText(), "100");
    EXPECT_TRUE(view.IsVisible());
    view.FadeOut();
    // Three frames are 0.05 s, which leaves the fade partly done. The 30 that follow bring it to
    // 0.55 s, well beyond the 0.2 given to the view, so alpha has reached zero and its object is
    // switched off.
    loop.RunFrames(3);
    EXPECT_GT(s.group->alpha, 0.0f);
    EXPECT_LT(s.group->alpha, 1.0f);
    loop.RunFrames(30);
    EXPECT_FLOAT_EQ(s.group->alpha, 0.0f);
    EXPECT_FALSE(s.alpha->IsActiveSelf());
    EXPECT_FALSE(view.IsVisible());
}

TEST(SplashScreenTest, TheBarNeverGoesBackUntilTheNextLoadShowsIt) {
    Platform::SceneManager manager;
    Splash s(manager);
    UiTreeSplashScreenView view(*s.root, 0.2f);
    view.Show();
    view.SetProgress(0.6f);
    // A lower value is ignored by fill, label and Progress() alike, so a late or uneven report
    // can't pull the bar back from 60.
    view.SetProgress(0.5f);
    EXPECT_FLOAT_EQ(s.fill->GetTransform().GetLocalScale().x, 0.6f);
    EXPECT_EQ(s.label->GetText(), "60");
    EXPECT_FLOAT_EQ(view.Progress(), 0.6f);
    // Show drops the stored maximum too. Without that, the 0.1 below would lose against the
    // earlier 0.6.
    view.Show();
    EXPECT_EQ(s.label->GetText(), "0") << "a new load starts empty";
    view.SetProgress(0.1f);
    EXPECT_EQ(s.label->GetText(), "10");
}

TEST(SplashScreenTest, ViewWithoutItsBarOrFadeIsRefused) {
    Platform::SceneManager manager;
    Platform::GameObject& bare = manager.CreateGameObject("SplashScreen");
    EXPECT_THROW(UiTreeSplashScreenView{bare}, Platform::MissingReferenceError);
    Splash s(manager);
    // The bar is complete here and the fade group alone is gone, so this covers the second
    // required part separately from the bare root above.
    manager.Destroy(*s.group);
    EXPECT_THROW(UiTreeSplashScreenView{*s.root}, Platform::MissingReferenceError);
}

TEST(SplashScreenTest, SharedBarCatchesALateViewUpAndTheWindowClampsWhatItForwards) {
    struct Recorder : ISplashScreenView {
        std::vector<std::string> Calls;
        void Show() override { Calls.push_back("show"); }
        void SetProgress(float v) override { Calls.push_back(std::to_string(static_cast<int>(v * 100))); }
        void FadeOut() override { Calls.push_back("fade"); }
        float Progress() const override { return 0; }
    };
    auto bar = std::make_shared<SplashScreenBar>();
    SplashScreenWindow window(bar);
    window.Initialize();
    // The window clamps to 0..1 before forwarding: 1.7 becomes 1 and -0.2 becomes 0. Unlike the
    // tree view, the shared bar keeps the latest value even when it is lower, here 0.3.
    window.OnProgress(1.7f);
    window.OnProgress(-0.2f);
    window.OnProgress(0.3f);
    bar->FadeOut();
    auto late = std::make_shared<Recorder>();
    // Attach replays the present state and not the history: one show, the last value, and the fade
    // that was already requested.
    bar->Attach(late);
    EXPECT_EQ(late->Calls, (std::vector<std::string>{"show", "30", "fade"}));
    window.OnProgress(2.0f);
    EXPECT_EQ(late->Calls.back(), "100");
    EXPECT_FLOAT_EQ(bar->Progress(), 1.0f);
}

}  // namespace
