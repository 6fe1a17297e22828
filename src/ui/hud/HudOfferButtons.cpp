/*
 * Runs the HUD's two timed offer buttons and the alpha fade they share. Show stores the time,
 * draws the reward, activates the object and starts a 0.25 s fade-in; Update counts the time down
 * and starts the 1 s fade-out whose end deactivates the object. Each button owns one GroupFade, so
 * a new fade replaces the one still running. The advertise button draws its time as a bar, the
 * bundle button as text that a callback can correct. The registration at the end fills the
 * authored references and sizes from scene documents.
 */
#include "ui/hud/HudOfferButtons.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "foundation/dateandtime/TimeFormatExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/world/GameIds.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/ReferenceFields.hpp"

namespace Ui::HudWindow {

// Sets the start alpha at once and tweens from there. A null group stops the old fade and starts
// none.
void GroupFade::To(Platform::Ui::CanvasGroup* group, float from, float to, float seconds, bool deactivateAtEnd) {
    Stop();
    if (group == nullptr) return;
    group->alpha = from;
    auto* runner = Platform::Tweening::TweenRunner::Current();
    const auto weak = Platform::Weak<Platform::Ui::CanvasGroup>::From(group);
    // The group can be destroyed before the tween ends, so the callbacks hold it weakly and do
    // nothing once it is gone.
    const auto end = [weak, to, deactivateAtEnd] {
        if (auto* g = weak.Get()) {
            g->alpha = to;
            if (deactivateAtEnd) g->GetGameObject().SetActive(false);
        }
    };
    // Without a tween runner, or with no duration, the end state is applied at once, deactivation
    // included.
    if (runner == nullptr || seconds <= 0.0f) return end();
    _tween = runner
                 ->To(from, to, seconds,
                      [weak](float alpha) {
                          if (auto* g = weak.Get()) g->alpha = alpha;
                      })
                 .OnComplete(end)
                 .Handle();
}

void GroupFade::Stop() {
    if (!_tween.IsValid()) return;
    // The tween may have finished by itself, so it is killed only while the runner still reports
    // it active.
    if (auto* runner = Platform::Tweening::TweenRunner::Current(); runner && runner->IsActive(_tween))
        runner->Kill(_tween);
    _tween = {};
}

namespace {
// Zero without a player loop, so the countdowns stand still.
float FrameTime() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? loop->Time().DeltaTime : 0.0f;
}

// Leaves the icon as it was when no database is found under `icons`.
void DrawReward(Ui::Common::PriceDrawerBehaviour* reward, const std::string& icons, const Ecs::Game::IconId& icon) {
    if (reward == nullptr) return;
    if (const Ecs::Game::IIconsDatabase* database = Ui::Common::AuthoredIcons::Find(icons))
        reward->SetIcon(*database, icon);
}

void Write(Ui::Common::PriceDrawerBehaviour* reward, std::span<char> text, int length) {
    if (reward) reward->SetText(text.data(), length);
}
}  // namespace

void SmallAdvertiseOfferBehaviour::Show(const Ecs::Game::Price& price, float timeLeft, float duration) {
    // Stored before the activation below, because OnEnable deactivates the object again when no
    // time is left.
    _timeLeft = timeLeft;
    if (timeLeft <= 0.0f) {
        GetGameObject().SetActive(false);
        return;
    }
    _duration = duration;
    Ui::Common::PriceDrawerBehaviour* reward = _reward.Get();
    DrawReward(reward, _icons, Ecs::Game::Convert<Ecs::Game::IconId>(price.Id));
    if (reward) reward->SetText(Tolvar::Text::StringFast::Shared().Price(price.Quantity));
    // A show joined late starts partly drained: 15 s left of 60 draws a quarter of the bar. A zero
    // duration draws it empty instead of dividing by zero.
    RedrawBar(duration > 0.0f ? timeLeft / duration : 0.0f);
    GetGameObject().SetActive(true);
    if (auto* group = _group.Get()) group->interactable = true;
    _tween.To(_group.Get(), 0.0f, 1.0f, 0.25f, false);
}

void SmallAdvertiseOfferBehaviour::Hide() {
    if (auto* group = _group.Get()) {
        group->interactable = false;
        // Starts from the current alpha, so hiding halfway through the fade-in, say at 0.4, runs
        // from 0.4 to 0 without a jump.
        _tween.To(group, group->alpha, 0.0f, 1.0f, true);
    } else {
        GetGameObject().SetActive(false);
    }
}

// Only the width changes, the left inset stays: with `_width` 200, an amount of 0.25 gives 50. The
// clamp matters on the last frame, when the time left can drop below zero.
void SmallAdvertiseOfferBehaviour::RedrawBar(float amount) {
    if (auto* bar = _timerBarTransform.Get())
        bar->SetInsetAndSizeFromParentEdge(Platform::Ui::Edge::Left, _inset, _width * std::clamp(amount, 0.0f, 1.0f));
}

void SmallAdvertiseOfferBehaviour::Update() {
    // After the time has run out this returns early, so the fade-out below is not restarted every
    // frame.
    if (_timeLeft <= 0.0f) return;
    _timeLeft -= FrameTime();
    RedrawBar(_duration > 0.0f ? _timeLeft / _duration : 0.0f);
    if (_timeLeft <= 0.0f) _tween.To(_group.Get(), _group ? _group->alpha : 1.0f, 0.0f, 1.0f, true);
}

