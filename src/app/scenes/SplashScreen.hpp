#pragma once
// The splash screen: its loading bar (bar scaled to v, number v × 100) and its fade-out.
//
// ISplashScreenView is what the shell writes to: the splash scope's window reports the scene
// loader's progress into it, the game scene's start fills it to 1 and fades it out. It lives in
// the project scope so that the splash and game scopes reach the one bar without seeing each other.
// UiTreeSplashScreenView is the view over the UI tree: the objects "ProgressBar" (its child "Fill" is
// scaled horizontally, its Label child "Value" shows the number) and "Alpha" (a
// CanvasGroup) found below the root it is given.

#include <memory>

#include "app/scenes/SceneLoading.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class GameObject;
}
namespace Platform::Ui {
class CanvasGroup;
class Label;
}  // namespace Platform::Ui

namespace Ecs::Scenes {

class ISplashScreenView {
public:
    virtual ~ISplashScreenView() = default;
    virtual void Show() = 0;
    // value in 0..1 (already clamped).
    virtual void SetProgress(float value) = 0;
    virtual void FadeOut() = 0;
    virtual float Progress() const = 0;
};

// The one bar both scopes write to. It forwards to the splash screen's view once one is attached; a
// view attached later is shown with the latest value (and faded when the fade was already asked for).
class SplashScreenBar : public ISplashScreenView {
public:
    void Attach(std::shared_ptr<ISplashScreenView> view);
    bool HasView() const { return _view != nullptr; }

    void Show() override;
    void SetProgress(float value) override;
    void FadeOut() override;
    float Progress() const override { return _progress; }

private:
    std::shared_ptr<ISplashScreenView> _view;
    float _progress = 0;
    bool _shown = false;
    bool _faded = false;
};

class SplashScreenWindow : public Platform::Di::IInitializable, public ISceneProgressListener {
public:
    explicit SplashScreenWindow(std::shared_ptr<ISplashScreenView> view) : _view(std::move(view)) {}

    void Initialize() override { _view->Show(); }
    void OnProgress(float value) override;

private:
    std::shared_ptr<ISplashScreenView> _view;
};

class UiTreeSplashScreenView : public ISplashScreenView {
public:
    // fadeSeconds below 0.02 fades at once.
    explicit UiTreeSplashScreenView(Platform::GameObject& root, float fadeSeconds = 0.3f);

    void Show() override;
    void SetProgress(float value) override;
    void FadeOut() override;
    float Progress() const override { return _progress; }
    bool IsVisible() const;

private:
    Platform::Weak<Platform::GameObject> _root;
    Platform::Weak<Platform::GameObject> _bar;
    Platform::Weak<Platform::Ui::Label> _number;
    Platform::Weak<Platform::Ui::CanvasGroup> _alpha;
    float _fadeSeconds;
    float _progress = 0;
};

// Writes the application's version into the Label of its object when it starts.
class VersionBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "VersionBehaviour"; }
    void Start() override;
};

// Registers the shell's scene components ("VersionBehaviour") for scene documents.
void RegisterShellComponents(Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global());

}  // namespace Ecs::Scenes
