// The advertising service: loads, readiness and shows of interstitial and rewarded advertisements by
// ad-unit id, and the events it raises about them. The game reaches it only through its advertising
// wrappers. Events are raised on the main thread from the service's own Update, never from inside a
// call, and may come out of order (a reward after the hidden event).
//
// SimulatedAdService is the implementation the desktop and headless runs use (there is no advertising
// network here): a requested load is ready LoadDelay seconds later, a show raises displayed at the next
// Update and, ShowDuration seconds later, the reward (rewarded) and hidden. With AutoEvents off it raises
// only what a test pushes with Raise. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Subscription.hpp"

namespace Platform::Services {

enum class AdKind { Interstitial, Rewarded };

enum class AdEvent { Loaded, LoadFailed, Displayed, DisplayFailed, Hidden, Clicked, RewardReceived, RevenuePaid };

struct AdEventData {
    std::string_view AdUnit{};
    // RewardReceived: the reward's label and amount; RevenuePaid: the network and the revenue.
    std::string_view RewardLabel{};
    double RewardAmount = 0.0;
    std::string_view Network{};
    double Revenue = 0.0;
};

class IAdEventListener {
public:
    virtual ~IAdEventListener() = default;
    virtual void OnAdEvent(AdEvent event, const AdEventData& data) = 0;
};

class IAdService {
public:
    virtual ~IAdService() = default;
    // Starts the service without a list of ad units.
    virtual void Initialize() = 0;
    virtual void Load(AdKind kind, std::string_view adUnit) = 0;
    virtual bool IsReady(AdKind kind, std::string_view adUnit) const = 0;
    // Shows the loaded advertisement, without a placement name or custom data.
    virtual void Show(AdKind kind, std::string_view adUnit) = 0;
    // The listener hears the events of that kind while the token is held.
    virtual Subscription Subscribe(AdKind kind, IAdEventListener& listener) = 0;
    // True when no advertising network stands behind the service: its shows, impressions and revenue
    // are make-believe, and the game must say so instead of passing them off as real.
    virtual bool IsSimulated() const { return false; }
};

class SimulatedAdService final : public IAdService {
public:
    struct Settings {
        float LoadDelay = 5.0f;
        float ShowDuration = 2.0f;
        bool AutoEvents = true;
        std::string Network = "Simulated";
        double Revenue = 0.0;
    };

    SimulatedAdService() : SimulatedAdService(Settings{}) {}
    explicit SimulatedAdService(Settings settings);

    void Initialize() override { ++_initializations; }
    void Load(AdKind kind, std::string_view adUnit) override;
    bool IsReady(AdKind kind, std::string_view adUnit) const override;
    void Show(AdKind kind, std::string_view adUnit) override;
    Subscription Subscribe(AdKind kind, IAdEventListener& listener) override;
    // Its own timed events are make-believe; with AutoEvents off it only passes on what a test scripts,
    // as a network would.
    bool IsSimulated() const override { return _settings.AutoEvents; }

    // One frame of the timed events (scaled seconds).
    void Update(float deltaTime);

    // Test hooks: raise one event now, make an ad unit ready (or not), and what was asked for.
    void Raise(AdKind kind, AdEvent event, const AdEventData& data = {});
    void SetReady(AdKind kind, std::string_view adUnit, bool ready);
    int Initializations() const { return _initializations; }
    int Loads(AdKind kind) const { return State(kind).Loads; }
    int Shows(AdKind kind) const { return State(kind).Shows; }
    const std::string& LastAdUnit(AdKind kind) const { return State(kind).LastUnit; }

private:
    struct KindState {
        std::vector<std::string> ReadyUnits;
        std::string LoadingUnit;
        float LoadLeft = -1.0f;  // below 0: no load running
        std::string ShowingUnit;
        float ShowLeft = -1.0f;  // below 0: nothing showing
        bool DisplayDue = false;
        int Loads = 0;
        int Shows = 0;
        std::string LastUnit;
    };
    struct Listener {
        std::uint64_t Id;
        AdKind Kind;
        IAdEventListener* Target;  // null once unsubscribed during a raise
    };

    KindState& State(AdKind kind) { return _kinds[kind == AdKind::Interstitial ? 0 : 1]; }
    const KindState& State(AdKind kind) const { return _kinds[kind == AdKind::Interstitial ? 0 : 1]; }
    void Step(AdKind kind, float deltaTime);
    void Remove(std::uint64_t id) noexcept;

    Settings _settings;
    KindState _kinds[2];
    std::vector<Listener> _listeners;
    int _raising = 0;
    int _initializations = 0;
    std::uint64_t _nextId = 1;
    SubscriptionSource _subscriptions{
        this, [](void* self, std::uint64_t id) noexcept { static_cast<SimulatedAdService*>(self)->Remove(id); }};
};

}  // namespace Platform::Services