// `_timeLeft` starts at 0, so a button activated before its first Show hides itself.
void SmallAdvertiseOfferBehaviour::OnEnable() {
    if (_timeLeft <= 0.0f) GetGameObject().SetActive(false);
}

void SmallAdvertiseOfferBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_group, map);
    Platform::RemapReference(_reward, map);
    Platform::RemapReference(_timerBarTransform, map);
}

void BundleOfferBehaviour::Show(const Ecs::Game::IconId& icon, float timeLeft, bool hasTimer,
                                std::function<float()> timeLeftGetter) {
    _timeLeftGetter = std::move(timeLeftGetter);
    _hasTimer = hasTimer;
    // Only a timed offer can be over; an untimed one is shown even with zero time left.
    if (timeLeft <= 0.0f && hasTimer) {
        _timeLeft = 0.0f;
        Hide();
        return;
    }
    // Ends a fade-out still running, whose end would deactivate the button now being shown again.
    _tween.Stop();
    _timeLeft = timeLeft;
    Ui::Common::PriceDrawerBehaviour* reward = _reward.Get();
    DrawReward(reward, _icons, icon);
    int length = 0;
    const std::span<char> text = Tolvar::DateAndTime::TimeFormatExtensions::AsTime(
        static_cast<int>(std::max(timeLeft, 0.0f)), Tolvar::DateAndTime::ETimeFormat::FullDigitalNoSeconds, length);
    Write(reward, text, length);
    // The shown number is never negative, so -1 makes the next UpdateTime redraw the text in the
    // format that fits.
    _timeLeftInt = -1;
    GetGameObject().SetActive(true);
    if (auto* group = _group.Get()) group->interactable = true;
    _tween.To(_group.Get(), 0.0f, 1.0f, 0.25f, false);
}

void BundleOfferBehaviour::Hide() {
    if (auto* group = _group.Get()) {
        group->interactable = false;
        _tween.To(group, group->alpha, 0.0f, 1.0f, true);
    } else {
        GetGameObject().SetActive(false);
    }
}

void BundleOfferBehaviour::Update() {
    if (!_hasTimer) return;
    // The subtraction detects the end between callback readings; the callback, when set, then
    // replaces the result, so the count cannot drift from its source. If it returns zero or less,
    // this frame still draws zero and the next one hides the button.
    _timeLeft -= FrameTime();
    if (_timeLeft <= 0.0f) {
        Hide();
        _hasTimer = false;
        return;
    }
    if (_timeLeftGetter) _timeLeft = _timeLeftGetter();
    UpdateTime();
}

void BundleOfferBehaviour::UpdateTime() {
    using Tolvar::DateAndTime::ETimeFormat;
    using Tolvar::DateAndTime::TimeFormatExtensions;
    const int seconds = static_cast<int>(std::max(_timeLeft, 0.0f));
    // Below an hour every second shows; from an hour on, only the minutes move.
    const int shown = seconds < 3600 ? seconds : seconds / 60;
    // Skips the formatting while the shown number is unchanged: 3725 s gives 62, which holds until
    // 3719 s gives 61.
    if (shown == _timeLeftInt) return;
    _timeLeftInt = shown;
    // For example, 3725 s uses FullDigitalNoSeconds, 125 s Digital and 59 s Text.
    const ETimeFormat format =
        seconds >= 3600 ? ETimeFormat::FullDigitalNoSeconds : (seconds < 60 ? ETimeFormat::Text : ETimeFormat::Digital);
    int length = 0;
    const std::span<char> text = TimeFormatExtensions::AsTime(seconds, format, length);
    Write(_reward.Get(), text, length);
}

void BundleOfferBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_reward, map);
    Platform::RemapReference(_group, map);
    // A copy drops the original's callback and counts by frame time until its own Show sets one.
    _timeLeftGetter = nullptr;
}

namespace {
using Platform::Fields::ReadReference;
}  // namespace

void RegisterHudOfferButtonComponents(Platform::ComponentRegistry& registry) {
    using Platform::DocumentContext;
    using Platform::Json;
    namespace Fields = Platform::Fields;
    registry.Register<SmallAdvertiseOfferBehaviour>(
        "SmallAdvertiseOfferBehaviour",
        [](SmallAdvertiseOfferBehaviour& button, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "group", button._group, ctx);
            button._icons = Fields::GetString(fields, "icons", "IconsDatabase", ctx);
            ReadReference(fields, "reward", button._reward, ctx);
            ReadReference(fields, "timerBar", button._timerBarTransform, ctx);
            button._inset = Fields::GetFloat(fields, "inset", 0.0f, ctx);
            button._width = Fields::GetFloat(fields, "width", 0.0f, ctx);
        });
    registry.Register<BundleOfferBehaviour>(
        "BundleOfferBehaviour", [](BundleOfferBehaviour& button, const Json& fields, DocumentContext& ctx) {
            button._icons = Fields::GetString(fields, "icons", "IconsDatabase", ctx);
            ReadReference(fields, "reward", button._reward, ctx);
            ReadReference(fields, "group", button._group, ctx);
        });
}

}  // namespace Ui::HudWindow
