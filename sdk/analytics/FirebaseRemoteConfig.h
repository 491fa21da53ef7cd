// The remote configuration stand-in, shaped after the real service's calls: defaults, fetch with a cache
// expiration, last-fetch information, activation and values by key. The source is a setting: an HTTP(S) URL or
// a file path answering a JSON object of key -> text. Fetches and activations complete on worker threads
// (the HTTP client's, or the service's own); no call blocks its caller. Thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Result.h"
#include "sdk/analytics/ConfigValue.h"
#include "sdk/core/WorkerThread.h"
#include "sdk/net/HttpClient.h"

namespace sdk {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
// Invalid: the last fetch did not fail.
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    // Until when fetches are refused as throttled (the epoch when they are not).
    std::chrono::system_clock::time_point throttledEndTime{};
    // When the last successful fetch completed (the epoch before any).
    std::chrono::system_clock::time_point fetchTime{};
};

struct RemoteConfigOptions {
    // "http://...", "https://..." or a file path; empty: no source, fetches fail as without a network.
    std::string source;
    std::chrono::milliseconds timeout{10000};
    std::size_t maxBytes = 256 * 1024;
    // The service refuses more than `maxFetches` fetches that reach the source within `throttleWindow`.
    int maxFetches = 5;
    std::chrono::seconds throttleWindow{3600};

    // From the settings "remoteConfig.source", "remoteConfig.timeoutSeconds", "remoteConfig.maxBytes",
    // "remoteConfig.maxFetchesPerHour".
    [[nodiscard]] static RemoteConfigOptions FromSettings();
};

// A parsed answer: a JSON object whose every entry is text. Anything else is an error naming what is wrong.
[[nodiscard]] engine::Result<std::map<std::string, std::string>> ParseRemoteConfigDocument(const std::string& text);

class FirebaseRemoteConfig {
public:
    // A default as the game registers it; the service keeps it as text: integers in decimal, booleans as "1"/"0"
    // (so a boolean default reads back both as a boolean and as an integer, as the game reads its ad switches),
    // floating values in their shortest decimal form at their own precision ("1", "2.5").
    using DefaultValue = std::variant<bool, std::int64_t, float, double, std::string>;
    using Defaults = std::vector<std::pair<std::string, DefaultValue>>;

    // `http` is used for URL sources (a libcurl client when null).
    explicit FirebaseRemoteConfig(RemoteConfigOptions options, std::unique_ptr<HttpClient> http = nullptr);
    // Cancels a fetch in progress (its completion runs, as a failure) and finishes queued work before returning.
    ~FirebaseRemoteConfig();
    FirebaseRemoteConfig(const FirebaseRemoteConfig&) = delete;
    FirebaseRemoteConfig& operator=(const FirebaseRemoteConfig&) = delete;

    // The defaults take effect at once; `done` (optional) runs on the worker thread.
    void SetDefaultsAsync(const Defaults& defaults, std::function<void()> done = {});
    // Fetches unless a fetch younger than `cacheExpiration` is held. `done` runs once, on a worker thread,
    // after Info() tells the outcome. A fetch asked while another is pending completes at once, still Pending.
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done);
    // Makes the last fetched values the active ones; `done(changed)` runs on the worker thread.
    void ActivateAsync(std::function<void(bool changed)> done);

    [[nodiscard]] ConfigInfo Info() const;
    [[nodiscard]] ConfigValue GetValue(const std::string& key) const;

    [[nodiscard]] static std::string DefaultText(const DefaultValue& value);

private:
    void CompleteFetch(engine::Result<std::string> body, bool throttledByServer, long retryAfterSeconds,
                       const std::function<void()>& done);

    const RemoteConfigOptions options;
    mutable std::mutex mutex;
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    bool fetchedIsNew = false;
    bool pending = false;
    ConfigInfo info;
    std::vector<std::chrono::steady_clock::time_point> sourceFetches;

    WorkerThread worker;
    // After the worker: goes first, so a cancelled fetch's completion can still queue work on the worker.
    std::unique_ptr<HttpClient> http;
};

}  // namespace sdk
