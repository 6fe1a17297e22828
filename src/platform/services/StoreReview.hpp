// The store's in-app review: ask for a review flow (an operation that ends with the review information
// or an error code), then launch it with that information (an operation that ends with an error code).
// Operations are polled until they report that they are done. Main thread only.
//
// SimulatedStoreReview is what the desktop and headless runs use (there is no store here): each
// operation is done at its DoneAfterPolls-th poll and ends with the error code set for it; a launched
// flow is counted, as the store would show its rating sheet once.
#pragma once

#include <memory>
#include <string>

namespace Platform::Services {

enum class ReviewErrorCode {
    NoError = 0,
    PlayStoreNotFound = 1,
    ErrorRequestingFlow = 2,
    ErrorLaunchingFlow = 3,
};

std::string ToString(ReviewErrorCode code);

struct ReviewInfo {
    std::string Token;
};

class ReviewOperation {
public:
    virtual ~ReviewOperation() = default;
    // Polls the operation.
    virtual bool IsDone() = 0;
    ReviewErrorCode Error() const { return _error; }
    // The review information of a request that ended without an error.
    const ReviewInfo& Result() const { return _result; }

protected:
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    ReviewInfo _result;
};

class IStoreReview {
public:
    virtual ~IStoreReview() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;

    // The platform's service (a simulated one unless a front end sets another); never null.
    static std::shared_ptr<IStoreReview> Current();
    static void SetCurrent(std::shared_ptr<IStoreReview> service);
};

class SimulatedStoreReview final : public IStoreReview {
public:
    struct Settings {
        int DoneAfterPolls = 1;
        ReviewErrorCode RequestError = ReviewErrorCode::NoError;
        ReviewErrorCode LaunchError = ReviewErrorCode::NoError;
    };

    SimulatedStoreReview() = default;
    explicit SimulatedStoreReview(Settings settings) : _settings(settings) {}

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

    int Requests() const { return _requests; }
    // Flows launched with a valid review information.
    int Launches() const { return _launches; }

private:
    Settings _settings;
    int _requests = 0;
    int _launches = 0;
};

}  // namespace Platform::Services
