/*
 * Turns the advertising service's events into answers for the callers of interstitial and rewarded
 * shows. Events only record a result and an in-progress flag; the wrapper's Tick reads them later,
 * gives the sound back and calls the caller. The same Tick runs the reload timer and answers
 * refused shows. The facade forwards shows to the wrappers and starts the parts over three frames:
 * the service first, then each wrapper's subscription, which makes its first load due.
 */
#include "trade/AdServiceAdvertise.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace Tolvar::Advertising {

const char* ToString(EShowResult result) {
    switch (result) {
        case EShowResult::None:
            return "None";
        case EShowResult::Failed:
            return "Failed";
        case EShowResult::Skipped:
            return "Skipped";
        case EShowResult::Finished:
            return "Finished";
        case EShowResult::Waiting:
            return "Waiting";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new result is not handled.
    return "?";
}

}  // namespace Tolvar::Advertising

namespace Tolvar::Advertising::AdService {

using Platform::Services::AdEvent;
using Platform::Services::AdEventData;
using Platform::Services::AdKind;

namespace {
float FrameTime() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    // Outside a running loop the step is 0: a running pause stands still, though a pause of
    // exactly 0 still triggers its load.
    return loop ? loop->Time().DeltaTime : 0.0f;
}

// Idle waits; a shown advertisement waits for its hidden event; a failure is reported at once.
bool Waits(EShowResult result, bool inProgress) {
    if (result == EShowResult::None) return true;
    // Finished is set while the advertisement is still on screen, so it is held back until Hidden
    // clears inProgress; the next tick then reports it.
    if (result == EShowResult::Skipped || result == EShowResult::Finished) return inProgress;
    return false;
}

// The finished show's result to its caller. The wrapper is idle again before the caller hears it, so
// the caller may start the next show from the callback.
void Finish(EShowResult& result, ShowCallback& onComplete, bool& inProgress, IAdAudio& audio) {
    // The result and the callback move to locals because the callback may call Show, which writes
    // the same fields. Clearing them after the callback would wipe out that new show.
    const EShowResult finished = result;
    ShowCallback callback = std::move(onComplete);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    onComplete = nullptr;
    result = EShowResult::None;
    // The sound comes back before the callback runs. If the callback starts another show, that
    // show's StopAll comes later and is not undone here.
    audio.Resume();
    inProgress = false;
    if (callback) callback(finished);
}
}  // namespace

// ---------------------------------------------------------------- settings and timer

