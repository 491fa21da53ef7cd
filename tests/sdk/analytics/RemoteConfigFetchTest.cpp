// The remote configuration stand-in fetching from a local HTTP server and from files: success, server error,
// no answer, slow drip, bad JSON, oversized answers, server and client throttling, no source, the cache
// expiration, a fetch asked while one is pending, and activation.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>

#include "engine/core/Log.h"
#include "sdk/analytics/FirebaseRemoteConfig.h"
#include "tests/sdk/support/LocalHttpServer.h"
#include "tests/support/TempDirectory.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;

// Fetches remote values from routes of a local server or from files, then checks the status, the
// failure reason and the values a reader sees. SetUp gives each kind of answer its own path, and
// Options points a config at one of them with small limits of 300 ms and 4096 bytes. Fetch and
// Activate turn the callbacks into blocking calls, so results are read only after completion.
// Fetched values stay hidden until they are activated, which is why most tests check both steps.
class RemoteConfigFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = server.Routes();
        const auto json = [](const char* body) {
            return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
        };
        routes.Get("/config", json(R"({"StartInter":"0","ShowInter":"5"})"));
        routes.Get("/other", json(R"({"StartInter":"3"})"));
        routes.Get("/bad-json", json(R"({"StartInter":"0",)"));
        // Valid JSON, but the value is a number and not text, so the document is refused.
        routes.Get("/not-text", json(R"({"StartInter":0})"));
        routes.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        routes.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
            res.status = 429;
            res.set_header("Retry-After", "90");
        });
        routes.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the handler blocks, so a test that waits for it knows that its
            // request is under way.
            ++hangs;
            server.HoldUntilReleased();
            res.set_content("{}", "application/json");
        });
        // Well-formed and all text; with 8192 characters against a cap of 4096, its size is what
        // refuses it.
        routes.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"A\":\"" + std::string(8192, 'x') + "\"}", "application/json");
        });
        routes.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
            // One byte every 40 ms is never a long silence, so a limit that restarted with each
            // read would not fire. A limit of 300 ms on the whole fetch ends it after about seven
            // bytes.
            res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
                std::this_thread::sleep_for(40ms);
                sink.write(offset == 0 ? "{" : " ", 1);
                if (offset > 100) sink.done();
                return true;
            });
        });
        ASSERT_TRUE(server.Start());
    }

    RemoteConfigOptions Options(const std::string& source) const {
        RemoteConfigOptions options;
        options.source = source;
        options.timeout = 300ms;
        options.maxBytes = 4096;
        return options;
    }
    // Zero expiration means that the cache is not used, so by default each call is a new request
    // unless one is pending or throttled.
    static void Fetch(FirebaseRemoteConfig& config, std::chrono::seconds cacheExpiration = 0s) {
        std::promise<void> done;
        config.FetchAsync(cacheExpiration, [&done] { done.set_value(); });
        // Waiting is also needed for lifetime: the callback refers to the local promise. A
        // completion that never came would block here for good.
        done.get_future().get();
    }
    // The result tells whether activation changed the active values, not whether the last fetch
    // succeeded.
    static bool Activate(FirebaseRemoteConfig& config) {
        std::promise<bool> done;
        config.ActivateAsync([&done](bool changed) { done.set_value(changed); });
        return done.get_future().get();
    }
    static void ExpectFailure(const FirebaseRemoteConfig& config, FetchFailureReason reason) {
        const ConfigInfo info = config.Info();
        EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, reason);
    }

    // Declared before the server and so destroyed after it, because the /hang handler counts into
    // it.
    std::atomic<int> hangs{0};
    testsupport::LocalHttpServer server;
    testsupport::TempDirectory temp{"velmora-remote"};
};

