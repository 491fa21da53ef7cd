// The remote configuration steps of the start-up: register the bootstrap's defaults, fetch, judge the outcome,
// activate, and copy the values into the profile's record. The service completes on worker threads; the copy is
// read there and written on the main thread through the hand-off, so the record's readers (the ad controller,
// every frame) never race with it. Owned by Tracking, which closes the hand-off before this goes.
#pragma once

#include <atomic>
#include <memory>

#include "sdk/analytics/FirebaseRemoteConfig.h"
#include "sdk/core/MainThreadHandoff.h"

namespace game {

struct RemoteConfig;

class RemoteConfigFetch {
public:
    RemoteConfigFetch(std::unique_ptr<sdk::FirebaseRemoteConfig> service, std::shared_ptr<sdk::MainThreadHandoff> handoff,
                      bool logDebug);
    // Cancels a fetch in progress; nothing reaches the main thread after the hand-off was closed.
    ~RemoteConfigFetch();
    RemoteConfigFetch(const RemoteConfigFetch&) = delete;
    RemoteConfigFetch& operator=(const RemoteConfigFetch&) = delete;

    // Main thread: hands the defaults built from `bootstrap` to the service (not awaited) and fetches at once.
    void InitializeFirebase(const RemoteConfig& bootstrap);
    // A fetch with cache expiration zero (always from the source); FetchComplete runs when it completes.
    void FetchDataAsync();
    // Worker thread: judged on the service's last-fetch information. Success activates, then SetAllKeys;
    // throttling, errors and a pending fetch only write their debug lines. No retry.
    void FetchComplete();
    // Worker thread: reads the copy, then on the main thread writes it into GameController's profile record
    // and, when every key converted, reports "fetch_remote_success" through StepLoading. Not saved here.
    void SetAllKeys();

    [[nodiscard]] sdk::FirebaseRemoteConfig& Service() { return *service; }

private:
    // Completions that run while this goes (a cancelled fetch) stop here.
    [[nodiscard]] bool Stopped() const { return leaving || handoff->IsClosed(); }

    std::atomic<bool> leaving{false};
    const std::shared_ptr<sdk::MainThreadHandoff> handoff;
    const bool logDebug;
    // Never reset before destruction, so completions running while it goes read a stable pointer.
    const std::unique_ptr<sdk::FirebaseRemoteConfig> service;
};

}  // namespace game
