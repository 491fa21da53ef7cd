// The libcurl client against a local server: answers of any status, a server that does not answer, an answer
// too large, one dripped too slowly, a refused connection, and cancellation when the client goes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>

#include "sdk/net/CurlHttpClient.h"
#include "tests/sdk/support/LocalHttpServer.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;

// Runs a real client against a server started anew for each test. Fetch turns the client's
// callback-based Send into a plain call that waits for its result.
class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = server.Routes();
        routes.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"StartInter":"0"})", "application/json");
        });
        routes.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        routes.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
            res.status = 429;
            res.set_header("Retry-After", "120");
        });
        // `hangs` goes up before the hold, so a value other than 0 tells a test that the request
        // has reached the server.
        routes.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            ++hangs;
            server.HoldUntilReleased();
            res.set_content("late", "text/plain");
        });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        // No length announced: the cap has to work while the bytes arrive.
        routes.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // `offset` counts the bytes already sent, so the body ends with the block sent at
            // offset 66560: 66 blocks, 67584 bytes. The 1024-byte cap is passed at the second
            // block, long before that.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                const std::string block(1024, 'y');
                sink.write(block.data(), block.size());
                if (offset > 64 * 1024) sink.done();
                return true;
            });
        });
        // One byte at a time with pauses: each byte resets an idle timer, the whole-exchange limit still holds.
        routes.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
            // The body ends with the 202nd byte, which at 40 ms each takes about 8 s, far past the
            // 300 ms limit of the test. 202 bytes also stay under the 1024-byte cap, so size
            // cannot be what stops the transfer.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                std::this_thread::sleep_for(40ms);
                sink.write("z", 1);
                if (offset > 200) sink.done();
                return true;
            });
        });
        routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        // The routes are in place before the server starts. A failed assertion here keeps the test
        // body from running.
        ASSERT_TRUE(server.Start());
    }

    // Relies on the completion being called exactly once: with none, get() would block for ever,
    // and a second set_value would throw. The callback holds the promise by reference, so Fetch
    // must not return before the result is set.
    engine::Result<HttpResponse> Fetch(HttpRequest request) {
        std::promise<engine::Result<HttpResponse>> promise;
        auto future = promise.get_future();
        client.Send(std::move(request), [&promise](engine::Result<HttpResponse> result) {
            promise.set_value(std::move(result));
        });
        return future.get();
    }
    // The default cap of 1024 bytes is enough for the small routes, so a test names a limit just
    // where it wants to hit it.
    HttpRequest Get(const std::string& path, std::chrono::milliseconds timeout = 5000ms, size_t maxBytes = 1024) {
        HttpRequest request;
        request.url = server.Url(path);
        request.timeout = timeout;
        request.maxResponseBytes = maxBytes;
        return request;
    }

    // Members are destroyed in reverse order: the client, then the server, then `hangs`. The /hang
    // handler counts into it, so it has to stay declared before the server.
    std::atomic<int> hangs{0};
    testsupport::LocalHttpServer server;
    CurlHttpClient client;
};

// Ok() says that an answer arrived, not that the server was content: 500 and 429 are read from
// `status`, and a Retry-After of "120" arrives as the number 120.
TEST_F(CurlHttpClientTest, AnswersOfEveryStatusAreResults) {
    engine::Result<HttpResponse> ok = Fetch(Get("/ok"));
    ASSERT_TRUE(ok.Ok()) << ok.Failure().message;
    EXPECT_EQ(ok.Get().status, 200);
    EXPECT_EQ(ok.Get().body, R"({"StartInter":"0"})");

    engine::Result<HttpResponse> broken = Fetch(Get("/broken"));
    ASSERT_TRUE(broken.Ok());
    EXPECT_EQ(broken.Get().status, 500);
    EXPECT_EQ(broken.Get().body, "oops");

    engine::Result<HttpResponse> busy = Fetch(Get("/busy"));
    ASSERT_TRUE(busy.Ok());
    EXPECT_EQ(busy.Get().status, 429);
    EXPECT_EQ(busy.Get().retryAfterSeconds, 120);
}

