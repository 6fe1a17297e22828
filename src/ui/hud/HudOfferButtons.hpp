// The HUD's two live offer buttons as the scene shows them: the small advertise offer's reward with a
// bar that drains over the show, and the bundle offer's icon with the time left; both fade in when shown
// and fade out, then hide, when their time is over. View components of the "HudButtons" view. Main
// thread only; the per-frame steps allocate nothing.
#pragma once

#include <functional>
#include <string>

#include "game/world/QuestData.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::HudWindow {

// A fade of a canvas group that lets go of the group when either ends first, and can hide the object at
// its end.
class GroupFade {
public:
    ~GroupFade() { Stop(); }
    void To(Platform::Ui::CanvasGroup* group, float from, float to, float seconds, bool deactivateAtEnd);
    void Stop();

private:
    Platform::Tweening::TweenHandle _tween;
};

// The small advertise offer's button: the reward and a bar that drains over the show; it fades out and
// hides itself when the time is over.
class SmallAdvertiseOfferBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "SmallAdvertiseOfferBehaviour"; }
    void Show(const Ecs::Game::Price& price, float timeLeft, float duration);
    void Hide();
    void RedrawBar(float amount);
    void Update() override;
    void OnEnable() override;
    void OnDestroy() override { _tween.Stop(); }
    float TimeLeft() const { return _timeLeft; }
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Ui::CanvasGroup> _group;
    std::string _icons = "IconsDatabase";
    Platform::Weak<Ui::Common::PriceDrawerBehaviour> _reward;
    Platform::Weak<Platform::Ui::RectTransform> _timerBarTransform;
    float _inset = 0.0f;
    float _width = 0.0f;

private:
    float _duration = 0.0f;
    float _timeLeft = 0.0f;
    GroupFade _tween;
};

// The bundle offer's button: the offer's icon and the time left, counted down from the offer itself.
class BundleOfferBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "BundleOfferBehaviour"; }
    void Show(const Ecs::Game::IconId& icon, float timeLeft, bool hasTimer, std::function<float()> timeLeftGetter);
    void Hide();
    void UpdateTime();
    void Update() override;
    void OnDestroy() override { _tween.Stop(); }
    float TimeLeft() const { return _timeLeft; }
    void RemapClonedReferences(const CloneMap& map) override;

    std::string _icons = "IconsDatabase";
    Platform::Weak<Ui::Common::PriceDrawerBehaviour> _reward;
    Platform::Weak<Platform::Ui::CanvasGroup> _group;

private:
    float _timeLeft = 0.0f;
    int _timeLeftInt = -1;
    bool _hasTimer = false;
    GroupFade _tween;
    std::function<float()> _timeLeftGetter;
};

// The two buttons' view components, for the HUD's registry.
void RegisterHudOfferButtonComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui::HudWindow
