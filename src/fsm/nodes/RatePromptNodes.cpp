#include "fsm/nodes/RatePromptNodes.hpp"

#include <exception>
#include <string>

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
void LogError(ReviewErrorCode code) {
    Platform::Log::Error("[RateUsAndroidProvider.Error] " + Platform::Services::ToString(code));
}
}  // namespace

Platform::Task<> RateUsAndroidProvider::RequestReview() {
    auto prepare = Prepare();
    co_await prepare;
    auto launch = RequestReviewCoroutine();
    co_await launch;
}

Platform::Task<> RateUsAndroidProvider::Prepare() {
    std::shared_ptr<Platform::Services::ReviewOperation> request = _manager->RequestReviewFlow();
    while (!request->IsDone()) {
        auto frame = Platform::NextFrame();
        co_await frame;
    }
    if (request->Error() != ReviewErrorCode::NoError)
        LogError(request->Error());
    else
        _info = request->Result();
}

Platform::Task<> RateUsAndroidProvider::RequestReviewCoroutine() {
    const float start = RealTime();
    while (!_info) {
        auto frame = Platform::NextFrame();
        co_await frame;
        if (RealTime() - start >= 10.0f) {
            Platform::Log::Error("[RateUsAndroidProvider.Error] Don't received _info object for 10 seconds! Timeout!");
            co_return;
        }
    }
    std::shared_ptr<Platform::Services::ReviewOperation> launch = _manager->LaunchReviewFlow(*_info);
    while (!launch->IsDone()) {
        auto frame = Platform::NextFrame();
        co_await frame;
    }
    _info.reset();
    _manager.reset();
    if (launch->Error() != ReviewErrorCode::NoError) LogError(launch->Error());
}

void ShowRateGamePopUp::Execute(Entity) {
    if (_requested) return;
    _requested = true;
    try {
        Run().Forget();
    } catch (...) {
        // Starting the flow must not fail the graph that asked for it.
    }
}

Platform::Task<> ShowRateGamePopUp::Run() {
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
