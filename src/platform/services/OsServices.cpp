/*
 * Implements the clipboard, link opening, scripted store review and low-memory services over one
 * shared State object. The public classes hold no data of their own; their static methods read and
 * write that object through S(). A review goes through two operations: a request issues an id and
 * its finished result carries that id, which a launch then looks up among the issued ones.
 * Configured outcomes are copied into an operation when it is created, so later configuration does
 * not alter one already handed out.
 */
#include "platform/services/OsServices.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/core/Log.hpp"

namespace Platform::Services {

namespace {

struct State {
    std::string clipboard;
    Links::Opener opener;
    std::vector<std::string> requests;
    int reviewPolls = 1;
    ReviewErrorCode requestResult = ReviewErrorCode::NoError;
    ReviewErrorCode launchResult = ReviewErrorCode::NoError;
    int nextReviewId = 1;
    // Ids handed out since the last reset; a launch is accepted only for an id in this list.
    std::vector<int> issuedReviews;
    int launches = 0;
    std::vector<std::pair<int, std::function<void()>>> lowMemory;
    int nextToken = 1;
    int unloads = 0;
    int collects = 0;
};

State& S() {
    // Built on first use, so a call made during another file's static initialisation still finds a
    // constructed state.
    static State state;
    return state;
}

// Only the text is lowered, so the prefix must be passed in lower case. The cast to unsigned char
// is needed because tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

void Clipboard::SetText(std::string text) { S().clipboard = std::move(text); }
const std::string& Clipboard::GetText() { return S().clipboard; }
void Clipboard::Reset() { S().clipboard.clear(); }

bool Links::IsAllowed(const std::string& url) {
    size_t hostStart = 0;
    if (StartsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (StartsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    if (url.size() == hostStart || url[hostStart] == '/') return false;  // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Compared as unsigned, so bytes of 0x80 and above pass; as a signed char they would be
        // negative and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

bool Links::OpenUrl(const std::string& url) {
    // Recorded before the check, so that refused addresses appear in GetRequests too.
    S().requests.push_back(url);
    if (!IsAllowed(url)) {
        Log::Warning("[OpenUrl] refused: " + url);
        return false;
    }
    Log::Info("[OpenUrl] " + url);
    if (!S().opener) return false;
    S().opener(url);
    return true;
}

void Links::SetOpener(Opener opener) { S().opener = std::move(opener); }
const std::vector<std::string>& Links::GetRequests() { return S().requests; }
void Links::Reset() {
    S().opener = nullptr;
    S().requests.clear();
}

bool ReviewOperation::IsDone() {
    // The short circuit stops the countdown once done. With 3 polls configured the counter goes 2,
    // 1, 0 and the third call returns true; only then does GetError show the scripted result.
    if (!_done && --_pollsLeft <= 0) {
        _done = true;
        _error = _result;
    }
    return _done;
}

void StoreReview::Configure(int polls, ReviewErrorCode requestResult, ReviewErrorCode launchResult) {
    // At least one poll is needed, so 0 or a negative number behaves as 1.
    S().reviewPolls = std::max(1, polls);
    S().requestResult = requestResult;
    S().launchResult = launchResult;
}

std::shared_ptr<ReviewOperation> StoreReview::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    op->_pollsLeft = S().reviewPolls;
    op->_result = S().requestResult;
    op->_info = ReviewInfo{S().nextReviewId++};
    S().issuedReviews.push_back(op->_info.id);
    return op;
}

std::shared_ptr<ReviewOperation> StoreReview::LaunchReviewFlow(ReviewInfo info) {
    auto op = std::make_shared<ReviewOperation>();
    op->_pollsLeft = S().reviewPolls;
    const auto& issued = S().issuedReviews;
    // Id 0 is the empty ReviewInfo that GetResult gives for an unfinished or failed request; real
    // ids start at 1.
    const bool known = info.id != 0 && std::find(issued.begin(), issued.end(), info.id) != issued.end();
    op->_result = known ? S().launchResult : ReviewErrorCode::ErrorLaunchingFlow;
    // Counts an accepted launch at once, even if the configured launch result is an error.
    if (known) ++S().launches;
    return op;
}

int StoreReview::GetLaunchCount() { return S().launches; }

void StoreReview::Reset() {
    S().reviewPolls = 1;
    S().requestResult = ReviewErrorCode::NoError;
    S().launchResult = ReviewErrorCode::NoError;
    // The id counter is left running, so an id issued before the reset cannot match one issued
    // after it.
    S().issuedReviews.clear();
    S().launches = 0;
}

int LowMemory::Subscribe(std::function<void()> listener) {
    S().lowMemory.emplace_back(S().nextToken, std::move(listener));
    return S().nextToken++;
}

void LowMemory::Unsubscribe(int token) {
    std::erase_if(S().lowMemory, [token](const auto& e) { return e.first == token; });
}

void LowMemory::Raise() {
    // Iterates over a copy, so a listener may subscribe or unsubscribe without invalidating the
    // loop. Such changes take effect at the next Raise; a listener removed during this one is
    // still called.
    for (auto listeners = S().lowMemory; auto& [token, listener] : listeners) listener();
}

void LowMemory::UnloadUnusedAssets() { ++S().unloads; }
void LowMemory::CollectGarbage() { ++S().collects; }
int LowMemory::GetUnloadCount() { return S().unloads; }
int LowMemory::GetCollectCount() { return S().collects; }
void LowMemory::Reset() {
    // The token counter is not restarted, so an old token cannot remove a listener added after the
    // reset.
    S().lowMemory.clear();
    S().unloads = 0;
    S().collects = 0;
}

}  // namespace Platform::Services
