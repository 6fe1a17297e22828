/*
 * Exercises the clipboard, link, store review and low memory services, whose state sits behind
 * static calls rather than in objects. Counts such as one logged link or one launch hold only from
 * a clean start, so the shared fixture resets the four services after each test. The review flow
 * has no timer here: a test moves it on by polling. Link checks run once per URL, on the same
 * fixture.
 */
#include <gtest/gtest.h>

#include "platform/services/OsServices.hpp"

namespace Platform::Services {
namespace {

class OsServicesTest : public ::testing::Test {
protected:
    // The framework destroys the fixture even when a fatal assertion ends the body early, so the
    // resets still run.
    ~OsServicesTest() override {
        Clipboard::Reset();
        Links::Reset();
        StoreReview::Reset();
        LowMemory::Reset();
    }
};

TEST_F(OsServicesTest, ClipboardKeepsTheLastText) {
    Clipboard::SetText("ABC-123");
    Clipboard::SetText("user id 42");
    EXPECT_EQ(Clipboard::GetText(), "user id 42");
}

struct LinkCase {
    const char* url;
    bool passed;
};

class LinkTest : public OsServicesTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, OnlyWellFormedHttpAndHttpsReachTheOpener) {
    std::vector<std::string> opened;
    Links::SetOpener([&](const std::string& url) { opened.push_back(url); });
    EXPECT_EQ(Links::OpenUrl(GetParam().url), GetParam().passed);
    EXPECT_EQ(opened.size(), GetParam().passed ? 1u : 0u);
    ASSERT_EQ(Links::GetRequests().size(), 1u);  // logged either way
}

INSTANTIATE_TEST_SUITE_P(Urls, LinkTest,
                         ::testing::Values(LinkCase{"https://example.org/privacy", true},
                                           LinkCase{"HTTP://example.org", true}, LinkCase{"file:///etc/passwd", false},
                                           LinkCase{"javascript:alert(1)", false}, LinkCase{"https://", false},
                                           LinkCase{"https:///path", false}, LinkCase{"https://a.org/x y", false},
                                           LinkCase{"https://a.org/\n--flag", false}, LinkCase{"mailto:a@b.c", false},
                                           LinkCase{"", false}));

TEST_F(OsServicesTest, WithoutAnOpenerAllowedLinksAreOnlyLogged) {
    EXPECT_FALSE(Links::OpenUrl("https://example.org"));
    EXPECT_EQ(Links::GetRequests().front(), "https://example.org");
}

TEST_F(OsServicesTest, StoreReviewFinishesAfterTheConfiguredPollsWithItsCodes) {
    // With 3 polls, IsDone answers false, false, true. The second argument is the code the request
    // ends with, the third the launch's.
    StoreReview::Configure(3, ReviewErrorCode::NoError, ReviewErrorCode::Unknown);
    auto request = StoreReview::RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->IsDone());
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), ReviewErrorCode::NoError);
    auto launch = StoreReview::LaunchReviewFlow(request->GetResult());
    while (!launch->IsDone()) {}
    EXPECT_EQ(launch->GetError(), ReviewErrorCode::Unknown);
    EXPECT_EQ(StoreReview::GetLaunchCount(), 1);
    // No request handed out id 999, so the launch ends in its own error instead of the configured
    // Unknown.
    auto bogus = StoreReview::LaunchReviewFlow(ReviewInfo{999});
    while (!bogus->IsDone()) {}
    EXPECT_EQ(bogus->GetError(), ReviewErrorCode::ErrorLaunchingFlow);
    StoreReview::Configure(1, ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError);
    auto failed = StoreReview::RequestReviewFlow();
    EXPECT_TRUE(failed->IsDone());
    EXPECT_EQ(failed->GetResult().id, 0);
}

TEST_F(OsServicesTest, LowMemoryReachesListenersInOrder) {
    std::vector<int> calls;
    const int a = LowMemory::Subscribe([&] {
        calls.push_back(1);
        LowMemory::UnloadUnusedAssets();
    });
    LowMemory::Subscribe([&] { calls.push_back(2); });
    LowMemory::Raise();
    // The first Raise adds 1 and 2, the second adds just 2. The unload count stays at 1 because
    // the removed listener made that call.
    LowMemory::Unsubscribe(a);
    LowMemory::Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(LowMemory::GetUnloadCount(), 1);
}

}  // namespace
}  // namespace Platform::Services
