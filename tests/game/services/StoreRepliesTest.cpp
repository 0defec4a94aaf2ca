/*
 * Feeds fixed strings to the store's address parser and reply readers and checks what comes back.
 * Addresses run through one table of accepted and refused forms. Failure texts are built from
 * hand-filled responses, and the JSON readers get raw bodies, so no server or shared fixture takes
 * part and each test stands alone. A reader's result is tested with ok() before its value is
 * opened.
 */
#include <gtest/gtest.h>

#include "platform/store/StoreReplies.h"
#include "platform/store/StoreUrl.h"

namespace platform {
namespace store_replies_test {

TEST(StoreUrlTest, AcceptsOnlyPlainHttpsAddresses) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
        const char* path;
    };
    // Accepted rows also fix the normal form: scheme and host lose their capitals, a missing port
    // becomes 443, a missing path becomes "/", and an IPv6 host keeps its brackets. In refused
    // rows the host, port and path are fillers that are not compared.
    const Case cases[] = {
        {"https://127.0.0.1:8443/v1/files/ab", true, "127.0.0.1", 8443, "/v1/files/ab"},
        {"HTTPS://Store.Example:443", true, "store.example", 443, "/"},
        {"https://[::1]:9000/x", true, "[::1]", 9000, "/x"},
        {"https://host", true, "host", 443, "/"},
        {"http://127.0.0.1/v1", false, "", 0, ""},
        {"https://user@127.0.0.1/", false, "", 0, ""},
        {"https://127.0.0.1:0/", false, "", 0, ""},
        {"https://127.0.0.1:99999/", false, "", 0, ""},
        {"https://127.0.0.1:80x/", false, "", 0, ""},
        {"https://127.0.0.1/a b", false, "", 0, ""},
        {"https:///path", false, "", 0, ""},
        {"file:///etc/passwd", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        const auto url = ParseHttpsUrl(c.text);
        // A mismatch here ends the test, so the comparisons below run only for a row that was
        // meant to parse.
        ASSERT_EQ(url.has_value(), c.ok) << c.text;
        if (url) {
            EXPECT_EQ(url->host, c.host) << c.text;
            EXPECT_EQ(url->port, c.port) << c.text;
            EXPECT_EQ(url->path, c.path) << c.text;
        }
    }
    // Both addresses must parse, since the results are dereferenced unchecked. The host is
    // compared without regard to case and the path is ignored, but another port means another
    // server.
    EXPECT_TRUE(SameServer(*ParseHttpsUrl("https://a:1/x"), *ParseHttpsUrl("https://A:1/y")));
    EXPECT_FALSE(SameServer(*ParseHttpsUrl("https://a:1/"), *ParseHttpsUrl("https://a:2/")));
}

TEST(StoreRepliesTest, FailuresNameTheStatusAndOnlyAShortJsonReason) {
    HttpResponse html;
    html.status = 502;
    html.contentType = "text/html";
    html.body = "<html>gateway</html>";
    EXPECT_EQ(store_json::DescribeFailure(html), "the store answered HTTP 502");
    HttpResponse json;
    json.status = 401;
    json.contentType = "application/json";
    // In the raw string \n stays a JSON escape. Parsing turns it into a real line break, which the
    // message shows as "?" so that it stays on one line.
    json.body = R"({"error":"sign in\nfirst"})";
    EXPECT_EQ(store_json::DescribeFailure(json), "the store answered HTTP 401: sign in?first");
    // With no HTTP status set, the transport's own text is passed on without the "the store
    // answered" prefix.
    HttpResponse transport;
    transport.error = "Connection refused";
    EXPECT_EQ(store_json::DescribeFailure(transport), "Connection refused");
}

TEST(StoreRepliesTest, ReadsOnlyRepliesOfTheExpectedShape) {
    EXPECT_TRUE(store_json::ReadComplianceCode(R"({"code":500})").ok());
    EXPECT_FALSE(store_json::ReadComplianceCode(R"({"code":"500"})").ok());
    // 5e99 is a valid JSON number but lies far beyond the range of an integer code.
    EXPECT_FALSE(store_json::ReadComplianceCode(R"({"code":5e99})").ok());
    EXPECT_FALSE(store_json::ReadComplianceCode(R"([500])").ok());
    EXPECT_FALSE(store_json::ReadLogin(R"({"objectId":"u","sessionToken":""})").ok());
    EXPECT_FALSE(store_json::ReadProfile(R"({"name":"p"})").ok()) << "no openid";
    // One byte over the limit, with openid present, so length is the only reason left to refuse
    // this profile.
    const std::string longName(store_json::kMaxTextBytes + 1, 'n');
    EXPECT_FALSE(store_json::ReadProfile(R"({"name":")" + longName + R"(","openid":"o"})").ok());
    const auto saves = store_json::ReadGameSaves(
        R"({"results":[{"objectId":"a","modifiedAt":5,"playedTime":6,"url":"https://h/f"}]})");
    ASSERT_TRUE(saves.ok()) << saves.error;
    EXPECT_EQ(saves.value->front().modifiedAt, 5);
    // One entry that is not an object fails the whole list; it is not skipped.
    EXPECT_FALSE(store_json::ReadGameSaves(R"({"results":[3]})").ok());
    EXPECT_FALSE(store_json::ReadObjects(R"({"results":{}})").ok());
}

}  // namespace store_replies_test
}  // namespace platform
