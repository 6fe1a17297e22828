/*
 * Plays a make-believe advertising network on countdowns, with one state per advertisement kind.
 * Load and Show only record the request; Update then steps the interstitial and the rewarded
 * state, and the step raises the events to the listeners of that kind. A finished load puts its
 * unit in the ready list and a timed show takes it out again, so showing it once more needs
 * another load or SetReady.
 */
#include "platform/services/AdService.hpp"

#include <algorithm>
#include <utility>

namespace Platform::Services {

SimulatedAdService::SimulatedAdService(Settings settings) : _settings(std::move(settings)) { _listeners.reserve(4); }

// A new load replaces a pending one of the same kind: only the last unit asked for becomes ready.
void SimulatedAdService::Load(AdKind kind, std::string_view adUnit) {
    KindState& state = State(kind);
    ++state.Loads;
    state.LastUnit = adUnit;
    state.LoadingUnit = adUnit;
    state.LoadLeft = _settings.AutoEvents ? _settings.LoadDelay : -1.0f;
}

bool SimulatedAdService::IsReady(AdKind kind, std::string_view adUnit) const {
    const auto& ready = State(kind).ReadyUnits;
    return std::find(ready.begin(), ready.end(), adUnit) != ready.end();
}

void SimulatedAdService::Show(AdKind kind, std::string_view adUnit) {
    KindState& state = State(kind);
    ++state.Shows;
    state.LastUnit = adUnit;
    if (!_settings.AutoEvents) return;
    state.ShowingUnit = adUnit;
    if (!IsReady(kind, adUnit)) {
        // Nothing loaded: the display fails at the next Update.
        state.ShowLeft = 0.0f;
        state.DisplayDue = false;
        return;
    }
    SetReady(kind, adUnit, false);
    state.ShowLeft = _settings.ShowDuration;
    state.DisplayDue = true;
}

void SimulatedAdService::SetReady(AdKind kind, std::string_view adUnit, bool ready) {
    auto& units = State(kind).ReadyUnits;
    const auto found = std::find(units.begin(), units.end(), adUnit);
    if (ready && found == units.end()) units.emplace_back(adUnit);
    if (!ready && found != units.end()) units.erase(found);
}

void SimulatedAdService::Update(float deltaTime) {
    Step(AdKind::Interstitial, deltaTime);
    Step(AdKind::Rewarded, deltaTime);
}

void SimulatedAdService::Step(AdKind kind, float deltaTime) {
    KindState& state = State(kind);
    if (state.LoadLeft >= 0.0f) {
        // With a delay of 5 and steps of 2 seconds the count goes 3, 1, -1, so the load ends in
        // the third step.
        state.LoadLeft -= deltaTime;
        if (state.LoadLeft <= 0.0f) {
            state.LoadLeft = -1.0f;
            // A copy: a listener may ask for the next load while it hears this one.
            const std::string loaded = state.LoadingUnit;
            SetReady(kind, loaded, true);
            Raise(kind, AdEvent::Loaded, {.AdUnit = loaded});
        }
    }
    // A show asked for by a Loaded listener is already seen here, so it is displayed in this same
    // step.
    if (state.ShowLeft < 0.0f) return;
    const std::string showing = state.ShowingUnit;
    const AdEventData unit{.AdUnit = showing};
    if (!state.DisplayDue && state.ShowLeft == 0.0f) {
        state.ShowLeft = -1.0f;
        Raise(kind, AdEvent::DisplayFailed, unit);
        return;
    }
    // Time starts to run in the step after the display: a duration of 2 with steps of 0.5 hides
    // the advertisement in the fifth step.
    if (state.DisplayDue) {
        state.DisplayDue = false;
        Raise(kind, AdEvent::Displayed, unit);
        if (kind == AdKind::Rewarded && _settings.Revenue > 0.0)
            Raise(kind, AdEvent::RevenuePaid,
                  {.AdUnit = showing, .Network = _settings.Network, .Revenue = _settings.Revenue});
        return;
    }
    state.ShowLeft -= deltaTime;
    if (state.ShowLeft > 0.0f) return;
    // Cleared before the events go out, so that a show started by a listener is not overwritten
    // here.
    state.ShowLeft = -1.0f;
    if (kind == AdKind::Rewarded)
        Raise(kind, AdEvent::RewardReceived, {.AdUnit = showing, .RewardLabel = "Reward", .RewardAmount = 1});
    Raise(kind, AdEvent::Hidden, unit);
}

Subscription SimulatedAdService::Subscribe(AdKind kind, IAdEventListener& listener) {
    const std::uint64_t id = _nextId++;
    _listeners.push_back({id, kind, &listener});
    return _subscriptions.Make(id);
}

void SimulatedAdService::Remove(std::uint64_t id) noexcept {
    // Raise walks the list by index, so during a raise the entry is only emptied, and the
    // outermost Raise erases it.
    for (auto& entry : _listeners)
        if (entry.Id == id) entry.Target = nullptr;
    if (_raising == 0) std::erase_if(_listeners, [](const Listener& entry) { return entry.Target == nullptr; });
}

void SimulatedAdService::Raise(AdKind kind, AdEvent event, const AdEventData& data) {
    ++_raising;
    // Listeners added while raising hear from the next event on.
    const std::size_t count = _listeners.size();
    // Read by index, since a listener that subscribes here may make the vector reallocate.
    for (std::size_t i = 0; i < count; ++i)
        if (_listeners[i].Kind == kind && _listeners[i].Target) _listeners[i].Target->OnAdEvent(event, data);
    if (--_raising == 0) std::erase_if(_listeners, [](const Listener& entry) { return entry.Target == nullptr; });
}

}  // namespace Platform::Services
