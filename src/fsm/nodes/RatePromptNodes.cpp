/*
 * Runs the store's review flow once per game scope, without making the graph wait. The action
 * raises a scope-wide flag and starts a coroutine that owns the provider; the provider first
 * requests the review info, then launches the review with it. That info is the only link between
 * the two steps, and both poll their store operation once per frame.
 */
#include "fsm/nodes/RatePromptNodes.hpp"

#include <exception>
#include <string>

#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "fsm/FsmDependencies.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Fsm {

using Platform::Services::ReviewErrorCode;

namespace {
float RealTime() {
    const Tolvar::ITime* time = FsmDependencies::Time();
    return time ? time->RealtimeSinceStartup() : 0.0f;
}
const char* NameOf(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::Unknown:
            return "Unknown";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
    }
    return "Unknown";
}
void LogError(ReviewErrorCode code) {
    Platform::Log::Error(std::string("[RateUsAndroidProvider.Error] ") + NameOf(code));
}
}  // namespace

Platform::Task<> RateUsAndroidProvider::RequestReview() {
    auto prepare = Prepare();
    co_await prepare;
    auto launch = RequestReviewCoroutine();
    co_await launch;
}

Platform::Task<> RateUsAndroidProvider::Prepare() {
    std::shared_ptr<Platform::Services::ReviewOperation> request = Platform::Services::StoreReview::RequestReviewFlow();
    while (!request->IsDone()) {
        auto frame = Platform::NextFrame();
        co_await frame;
    }
    // On an error _info stays empty and RequestReview still goes on to the second step, which
    // waits out its ten seconds and logs the timeout too.
    if (request->GetError() != ReviewErrorCode::NoError)
        LogError(request->GetError());
    else
        _info = request->GetResult();
}

Platform::Task<> RateUsAndroidProvider::RequestReviewCoroutine() {
    const float start = RealTime();
    // Info that is already there skips the wait altogether. Otherwise a wait begun at 42 s gives
    // up on the first frame at or after 52 s.
    while (!_info) {
        auto frame = Platform::NextFrame();
        co_await frame;
        if (RealTime() - start >= 10.0f) {
            Platform::Log::Error("[RateUsAndroidProvider.Error] Don't received _info object for 10 seconds! Timeout!");
            co_return;
        }
    }
    std::shared_ptr<Platform::Services::ReviewOperation> launch =
        Platform::Services::StoreReview::LaunchReviewFlow(*_info);
    while (!launch->IsDone()) {
        auto frame = Platform::NextFrame();
        co_await frame;
    }
    // One info serves one launch, whether it succeeded or not; another launch needs a new Prepare.
    _info.reset();
    _manager = false;
    if (launch->GetError() != ReviewErrorCode::NoError) LogError(launch->GetError());
}

namespace {
struct RatePrompt {
    bool Requested = false;
};
}  // namespace

bool& ShowRateGamePopUp::RequestedFlag() { return Game::GameState::Of<RatePrompt>().Requested; }

void ShowRateGamePopUp::Execute(Entity) {
    bool& requested = RequestedFlag();
    if (requested) return;
    // Raised before the flow starts, so a start or a review that fails is not tried again in this
    // scope.
    requested = true;
    try {
        Ecs::Game::GameScope::Run(Run());
    } catch (...) {
        // Starting the flow must not fail the graph that asked for it.
    }
}

Platform::Task<> ShowRateGamePopUp::Run() {
    // Held in the coroutine's frame, which keeps the provider alive while its own suspended
    // coroutines still use its members.
    auto provider = std::make_shared<RateUsAndroidProvider>();
    auto frame = Platform::NextFrame();
    co_await frame;
    std::exception_ptr failure;
    try {
        auto review = provider->RequestReview();
        co_await review;
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("GotException:") + error.what());
        failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace Ecs::Fsm