TEST_F(RemoteConfigFetchTest, ASuccessfulFetchIsActiveOnlyAfterActivation) {
    FirebaseRemoteConfig config(Options(server.Url("/config")));
    config.SetDefaultsAsync({{"StartInter", std::int64_t{2}}, {"ShowBanner", true}});
    Fetch(config);
    const ConfigInfo info = config.Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    // Invalid is what the reason reads when the last fetch did not fail.
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Invalid);
    EXPECT_NE(info.fetchTime.time_since_epoch().count(), 0);
    // The server answered "0", but the default stays visible until activation.
    EXPECT_EQ(config.GetValue("StartInter").StringValue(), "2");
    EXPECT_TRUE(Activate(config));
    EXPECT_EQ(config.GetValue("StartInter").StringValue(), "0");
    EXPECT_EQ(config.GetValue("StartInter").Source(), ValueSource::RemoteValue);
    // The fetched document lacks this key, so activation leaves its default in place.
    EXPECT_EQ(config.GetValue("ShowBanner").Source(), ValueSource::DefaultValue);
    EXPECT_EQ(config.GetValue("Unknown").Source(), ValueSource::StaticValue);
    // Nothing new fetched since: activation changes nothing.
    EXPECT_FALSE(Activate(config));
}

TEST_F(RemoteConfigFetchTest, AnswersThatAreNotADocumentFailWithReasonError) {
    for (const char* path : {"/error", "/bad-json", "/not-text", "/huge", "/hang", "/drip"}) {
        SCOPED_TRACE(path);
        // A new config for each path, so no earlier failure or count of fetches affects the next
        // one.
        FirebaseRemoteConfig config(Options(server.Url(path)));
        config.SetDefaultsAsync({{"StartInter", std::int64_t{2}}});
        engine::LogCapture capture;
        Fetch(config);
        ExpectFailure(config, FetchFailureReason::Error);
        EXPECT_TRUE(capture.Contains("[RemoteConfig] fetch from " + server.Url(path) + " failed")) << capture.Text();
        // A failed fetch leaves nothing to activate, and the defaults go on being served.
        EXPECT_FALSE(Activate(config));
        EXPECT_EQ(config.GetValue("StartInter").StringValue(), "2");
    }
}

TEST_F(RemoteConfigFetchTest, AServerThatSaysTooManyThrottlesUntilItsRetryTime) {
    FirebaseRemoteConfig config(Options(server.Url("/busy")));
    engine::LogCapture capture;
    // Taken before the fetch, so the end time must lie between this moment and the later clock
    // reading, each plus the 90 seconds of Retry-After.
    const auto before = std::chrono::system_clock::now();
    Fetch(config);
    ExpectFailure(config, FetchFailureReason::Throttled);
    const auto end = config.Info().throttledEndTime;
    EXPECT_GE(end, before + 90s);
    EXPECT_LE(end, std::chrono::system_clock::now() + 90s);
    // Refused without asking the server again.
    Fetch(config);
    ExpectFailure(config, FetchFailureReason::Throttled);
    // A second answer from the server would have set a later end, so the unchanged time shows that
    // it was not asked.
    EXPECT_EQ(config.Info().throttledEndTime, end);
}

TEST_F(RemoteConfigFetchTest, RepeatedFetchesAreThrottledByTheServiceItself) {
    RemoteConfigOptions options = Options(server.Url("/config"));
    // Two fetches use up the allowance; the third is refused although the server would answer it.
    options.maxFetches = 2;
    FirebaseRemoteConfig config(options);
    Fetch(config);
    Fetch(config);
    EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Success);
    Fetch(config);
    ExpectFailure(config, FetchFailureReason::Throttled);
    // This wait is the config's own, as /config sends no Retry-After; it is more than 3500
    // seconds.
    EXPECT_GT(config.Info().throttledEndTime, std::chrono::system_clock::now() + 3500s);
}

TEST_F(RemoteConfigFetchTest, AFreshEnoughFetchIsServedFromTheCache) {
    RemoteConfigOptions options = Options(server.Url("/config"));
    // With an allowance of one, a second real request cannot go unnoticed: it would end as
    // Throttled.
    options.maxFetches = 1;
    FirebaseRemoteConfig config(options);
    Fetch(config);
    const auto fetchTime = config.Info().fetchTime;
    // Within the expiration the source is not asked (a second ask would be throttled here).
    Fetch(config, 3600s);
    EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Success);
    // An answer from the cache is a success but not a new fetch, so the time stays that of the
    // first.
    EXPECT_EQ(config.Info().fetchTime, fetchTime);
    // Expiration zero always asks the source.
    Fetch(config, 0s);
    ExpectFailure(config, FetchFailureReason::Throttled);
}

