// Fetch, judge, activate and copy: the remote configuration's path from the service into the profile.
#include "game/analytics/RemoteConfigFetch.h"

#include <ctime>

#include "engine/core/Log.h"
#include "game/analytics/RemoteConfigCopy.h"
#include "game/core/GameController.h"

namespace game {

namespace {

constexpr const char* Tag = "Firebase Remote";

// "2025-01-02 15:04:05 UTC".
std::string TimeText(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm parts{};
    // Fills the local struct instead of the shared one gmtime returns, which matters because this
    // runs on a worker thread.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

}  // namespace

RemoteConfigFetch::RemoteConfigFetch(std::unique_ptr<sdk::FirebaseRemoteConfig> remote,
                                     std::shared_ptr<sdk::MainThreadHandoff> toMain, bool debug)
    : handoff(std::move(toMain)), logDebug(debug), service(std::move(remote)) {}

// The flag is set before any member is destroyed. Members go in reverse order of declaration, so
// the service goes first, while the flag and the hand-off that Stopped reads still exist.
RemoteConfigFetch::~RemoteConfigFetch() { leaving = true; }

void RemoteConfigFetch::InitializeFirebase(const RemoteConfig& bootstrap) {
    // Defaults are handed over before the fetch is requested; keep this order.
    service->SetDefaultsAsync(RemoteConfigCopy::Defaults(bootstrap));
    FetchDataAsync();
}

void RemoteConfigFetch::FetchDataAsync() {
    service->FetchAsync(std::chrono::seconds(0), [this] { FetchComplete(); });
}

void RemoteConfigFetch::FetchComplete() {
    if (Stopped()) return;
    const sdk::ConfigInfo info = service->Info();
    switch (info.lastFetchStatus) {
        case sdk::LastFetchStatus::Success:
            // The activation result is ignored, so the values are copied whether it reports true
            // or false.
            service->ActivateAsync([this](bool) { SetAllKeys(); });
            return;
        case sdk::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case sdk::FetchFailureReason::Throttled:
                    engine::Log::Debug(logDebug, Tag, "Fetch throttled until " + TimeText(info.throttledEndTime));
                    return;
                case sdk::FetchFailureReason::Error:
                    engine::Log::Debug(logDebug, Tag, "Fetch failed for unknown reason");
                    return;
                case sdk::FetchFailureReason::Invalid:
                    return;
            }
            // Keeps a failure with any other reason from falling through into the pending case.
            return;
        case sdk::LastFetchStatus::Pending:
            engine::Log::Debug(logDebug, Tag, "Latest Fetch call still pending.");
            return;
    }
}

void RemoteConfigFetch::SetAllKeys() {
    // Checked again because the owner may have gone between the fetch completing and the
    // activation completing.
    if (Stopped()) return;
    sdk::FirebaseRemoteConfig* remote = service.get();
    // The lambda is called only during Read, so the raw pointer is not kept beyond this statement.
    RemoteConfigCopy copy = RemoteConfigCopy::Read([remote](const std::string& key) { return remote->GetValue(key); });
    // Captures the copy and the flag by value, not this object, so the posted step does not depend
    // on its lifetime.
    handoff->Post([copy = std::move(copy), debug = logDebug] {
        GameController* game = GameController::Instance();
        // Without a profile record the values are dropped and no loading step is reported.
        if (!game || !game->_player || !game->_player->remoteConfig) return;
        // Runs before the completeness check, so a copy that stopped early still applies the
        // values it had read.
        copy.ApplyTo(*game->_player->remoteConfig);
        if (copy.Complete()) {
            game->StepLoading(1, "fetch_remote_success");
        } else {
            engine::Log::Debug(debug, Tag, "Copy stopped at " + copy.StoppedAt() + ": its value does not convert");
        }
    });
}

}  // namespace game
