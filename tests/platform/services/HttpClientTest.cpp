/*
 * Checks the HTTP client against a loopback server running in the same process. Posts are
 * asynchronous: the caller polls the request until it is done, then reads its error, status and
 * text. Get blocks up to a time limit and returns a finished response. Failures appear as error
 * text in both forms.
 */
#include <gtest/gtest.h>

#include "LoopbackServer.hpp"
#include "platform/services/HttpClient.hpp"

using namespace Platform::Services;

namespace {
// Polling drives the wait, and the limit turns a stuck request into a failed check instead of a
// hang. It returns nothing, so callers inspect the request afterwards.
void PollUntilDone(IHttpRequest& request, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!request.Poll() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
}  // namespace

TEST(HttpClient, FormFieldsAreEncodedInOrder) {
    // Reserved characters inside values are escaped, with a space as %20 and not a plus, while the
    // separators between fields stay plain.
    EXPECT_EQ(EncodeForm({{"action", "GetTableMapped"}, {"type", "Items & more"}, {"pass", "a=b"}}),
              "action=GetTableMapped&type=Items%20%26%20more&pass=a%3Db");
}

TEST(HttpClient, PostFormDeliversTheReplyText) {
    LoopbackServer server(LoopbackServer::Reply(200, "Items_ENDTYPE\nrows"));
    CurlHttpClient client;
    auto request = client.PostForm(server.Url("/exec"), {{"action", "GetTableMapped"}, {"type", "Items"}});
    PollUntilDone(*request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "Items_ENDTYPE\nrows");
    // The server stores the request before it replies, so it is available once the post is done.
    auto seen = server.LastRequest();
    EXPECT_EQ(seen.substr(0, 10), "POST /exec");
    EXPECT_NE(seen.find("\r\n\r\naction=GetTableMapped&type=Items"), std::string::npos);
}

TEST(HttpClient, HttpErrorStatusIsAnError) {
    LoopbackServer server(LoopbackServer::Reply(500, "oops"));
    CurlHttpClient client;
    auto request = client.PostForm(server.Url(), {});
    PollUntilDone(*request);
    EXPECT_EQ(request->Error(), "HTTP 500");
    EXPECT_EQ(client.Get(server.Url("/geodb/api/geo"), 2000).Error, "HTTP 500");
}

TEST(HttpClient, GetTimesOutAndCancelStopsAPost) {
    // This server accepts and reads but holds the connection open, so the client has to end the
    // wait itself.
    LoopbackServer server("", false);
    CurlHttpClient client;
    auto response = client.Get(server.Url(), 100);
    EXPECT_FALSE(response.Error.empty());
    auto request = client.PostForm(server.Url(), {});
    request->Poll();
    request->Cancel();
    // Cancelling completes the request at once; no further poll is needed.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "cancelled");
}

TEST(HttpClient, OnlyHttpAddressesAreFollowed) {
    CurlHttpClient client;
    // libcurl can also read file addresses, so the client has to restrict the protocols itself for
    // this to be an error.
    EXPECT_FALSE(client.Get("file:///etc/passwd", 1000).Error.empty());
}
