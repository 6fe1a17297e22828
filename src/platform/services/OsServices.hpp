// Small operating-system services, as our own implementations: clipboard, opening links, the store's
// review flow and the low-memory warning. Process-wide, main thread only; `Reset` restores the defaults
// (for tests).
//
// - Clipboard: kept in memory (there is no system clipboard headless).
// - OpenUrl: every request is logged; only well-formed http:// and https:// addresses are handed to the
//   opener the front end installed (none headless). Anything else (file:, javascript:, custom schemes,
//   control characters or blanks) is refused, so authored or remote text cannot launch other programs.
// - Store review: a scripted double. A request and a launch each finish after the configured number of
//   IsDone polls with the configured error code (NoError by default).
// - Low memory: listeners in subscription order, raised by the front end or a debug command; unloading
//   unused assets and collecting garbage are counted no-ops.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Services {

class Clipboard {
public:
    static void SetText(std::string text);
    static const std::string& GetText();
    static void Reset();
};

class Links {
public:
    using Opener = std::function<void(const std::string& url)>;
    // True when the address was handed to the opener (false when refused or when there is none).
    static bool OpenUrl(const std::string& url);
    static bool IsAllowed(const std::string& url);
    static void SetOpener(Opener opener);
    // Every address asked for, in order (refused ones included).
    static const std::vector<std::string>& GetRequests();
    static void Reset();
};

enum class ReviewErrorCode {
    NoError = 0,
    Unknown = 1,
    PlayStoreNotFound = 2,
    ErrorRequestingFlow = 3,
    ErrorLaunchingFlow = 4
};

struct ReviewInfo {
    int id = 0;
};

class ReviewOperation {
public:
    // Counts one poll; true once the configured number of polls has been reached.
    bool IsDone();
    ReviewErrorCode GetError() const { return _error; }
    // The review information of a finished, successful request (id 0 otherwise).
    ReviewInfo GetResult() const { return _done && _error == ReviewErrorCode::NoError ? _info : ReviewInfo{}; }

private:
    friend class StoreReview;
    int _pollsLeft = 0;
    bool _done = false;
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    ReviewErrorCode _result = ReviewErrorCode::NoError;
    ReviewInfo _info;
};

class StoreReview {
public:
    static void Configure(int polls, ReviewErrorCode requestResult, ReviewErrorCode launchResult);
    static std::shared_ptr<ReviewOperation> RequestReviewFlow();
    // A launch with information no request gave fails with ErrorLaunchingFlow.
    static std::shared_ptr<ReviewOperation> LaunchReviewFlow(ReviewInfo info);
    static int GetLaunchCount();
    static void Reset();
};

class LowMemory {
public:
    static int Subscribe(std::function<void()> listener);
    static void Unsubscribe(int token);
    static void Raise();
    static void UnloadUnusedAssets();
    static void CollectGarbage();
    static int GetUnloadCount();
    static int GetCollectCount();
    static void Reset();
};

}  // namespace Platform::Services