TEST_F(RemoteConfigFetchTest, WithoutASourceTheFetchFailsAsWithoutANetwork) {
    FirebaseRemoteConfig config(Options(""));
    Fetch(config);
    ExpectFailure(config, FetchFailureReason::Error);
}

TEST_F(RemoteConfigFetchTest, AFetchAskedWhileOneIsPendingCompletesAtOnceAsPending) {
    FirebaseRemoteConfig config(Options(server.Url("/hang")));
    std::promise<void> first;
    // Started without the Fetch helper, which would block until this request had timed out.
    config.FetchAsync(0s, [&first] { first.set_value(); });
    while (hangs == 0) std::this_thread::yield();
    // Returns while the first request still hangs; had it waited for that one, the status would be
    // Failure and no longer Pending.
    Fetch(config);
    EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Pending);
    engine::LogCapture capture;  // the first one times out
    // Must finish before the test ends, since the first callback refers to the local promise.
    first.get_future().get();
    ExpectFailure(config, FetchFailureReason::Error);
}

TEST_F(RemoteConfigFetchTest, FileSourcesAreReadWithTheSameRulesAndCap) {
    const auto write = [this](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before its path is used as a source.
        std::ofstream(temp / name, std::ios::binary) << text;
        return (temp / name).string();
    };
    {
        FirebaseRemoteConfig config(Options(write("good.json", R"({"DurationBetweenAds":"30"})")));
        Fetch(config);
        EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Success);
        EXPECT_TRUE(Activate(config));
        EXPECT_EQ(config.GetValue("DurationBetweenAds").LongValue().ValueOr(0), 30);
    }
    // Three causes with one reason: broken JSON, 5000 characters against the cap of 4096, and a
    // file that does not exist.
    for (const std::string& source :
         {write("bad.json", "{oops"), write("big.json", "{\"A\":\"" + std::string(5000, 'x') + "\"}"),
          (temp / "missing.json").string()}) {
        SCOPED_TRACE(source);
        FirebaseRemoteConfig config(Options(source));
        engine::LogCapture capture;
        Fetch(config);
        ExpectFailure(config, FetchFailureReason::Error);
    }
}

TEST_F(RemoteConfigFetchTest, ALaterSuccessfulFetchReplacesTheActiveValuesOnActivation) {
    const std::string file = (temp / "config.json").string();
    std::ofstream(file) << R"({"StartInter":"0"})";
    FirebaseRemoteConfig config(Options(file));
    Fetch(config);
    EXPECT_TRUE(Activate(config));
    std::ofstream(file, std::ios::trunc) << R"({"StartInter":"4"})";
    Fetch(config);
    // The second fetch has already read "4", yet the values activated earlier stay in use until
    // the next activation.
    EXPECT_EQ(config.GetValue("StartInter").StringValue(), "0");
    EXPECT_TRUE(Activate(config));
    EXPECT_EQ(config.GetValue("StartInter").StringValue(), "4");
}

TEST_F(RemoteConfigFetchTest, GoingAwayDuringAFetchCompletesItOnceWithoutWaitingForTheServer) {
    std::atomic<int> completions{0};
    const auto started = std::chrono::steady_clock::now();
    RemoteConfigOptions options = Options(server.Url("/hang"));
    // Raised from 300 ms so that the timeout cannot end the fetch first; the test then passes only
    // if destruction cancels it.
    options.timeout = 20000ms;
    auto config = std::make_unique<FirebaseRemoteConfig>(options);
    config->FetchAsync(0s, [&completions] { ++completions; });
    while (hangs == 0) std::this_thread::yield();
    {
        engine::LogCapture capture;
        // Destruction must cancel the request and run its callback before it returns, as the count
        // is read right afterwards.
        config.reset();
        EXPECT_TRUE(capture.Contains("failed: cancelled")) << capture.Text();
    }
    // Exactly one: a cancelled fetch still completes, and the ended request does not complete it
    // again.
    EXPECT_EQ(completions.load(), 1);
    // Half the request's timeout, so waiting for the server or for the timeout would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

}  // namespace
}  // namespace sdk
