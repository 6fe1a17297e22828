#pragma once
// Asking the player, once per game scope (a run has one), to rate the game through the store's in-app
// review. The graph does not wait for it and never learns the outcome; failures are logged and end the flow.

#include <memory>
#include <optional>

#include "fsm/Graph.hpp"
#include "platform/core/Task.hpp"
#include "platform/services/OsServices.hpp"

namespace Ecs::Fsm {

// The two steps of the store's review flow, for one flow.
class RateUsAndroidProvider {
public:
    RateUsAndroidProvider() = default;

    Platform::Task<> RequestReview();
    Platform::Task<> Prepare();
    Platform::Task<> RequestReviewCoroutine();

    bool HasManager() const { return _manager; }
    bool HasInfo() const { return _info.has_value(); }

private:
    // Holding the platform's review client; the service itself is process-wide.
    bool _manager = true;
    std::optional<Platform::Services::ReviewInfo> _info;
};

class ShowRateGamePopUp : public IFsmAction {
public:
    void Execute(Entity brain) override;
    static Platform::Task<> Run();
    // Whether the prompt was asked for in this game scope.
    static bool Requested() { return RequestedFlag(); }

private:
    static bool& RequestedFlag();
};

}  // namespace Ecs::Fsm
