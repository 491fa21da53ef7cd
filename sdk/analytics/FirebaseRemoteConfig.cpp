// The remote configuration stand-in: fetch from a URL or a file, client-side throttling, activation.
#include "sdk/analytics/FirebaseRemoteConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "sdk/core/DecimalText.h"
#include "sdk/net/HttpClient.h"

namespace sdk {

namespace {

bool IsUrl(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// The file's text, refused when larger than `maxBytes` (a runaway file must not fill memory either).
engine::Result<std::string> ReadSourceFile(const std::string& path, std::size_t maxBytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The error_code overload turns a missing file into a failed fetch instead of an exception.
    if (error) return engine::Error{"cannot read " + path + ": " + error.message(), std::nullopt};
    // Checked before anything is read; a file of exactly `maxBytes` is still accepted.
    if (size > maxBytes) return engine::Error{"answer larger than " + std::to_string(maxBytes) + " bytes", std::nullopt};
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // A failed open leaves the stream failed without end-of-file and is caught here. An empty file
    // passes and is refused later as not JSON.
    if (!stream && !stream.eof()) return engine::Error{"cannot read " + path, std::nullopt};
    return text.str();
}

}  // namespace

RemoteConfigOptions RemoteConfigOptions::FromSettings() {
    RemoteConfigOptions options;
    options.source = engine::Settings::GetString("remoteConfig.source");
    // Multiplied before the cast so fractions of a second count: 2.5 becomes 2500 ms.
    options.timeout = std::chrono::milliseconds(
        static_cast<long long>(engine::Settings::GetNumber("remoteConfig.timeoutSeconds", 10.0) * 1000.0));
    options.maxBytes = static_cast<std::size_t>(
        engine::Settings::GetNumber("remoteConfig.maxBytes", static_cast<double>(options.maxBytes)));
    options.maxFetches = static_cast<int>(engine::Settings::GetNumber("remoteConfig.maxFetchesPerHour", 5.0));
    return options;
}

engine::Result<std::map<std::string, std::string>> ParseRemoteConfigDocument(const std::string& text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        return engine::Error{std::string("not JSON: ") + error.what(), error.byte};
    }
    if (!document.is_object()) return engine::Error{"not a JSON object of key -> text", std::nullopt};
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : document.items()) {
        // One entry that is not text refuses the whole document, so {"a": "1", "b": 2} gives an
        // error about "b" and no values.
        if (!value.is_string()) return engine::Error{"the value of \"" + key + "\" is not text", std::nullopt};
        values[key] = value.get<std::string>();
    }
    return values;
}

FirebaseRemoteConfig::FirebaseRemoteConfig(RemoteConfigOptions settings, std::unique_ptr<HttpClient> client)
    : options(std::move(settings)), http(std::move(client)) {
    // Tests the member because `settings` has been moved from. For a file or an empty source the
    // client may stay null, as FetchAsync uses it only for URLs.
    if (!http && IsUrl(options.source)) http = CreateHttpClient();
}

// Members go in reverse order: the client, then the worker, and only then the maps and the mutex
// that their last completions still use.
FirebaseRemoteConfig::~FirebaseRemoteConfig() = default;

std::string FirebaseRemoteConfig::DefaultText(const DefaultValue& value) {
    // One overload for each alternative of the variant. A float needs its own: 0.1f gives "0.1",
    // while widened to double it would give "0.10000000149011612".
    struct Text {
        std::string operator()(bool held) const { return held ? "1" : "0"; }
        std::string operator()(std::int64_t held) const { return std::to_string(held); }
        std::string operator()(float held) const { return ShortestDecimal(held); }
        std::string operator()(double held) const { return ShortestDecimal(held); }
        std::string operator()(const std::string& held) const { return held; }
    };
    return std::visit(Text{}, value);
}

void FirebaseRemoteConfig::SetDefaultsAsync(const Defaults& values, std::function<void()> done) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Replaces the whole set: a key from an earlier call that is not in `values` has no
        // default any more.
        defaults.clear();
        for (const auto& [key, value] : values) defaults[key] = DefaultText(value);
    }
    if (done) worker.Post(std::move(done));
}

void FirebaseRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) {
    const auto now = std::chrono::system_clock::now();
    // The throttle window is measured on the steady clock, so a change of the system time cannot
    // shorten or stretch it. The times in `info` are system times.
    const auto steadyNow = std::chrono::steady_clock::now();
    bool startFetch = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto refuse = [&](FetchFailureReason reason) {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = reason;
        };
        std::erase_if(sourceFetches, [&](auto at) { return steadyNow - at >= options.throttleWindow; });
        // The order of these cases matters: a young enough cached answer is a success even while
        // throttled, and only the last case uses up one of the allowed fetches.
        if (pending) {
            // The running fetch reports for itself; this one completes with the information as it stands.
        } else if (cacheExpiration.count() > 0 && info.fetchTime.time_since_epoch().count() != 0 &&
                   now - info.fetchTime < cacheExpiration) {
            // With an expiration of 3600 s, a fetch 600 s after the last success ends here. An
            // expiration of zero skips the cache.
            info.lastFetchStatus = LastFetchStatus::Success;
            info.lastFetchFailureReason = FetchFailureReason::Invalid;
        } else if (now < info.throttledEndTime) {
            refuse(FetchFailureReason::Throttled);
        } else if (static_cast<int>(sourceFetches.size()) >= options.maxFetches) {
            // Carries the steady-clock remainder over to the system clock: if the first counted
            // fetch began 3000 s ago in a window of 3600 s, throttling ends 600 s from now.
            info.throttledEndTime = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                              sourceFetches.front() + options.throttleWindow - steadyNow);
            refuse(FetchFailureReason::Throttled);
        } else if (options.source.empty()) {
            // As the real service without a network.
            refuse(FetchFailureReason::Error);
        } else {
            // Counted at the start, so a fetch that fails later uses up its place too.
            sourceFetches.push_back(steadyNow);
            pending = true;
            startFetch = true;
            info.lastFetchStatus = LastFetchStatus::Pending;
            info.lastFetchFailureReason = FetchFailureReason::Invalid;
        }
    }
    if (!startFetch) {
        // `info` already holds the outcome; `done` still runs on the worker, never inside this
        // call.
        worker.Post(std::move(done));
        return;
    }
    if (IsUrl(options.source)) {
        HttpRequest request;
        request.url = options.source;
        request.timeout = options.timeout;
        request.maxResponseBytes = options.maxBytes;
        http->Send(std::move(request), [this, done = std::move(done)](engine::Result<HttpResponse> answer) {
            if (!answer) return CompleteFetch(engine::Error{answer.Failure()}, false, -1, done);
            const HttpResponse& response = answer.Get();
            // Of all the answers, only 429 marks the fetch as throttled by the server, which makes
            // CompleteFetch set a waiting time.
            if (response.status == 429) return CompleteFetch(engine::Error{"HTTP 429", std::nullopt}, true,
                                                             response.retryAfterSeconds, done);
            if (response.status < 200 || response.status > 299) {
                return CompleteFetch(engine::Error{"HTTP " + std::to_string(response.status), std::nullopt}, false, -1,
                                     done);
            }
            CompleteFetch(response.body, false, -1, done);
        });
    } else {
        worker.Post([this, done = std::move(done)] {
            CompleteFetch(ReadSourceFile(options.source, options.maxBytes), false, -1, done);
        });
    }
}

void FirebaseRemoteConfig::CompleteFetch(engine::Result<std::string> body, bool throttledByServer,
                                         long retryAfterSeconds, const std::function<void()>& done) {
    // Parsed before the lock is taken, so a large document does not hold up GetValue.
    engine::Result<std::map<std::string, std::string>> values =
        body ? ParseRemoteConfigDocument(body.Get()) : engine::Result<std::map<std::string, std::string>>(body.Failure());
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Cleared on success and failure alike; otherwise each later fetch would take the pending
        // case and never reach the source.
        pending = false;
        if (values) {
            // Only a success replaces the fetched values and the fetch time. After a failure the
            // earlier values can still be activated, and the cache age still counts from the last
            // success.
            fetched = values.Take();
            fetchedIsNew = true;
            info.lastFetchStatus = LastFetchStatus::Success;
            info.lastFetchFailureReason = FetchFailureReason::Invalid;
            info.fetchTime = std::chrono::system_clock::now();
        } else {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = throttledByServer ? FetchFailureReason::Throttled : FetchFailureReason::Error;
            if (throttledByServer) {
                // A server that asks for 120 s gets 120 s; without a positive delay the wait is 60
                // s.
                info.throttledEndTime =
                    std::chrono::system_clock::now() + std::chrono::seconds(retryAfterSeconds > 0 ? retryAfterSeconds : 60);
            }
        }
    }
    if (!values) engine::Log::Warning("[RemoteConfig] fetch from " + options.source + " failed: " + values.Failure().ToString());
    // Called after the lock is released, because Info and GetValue take the same non-recursive
    // mutex.
    done();
}

void FirebaseRemoteConfig::ActivateAsync(std::function<void(bool changed)> done) {
    worker.Post([this, done = std::move(done)] {
        bool changed = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Tells whether a fetch succeeded since the last activation, not whether values
            // differ: an identical document reports true once, and a second activation without a
            // new fetch reports false.
            if (fetchedIsNew) {
                active = fetched;
                fetchedIsNew = false;
                changed = true;
            }
        }
        done(changed);
    });
}

ConfigInfo FirebaseRemoteConfig::Info() const {
    std::lock_guard<std::mutex> lock(mutex);
    return info;
}

ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex);
    // An active value wins even when its text is empty. Values fetched but not yet activated are
    // not seen here.
    if (auto found = active.find(key); found != active.end()) return {found->second, ValueSource::RemoteValue};
    if (auto found = defaults.find(key); found != defaults.end()) return {found->second, ValueSource::DefaultValue};
    return {};
}

}  // namespace sdk
