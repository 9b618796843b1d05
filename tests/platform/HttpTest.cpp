// HTTP against a real socket, and against a responder.
#include "platform/Http.h"

#include "support/PlatformFixture.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <thread>

using namespace platform;

namespace {

// Takes one request, up to the text that ends it, and answers after a real delay.
class OneShotServer {
public:
    OneShotServer(const std::string& requestEnd, const std::string& answer) {
        // Port 0 lets the system pick a free port; getsockname below reads back which one it was,
        // for the url.
        sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        // Listening begins before the url is handed out, so a client that connects before the
        // thread reaches accept waits in the queue instead of being refused.
        listen(_socket, 1);
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/post";
        // Both strings are captured by copy, since the arguments may be temporaries that are gone
        // by the time serve runs.
        _thread = std::thread([=, this] { serve(requestEnd, answer); });
    }

    // Joining first means the request is complete and no longer being written. Call it exactly
    // once: a second join throws, and destroying the server unjoined ends the program.
    const std::string& awaitRequest() {
        _thread.join();
        return _request;
    }

    std::string url;

private:
    void serve(const std::string& requestEnd, const std::string& answer) {
        const int peer = accept(_socket, nullptr, nullptr);
        // Reading byte by byte stops right at requestEnd; one more recv could block on a client
        // that is waiting for its answer. A closed or failed connection ends the loop too.
        for (char byte; !_request.ends_with(requestEnd) && recv(peer, &byte, 1, 0) == 1;) _request += byte;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        send(peer, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(peer);
        close(_socket);
    }

    int _socket = socket(AF_INET, SOCK_STREAM, 0);
    std::string _request;
    std::thread _thread;
};

class HttpClient : public PlatformFixture {
protected:
    std::vector<HttpResponse> responses;
    Http::Completion keep = [this](const HttpResponse& response) { responses.push_back(response); };
};

TEST_F(HttpClient, APostIsAnsweredOnTheNextFrameHoweverSlowTheServer) {
    // The explicit length keeps the zero byte and what follows it; from the literal alone the
    // string would be just "a".
    const std::string body("a\0end", 5);
    OneShotServer server(body, "HTTP/1.1 500 Oops\r\nContent-Length: 2\r\n\r\nno");
    Http::send({server.url, HttpRequest::Method::Post, {{"messageType", "SignIn"}}, toBytes(body), 1000}, keep);
    EXPECT_TRUE(responses.empty());
    stepFrames();
    EXPECT_THAT(server.awaitRequest(),
                testing::AllOf(testing::StartsWith("POST /post "), testing::HasSubstr("messageType: SignIn\r\n")));
    ASSERT_EQ(responses.size(), 1u);
    // A 500 is still an answer, so error stays None and only ok() turns false.
    EXPECT_EQ(responses[0].error, HttpError::None);
    EXPECT_EQ(responses[0].status, 500);
    EXPECT_EQ(viewAsText(responses[0].body), "no");
    EXPECT_FALSE(responses[0].ok());
}

TEST_F(HttpClient, FailuresArriveOnALaterTurnInTheOrderOfSending) {
    // Ten bytes are promised and four sent before the connection closes, which must count as a
    // failed transfer with the partial body dropped.
    OneShotServer cutShort("\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf");
    Http::get(cutShort.url, keep);
    Http::get("file:///etc/passwd", keep);
    Http::setOffline(true);
    Http::get(cutShort.url, keep);
    EXPECT_TRUE(responses.empty());
    stepFrames();
    cutShort.awaitRequest();
    ASSERT_EQ(responses.size(), 3u);
    EXPECT_EQ(responses[0].error, HttpError::Transfer);
    EXPECT_TRUE(responses[0].body.empty());
    EXPECT_EQ(responses[1].error, HttpError::Security);
    EXPECT_EQ(responses[2].error, HttpError::Transfer);
}

TEST_F(HttpClient, AHangingRequestTimesOutAndACancelledOneStaysSilent) {
    Http::setResponder([](const HttpRequest& request) {
        return request.url == "hang" ? std::nullopt : std::optional(HttpResponse{.status = 200});
    });
    Ref<HttpTransfer> answeredButCancelled;
    // Captured by reference because the transfer is assigned only on the next line, which works as
    // long as no completion runs inside get itself.
    Http::get("first", [&] { answeredButCancelled->cancel(); });
    answeredButCancelled = Http::get("second", keep);
    Http::send({.url = "hang", .timeoutMilliseconds = 9000}, keep);
    // 8.9 seconds is just short of the 9000 milliseconds allowed; the further second below passes
    // them.
    advanceSeconds(8.9);
    EXPECT_TRUE(responses.empty());
    advanceSeconds(1);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].error, HttpError::Timeout);
}

TEST_F(HttpClient, AHeldAnswerComesOnReleaseUnlessItsTimeOutCameFirst) {
    Http::setResponder([](const HttpRequest&) { return std::optional(HttpResponse{.status = 200}); });
    Http::holdAnswers([](const HttpRequest& request) { return request.url != "free"; });
    Http::send({.url = "quick", .timeoutMilliseconds = 9000}, keep);
    Http::send({.url = "late", .timeoutMilliseconds = 5000}, keep);
    Http::get("free", keep);
    // Six seconds is past the limit of "late" and short of that of "quick", so "free" has been
    // answered, "late" has timed out and "quick" is still held.
    advanceSeconds(6);
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0].error, HttpError::None);
    EXPECT_EQ(responses[1].error, HttpError::Timeout);
    EXPECT_EQ(responses[1].status, 0);
    Http::holdAnswers({});
    stepFrames();
    ASSERT_EQ(responses.size(), 3u);
    EXPECT_EQ(responses[2].error, HttpError::None);
    EXPECT_EQ(responses[2].status, 200);
}

} // namespace