TEST_F(CurlHttpClientTest, NoAnswerInTimeIsATimeout) {
    const auto started = std::chrono::steady_clock::now();
    engine::Result<HttpResponse> hung = Fetch(Get("/hang", 200ms));
    ASSERT_FALSE(hung.Ok());
    EXPECT_NE(hung.Failure().message.find("timed out"), std::string::npos) << hung.Failure().message;
    // Well before the server's 30 s hold: the limit cut it off.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST_F(CurlHttpClientTest, ASlowDripIsCutOffByTheWholeExchangeLimit) {
    engine::Result<HttpResponse> drip = Fetch(Get("/drip", 300ms));
    ASSERT_FALSE(drip.Ok());
    EXPECT_NE(drip.Failure().message.find("timed out"), std::string::npos) << drip.Failure().message;
}

TEST_F(CurlHttpClientTest, AnAnswerOverTheCapFailsWithOrWithoutALength) {
    for (const char* path : {"/big", "/big-chunked"}) {
        SCOPED_TRACE(path);
        // The 5 s limit leaves ample time, so the size cap is what ends both transfers.
        engine::Result<HttpResponse> big = Fetch(Get(path, 5000ms, 1024));
        ASSERT_FALSE(big.Ok());
        EXPECT_NE(big.Failure().message.find("larger than 1024 bytes"), std::string::npos) << big.Failure().message;
    }
}

TEST_F(CurlHttpClientTest, ARefusedConnectionIsAnError) {
    HttpRequest request = Get("/ok");
    // This second server is started to get a local address that worked a moment ago. Once it is
    // stopped nothing listens there, and the fixture's own server stays up.
    testsupport::LocalHttpServer closed;
    ASSERT_TRUE(closed.Start());
    request.url = closed.Url("/ok");
    closed.Stop();
    EXPECT_FALSE(Fetch(request).Ok());
}

TEST_F(CurlHttpClientTest, APostCarriesItsBodyAndHeaders) {
    HttpRequest request = Get("/echo");
    request.method = "POST";
    // A header is given as one whole "Name: value" line; the echo route sends the value back in
    // front of the body.
    request.headers = {"Content-Type: application/x-ndjson"};
    request.body = "{\"a\":1}\n";
    engine::Result<HttpResponse> echo = Fetch(request);
    ASSERT_TRUE(echo.Ok());
    EXPECT_EQ(echo.Get().body, "application/x-ndjson|{\"a\":1}\n");
}

TEST_F(CurlHttpClientTest, AClientThatGoesCancelsItsTransfersAndCompletesEachOnce) {
    // Both promises live outside the block, because the callbacks still write to them while the
    // client is being destroyed.
    std::promise<std::string> first;
    std::promise<std::string> second;
    const auto started = std::chrono::steady_clock::now();
    {
        CurlHttpClient leaving;
        leaving.Send(Get("/hang", 20000ms), [&](engine::Result<HttpResponse> result) {
            first.set_value(result.Ok() ? "answered" : result.Failure().message);
        });
        // /ok would be answered at once if it ran beside the first transfer. Expecting "cancelled"
        // for it holds only while the client keeps it waiting behind the hanging one.
        leaving.Send(Get("/ok"), [&](engine::Result<HttpResponse> result) {
            second.set_value(result.Ok() ? "answered" : result.Failure().message);
        });
        // Let the first transfer reach the server before the client goes.
        while (hangs == 0) std::this_thread::yield();
    }
    // Each get() would block if the client dropped a completion when it went.
    EXPECT_EQ(first.get_future().get(), "cancelled");
    EXPECT_EQ(second.get_future().get(), "cancelled");
    // 10 s is below both the 20 s limit of the request and the server's hold, so neither of them
    // can be what ended the first transfer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

}  // namespace
}  // namespace sdk
