/*
 * Supplies the current store review service and the simulated one used by default. Callers take
 * the service from Current, poll the operation a request returns, and pass its Result to a launch.
 * The simulator fixes the outcome when an operation is created; polling only decides when it
 * reports completion.
 */
#include "platform/services/StoreReview.hpp"

#include <utility>

namespace Platform::Services {

namespace {
class CountedOperation final : public ReviewOperation {
public:
    CountedOperation(int polls, ReviewErrorCode error, ReviewInfo result) : _polls(polls) {
        _error = error;
        if (error == ReviewErrorCode::NoError) _result = std::move(result);
    }
    // With 3 polls set, the calls return false, false, true, and later calls stay true. A setting
    // of 0 or less is done at the first poll.
    bool IsDone() override { return ++_polled >= _polls; }

private:
    int _polls;
    int _polled = 0;
};

std::shared_ptr<IStoreReview>& Slot() {
    static std::shared_ptr<IStoreReview> current = std::make_shared<SimulatedStoreReview>();
    return current;
}
}  // namespace

std::string ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
    }
    // Reached only for a value outside the enumeration, which is shown as its number.
    return std::to_string(static_cast<int>(code));
}

std::shared_ptr<IStoreReview> IStoreReview::Current() { return Slot(); }

void IStoreReview::SetCurrent(std::shared_ptr<IStoreReview> service) {
    // Null installs a fresh simulator with its counters at zero, which keeps Current from
    // returning null. Holders of the previous service keep it alive through their own pointer.
    Slot() = service ? std::move(service) : std::make_shared<SimulatedStoreReview>();
}

std::shared_ptr<ReviewOperation> SimulatedStoreReview::RequestReviewFlow() {
    ++_requests;
    // The counter is raised first, so the first token is "review-1". Failing requests use up a
    // number too, but their Result stays empty.
    return std::make_shared<CountedOperation>(_settings.DoneAfterPolls, _settings.RequestError,
                                              ReviewInfo{"review-" + std::to_string(_requests)});
}

std::shared_ptr<ReviewOperation> SimulatedStoreReview::LaunchReviewFlow(const ReviewInfo& info) {
    // An empty token is what a failed request leaves in its Result, so launching with it fails
    // whatever LaunchError says.
    const ReviewErrorCode error = info.Token.empty() ? ReviewErrorCode::ErrorLaunchingFlow : _settings.LaunchError;
    if (error == ReviewErrorCode::NoError) ++_launches;
    return std::make_shared<CountedOperation>(_settings.DoneAfterPolls, error, ReviewInfo{});
}

}  // namespace Platform::Services