bool AdServiceSettings::IsAdUnitId(const std::string& text) {
    // The length test also rejects an empty text, which all_of alone would accept. Upper and lower
    // case digits both pass. The unsigned char parameter is needed because isxdigit is undefined
    // for the negative values a plain char can hold.
    return text.size() == 16 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// The interstitial id is checked first, so when both are wrong the exception names only that one.
void AdServiceSettings::Validate() const {
    if (!IsAdUnitId(InterKey))
        throw std::invalid_argument("The interstitial ad-unit id '" + InterKey + "' is not 16 hexadecimal digits");
    if (!IsAdUnitId(RewardKey))
        throw std::invalid_argument("The rewarded ad-unit id '" + RewardKey + "' is not 16 hexadecimal digits");
}

void AdvertisePauseHandler::ScheduleAfterFailed() {
    // Stops at the largest value instead of overflowing. Reset, called when an advertisement has
    // loaded, takes the count back to 0.
    if (_attempt < std::numeric_limits<std::int32_t>::max()) ++_attempt;
    // Failures 1, 2 and 3 wait 1, 4 and 9 s; the sixth and all later ones wait 36 s.
    const float wait = static_cast<float>(std::min(_attempt, 6));
    _pause = wait * wait;
}

void AdvertisePauseHandler::Refresh(float deltaTime) {
    if (_pause < 0.0f) return;
    _pause -= deltaTime;
    if (_pause > 0.0f) return;
    // Marked as unscheduled before the load is asked for, so each schedule loads once. If the
    // service reports a failure from inside Load, the new pause survives; setting -1 afterwards
    // would erase it and no retry would follow.
    _pause = -1.0f;
    if (_loadAdvertise) _loadAdvertise();
}

void RefusedShows::Deliver() {
    if (_pending.empty()) return;
    // Answers may start new shows, which queue for the next tick.
    _delivering.swap(_pending);
    // A callback that is refused again appends to _pending, not to the vector being walked, so the
    // loop's iterators stay valid.
    for (auto& [callback, result] : _delivering) callback(result);
    _delivering.clear();
}

// ---------------------------------------------------------------- interstitial

AdServiceInterstitial::AdServiceInterstitial(std::shared_ptr<IAdAudio> audio,
                                             std::shared_ptr<Analytics::IAnalytics> analytics,
                                             std::shared_ptr<Platform::Services::IAdService> service,
                                             AdServiceSettings settings)
    : _audio(std::move(audio)),
      _analytics(std::move(analytics)),
      _service(std::move(service)),
      _settings(std::move(settings)),
      _pause([this] { _service->Load(AdKind::Interstitial, _settings.InterKey); }) {}

bool AdServiceInterstitial::IsReady() const { return _service->IsReady(AdKind::Interstitial, _settings.InterKey); }

void AdServiceInterstitial::Show(ShowCallback onComplete) {
    // The pause is tested before readiness, so even a loaded advertisement is refused while it
    // runs. A call 100 s after an interstitial closed, with 200 s left, gets Waiting; once the
    // pause is over and nothing is loaded yet, the answer is Failed.
    if (_pause.Waiting()) return _refused.Add(std::move(onComplete), EShowResult::Waiting);
    if (!IsReady()) return _refused.Add(std::move(onComplete), EShowResult::Failed);
    // The callback and the flag are set before the service is called, so an event raised from
    // inside its Show finds them in place.
    _onComplete = std::move(onComplete);
    _inProgress = true;
    _service->Show(AdKind::Interstitial, _settings.InterKey);
    _audio->StopAll();
}

void AdServiceInterstitial::SubscribeEvents() {
    _events = _service->Subscribe(AdKind::Interstitial, *this);
    _pause.ResetTimer();
}

void AdServiceInterstitial::OnAdEvent(AdEvent event, const AdEventData&) {
    switch (event) {
        case AdEvent::Loaded:
            _pause.Reset();
            break;
        case AdEvent::LoadFailed:
            _pause.ScheduleAfterFailed();
            break;
        case AdEvent::Displayed:
            // Being displayed is enough for an interstitial to count as Finished, as there is no
            // reward to wait for.
            _result = EShowResult::Finished;
            break;
        case AdEvent::DisplayFailed:
            _result = EShowResult::Failed;
            // Shares its counter with failed loads. A preceding Loaded has set it to 0, so a first
            // display failure asks for a new load after 1 s.
            _pause.ScheduleAfterFailed();
            break;
        case AdEvent::Hidden:
            _inProgress = false;
            _pause.Schedule(300.0f);
            _analytics->Create("ad.impression.interstitial").SetParameter("ad_place", "window_open");
            // No network showed anything: the report must not count as an impression.
            if (_service->IsSimulated()) _analytics->SetParameter("simulated", "True");
            _analytics->Flush();
            break;
        default:
            break;
    }
}

void AdServiceInterstitial::Tick() {
    _pause.Refresh(FrameTime());
    // Runs before the Waits test, so refused callers get their answer even while another show is
    // open. A show refused from the callback in Finish is answered one tick later.
    _refused.Deliver();
    if (Waits(_result, _inProgress)) return;
    Finish(_result, _onComplete, _inProgress, *_audio);
}

// The callback of an open show is dropped without being called, so callers must not count on an
// answer once the scope has ended.
void AdServiceInterstitial::Dispose() {
    _events.Reset();
    _onComplete = nullptr;
    _refused.Clear();
}

// ---------------------------------------------------------------- rewarded

AdServiceRewarded::AdServiceRewarded(std::shared_ptr<IAdAudio> audio,
                                     std::vector<std::shared_ptr<IRewardedAdvertisePaidHandler>> handlers,
                                     std::shared_ptr<Platform::Services::IAdService> service,
                                     AdServiceSettings settings)
    : _audio(std::move(audio)),
      _handlers(std::move(handlers)),
      _service(std::move(service)),
      _settings(std::move(settings)),
      _pause([this] { _service->Load(AdKind::Rewarded, _settings.RewardKey); }) {
    // Room for a few impressions; the queue can still grow past it between two ticks.
    _impressions.reserve(4);
}

bool AdServiceRewarded::IsReady() const { return _service->IsReady(AdKind::Rewarded, _settings.RewardKey); }

void AdServiceRewarded::Show(ShowCallback onComplete) {
    // Unlike the interstitial, a running pause also answers Failed, so the caller cannot tell the
    // two reasons apart. ForceRequest sets the pause to 0, which lifts the first reason at once
    // and makes a load due at the next tick.
    if (_pause.Waiting() || !IsReady()) return _refused.Add(std::move(onComplete), EShowResult::Failed);
    _onComplete = std::move(onComplete);
    _inProgress = true;
    _audio->StopAll();
    _service->Show(AdKind::Rewarded, _settings.RewardKey);
}

void AdServiceRewarded::SubscribeEvents() {
    _events = _service->Subscribe(AdKind::Rewarded, *this);
    _pause.ResetTimer();
}

void AdServiceRewarded::OnAdEvent(AdEvent event, const AdEventData& data) {
    switch (event) {
        case AdEvent::Loaded:
            _pause.Reset();
            break;
        case AdEvent::LoadFailed:
            _pause.ScheduleAfterFailed();
            break;
        case AdEvent::DisplayFailed:
            _result = EShowResult::Failed;
            // A fixed pause, not the growing back-off: the failure count is left as it is.
            _pause.Schedule(10.0f);
            break;
        case AdEvent::RewardReceived:
            _result = EShowResult::Finished;
            break;
        case AdEvent::Hidden:
            _inProgress = false;
            _pause.Schedule(10.0f);
            // Closed with no reward received. Left at None, the result would look idle to Waits
            // and the caller would not be answered. A Finished or Failed recorded earlier is kept.
            if (_result == EShowResult::None) _result = EShowResult::Skipped;
            break;
        // Revenue is only queued here and reaches the handlers in Tick. The network name is copied
        // into a string, so the entry does not depend on the event data afterwards.
        case AdEvent::RevenuePaid:
            // Make-believe revenue is never handed on as earned.
            if (!_service->IsSimulated()) _impressions.push_back({std::string(data.Network), data.Revenue});
            break;
        default:
            break;
    }
}

void AdServiceRewarded::Tick() {
    _pause.Refresh(FrameTime());
    // Revenue is handed on before the show's own result is reported. Each handler gets the whole
    // batch: two handlers and three impressions make six calls. Clearing it afterwards keeps an
    // impression from being paid twice.
    if (!_impressions.empty()) {
        static const std::string currency = "USD";
        for (const auto& handler : _handlers)
            for (const Impression& impression : _impressions)
                handler->OnAdvertisePaid(impression.Network, impression.Revenue, currency);
        _impressions.clear();
    }
    _refused.Deliver();
    if (Waits(_result, _inProgress)) return;
    Finish(_result, _onComplete, _inProgress, *_audio);
}

void AdServiceRewarded::Dispose() {
    _events.Reset();
    _onComplete = nullptr;
    _inProgress = false;
    _refused.Clear();
}

// ---------------------------------------------------------------- facade

AdServiceAdvertise::AdServiceAdvertise(std::shared_ptr<AdServiceRewarded> rewarded,
                                       std::shared_ptr<AdServiceInterstitial> interstitial,
                                       std::shared_ptr<Platform::Services::IAdService> service,
                                       AdServiceSettings settings)
    : _rewarded(std::move(rewarded)),
      _interstitial(std::move(interstitial)),
      _service(std::move(service)),
      _settings(std::move(settings)) {}

void AdServiceAdvertise::SetOnShowAd(std::function<void(bool)>) { throw TweenEditor::NotImplementedException(); }
void AdServiceAdvertise::ShowBanner() { throw TweenEditor::NotImplementedException(); }
void AdServiceAdvertise::HideBanner() { throw TweenEditor::NotImplementedException(); }
// Callers have no way to ask for an interstitial load through the facade; the wrapper's reload
// timer does that.
void AdServiceAdvertise::RequestInterstitial() { throw TweenEditor::NotImplementedException(); }
void AdServiceAdvertise::ShowOfferWall(ShowCallback) { throw TweenEditor::NotImplementedException(); }

void AdServiceAdvertise::Initialize() {
    _start = Start();
    _start.Start();
}

// The service has to be initialized before the wrappers subscribe, because subscribing sets the
// pause to 0 and the wrapper's next tick calls Load. The separate frames also keep the two first
// loads from falling due together.
Platform::Task<> AdServiceAdvertise::Start() {
    co_await Platform::NextFrame();
    _service->Initialize();
    co_await Platform::NextFrame();
    _rewarded->SubscribeEvents();
    co_await Platform::NextFrame();
    _interstitial->SubscribeEvents();
}

// ---------------------------------------------------------------- composition

void AdServiceInstaller::Install(Platform::Di::ContainerBuilder& builder) {
    using Platform::Di::Resolver;
    using Platform::Services::IAdService;
    builder
        .Register<AdServiceAdvertise>([](Resolver& r) {
            return std::make_shared<AdServiceAdvertise>(r.Resolve<AdServiceRewarded>(),
                                                        r.Resolve<AdServiceInterstitial>(), r.Resolve<IAdService>(),
                                                        *r.Resolve<AdServiceSettings>());
        })
        .AsSelfAnd<IAds>();
    // The wrappers are entry points because their timers and answers depend on Tick; the facade
    // has no per-frame work and is registered plainly.
    builder
        .RegisterEntryPoint<AdServiceRewarded>([](Resolver& r) {
            // Collects all registered paid handlers, so another one can be added by registration
            // without changing the wrapper.
            return std::make_shared<AdServiceRewarded>(r.Resolve<IAdAudio>(),
                                                       r.ResolveAll<IRewardedAdvertisePaidHandler>(),
                                                       r.Resolve<IAdService>(), *r.Resolve<AdServiceSettings>());
        })
        .AsSelfAnd<IRewardedAdsForceRequester, Platform::Di::IDisposable>();
    builder
        .RegisterEntryPoint<AdServiceInterstitial>([](Resolver& r) {
            return std::make_shared<AdServiceInterstitial>(r.Resolve<IAdAudio>(), r.Resolve<Analytics::IAnalytics>(),
                                                           r.Resolve<IAdService>(), *r.Resolve<AdServiceSettings>());
        })
        .AsSelfAnd<Platform::Di::IDisposable>();
    builder.Register<AdAudioProxy>().As<IAdAudio>();
    builder
        .Register<Handlers::DefaultAdvertisePaidHandler>([](Resolver& r) {
            return std::make_shared<Handlers::DefaultAdvertisePaidHandler>(r.Resolve<Analytics::IAnalyticsProvider>());
        })
        .As<IRewardedAdvertisePaidHandler>();
}

}  // namespace Tolvar::Advertising::AdService

namespace Ecs::Game {

void RegisterAdServiceInitializer(Platform::Di::ContainerBuilder& builder) {
    // TryResolve gives null where the facade is not registered, and Initialize then does nothing
    // instead of the scope failing to build.
    builder.RegisterEntryPoint<AdServiceInitializer>([](Platform::Di::Resolver& r) {
        return std::make_shared<AdServiceInitializer>(
            r.Owner().TryResolve<Tolvar::Advertising::AdService::AdServiceAdvertise>());
    });
}

}  // namespace Ecs::Game
