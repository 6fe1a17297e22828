/*
 * Carries loading progress to the splash screen and fades the screen out at the end.
 * SplashScreenWindow clamps each reported value and writes it to an ISplashScreenView;
 * SplashScreenBar is one that remembers what it was told and forwards it to the view attached to
 * it. UiTreeSplashScreenView does the drawing on scene objects it holds only weakly, so calls made
 * after those objects are gone change nothing on screen.
 */
#include "app/scenes/SplashScreen.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/services/DeviceFacts.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"

namespace Ecs::Scenes {

// Replays the stored state in a fixed order. Show must come first, because the UI tree view's Show
// sets its progress back to 0: after Show and SetProgress(0.4) without a view, a view attached now
// ends at 0.4, while the reverse order would leave it at 0. A null view detaches, and later calls
// then only update the stored state.
void SplashScreenBar::Attach(std::shared_ptr<ISplashScreenView> view) {
    _view = std::move(view);
    if (!_view) return;
    if (_shown) _view->Show();
    _view->SetProgress(_progress);
    if (_faded) _view->FadeOut();
}

void SplashScreenBar::Show() {
    _shown = true;
    if (_view) _view->Show();
}

// Keeps the latest value even when it is lower, unlike the UI tree view, which keeps the highest.
// After 0.6 and then 0.5, Progress() gives 0.5 here and 0.6 there.
void SplashScreenBar::SetProgress(float value) {
    _progress = value;
    if (_view) _view->SetProgress(value);
}

void SplashScreenBar::FadeOut() {
    _faded = true;
    if (_view) _view->FadeOut();
}

void SplashScreenWindow::OnProgress(float value) { _view->SetProgress(std::clamp(value, 0.0f, 1.0f)); }

namespace {
// Depth-first search by object name below (and including) `root`.
Platform::GameObject* FindByName(Platform::GameObject& root, const std::string& name) {
    if (root.GetName() == name) return &root;
    Platform::Transform& t = root.GetTransform();
    // Each child's whole subtree is searched before the next child, so among objects of the same
    // name the first in this order wins.
    for (int i = 0; i < t.GetChildCount(); ++i)
        if (Platform::GameObject* found = FindByName(t.GetChild(i).GetGameObject(), name)) return found;
    return nullptr;
}

Platform::GameObject& Require(Platform::GameObject& root, const std::string& name) {
    Platform::GameObject* found = FindByName(root, name);
    if (!found) throw Platform::MissingReferenceError("The splash screen has no object \"" + name + "\".");
    return *found;
}
}  // namespace

UiTreeSplashScreenView::UiTreeSplashScreenView(Platform::GameObject& root, float fadeSeconds)
    : _root(Platform::Weak<Platform::GameObject>::From(&root)), _fadeSeconds(fadeSeconds) {
    // "Fill" is searched below the bar only, so an object of that name elsewhere under the root is
    // not picked up.
    Platform::GameObject& bar = Require(root, "ProgressBar");
    _bar = Platform::Weak<Platform::GameObject>::From(&Require(bar, "Fill"));
    // The label is optional, unlike the other parts: without one the bar still scales and no
    // number is written.
    if (auto* label = bar.GetComponentInChildren<Platform::Ui::Label>(true))
        _number = Platform::Weak<Platform::Ui::Label>::From(label);
    Platform::GameObject& alpha = Require(root, "Alpha");
    auto* group = alpha.GetComponent<Platform::Ui::CanvasGroup>();
    if (!group) throw Platform::MissingReferenceError("The splash screen's \"Alpha\" has no CanvasGroup.");
    _alpha = Platform::Weak<Platform::Ui::CanvasGroup>::From(group);
}

void UiTreeSplashScreenView::Show() {
    if (auto* root = _root.Get()) root->SetActive(true);
    if (auto* group = _alpha.Get()) group->alpha = 1.0f;
    // A new load starts empty; only here may the bar go back.
    _progress = 0.0f;
    // Works only because _progress was zeroed just before; otherwise SetProgress would keep the
    // old, higher value.
    SetProgress(0.0f);
}

void UiTreeSplashScreenView::SetProgress(float value) {
    // The loaders report on scales of their own (the scene's 0.6, then the game's steps from 0.5): a bar
    // that went back would look like a stall, so it keeps the furthest it got.
    value = std::max(value, _progress);
    _progress = value;
    if (auto* bar = _bar.Get()) {
        Platform::Transform& t = bar->GetTransform();
        Platform::Vector3 scale = t.GetLocalScale();
        // Only x changes, so the fill keeps its authored height and depth.
        scale.x = value;
        t.SetLocalScale(scale);
    }
    if (auto* label = _number.Get()) {
        // Rounded down, so 0.999 shows 99 and 100 first appears when the value reaches 1.
        const double number = static_cast<double>(value) * 100.0;
        // The number shows whole percent, saturated to the int range.
        const double clamped = std::clamp(std::floor(number), static_cast<double>(std::numeric_limits<int>::min()),
                                          static_cast<double>(std::numeric_limits<int>::max()));
        label->SetText(std::to_string(static_cast<int>(clamped)));
    }
}

void UiTreeSplashScreenView::FadeOut() {
    auto* group = _alpha.Get();
    if (!group) return;
    auto* runner = Platform::Tweening::TweenRunner::Current();
    // The callbacks capture this weak handle and not the view itself, so a running fade does not
    // depend on the view object staying alive.
    Platform::Weak<Platform::Ui::CanvasGroup> weak = _alpha;
    auto finish = [weak] {
        if (auto* g = weak.Get()) {
            g->alpha = 0.0f;
            g->GetGameObject().SetActive(false);
        }
    };
    // Scaled by the current alpha to keep the speed constant: with 0.3 seconds, a group already at
    // 0.5 fades in 0.15.
    const float duration = _fadeSeconds * group->alpha;
    // With a very short fade or no tween runner the end state is set at once, so the screen does
    // not stay up for want of an animation.
    if (_fadeSeconds < 0.02f || runner == nullptr) {
        finish();
        return;
    }
    runner
        ->To(group->alpha, 0.0f, duration,
             [weak](float a) {
                 if (auto* g = weak.Get()) g->alpha = a;
             })
        .OnComplete(finish);
}

bool UiTreeSplashScreenView::IsVisible() const {
    auto* group = _alpha.Get();
    return group && group->GetGameObject().IsActiveInHierarchy() && group->alpha > 0.0f;
}

void VersionBehaviour::Start() {
    if (auto* label = GetComponent<Platform::Ui::Label>())
        label->SetText(Platform::Services::Device::Current().ApplicationVersion);
}

void RegisterShellComponents(Platform::ComponentRegistry& registry) {
    registry.Register<VersionBehaviour>("VersionBehaviour");
}

}  // namespace Ecs::Scenes
