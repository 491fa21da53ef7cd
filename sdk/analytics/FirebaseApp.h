// The analytics SDK's start: an asynchronous dependency check, as the real SDK runs before anything else.
// On desktop nothing is missing; the setting "firebase.dependencyStatus" (a status name) makes the check report
// another status, to see the game's start-up without analytics.
#pragma once

#include <functional>
#include <string>

#include "sdk/core/WorkerThread.h"

namespace sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};

[[nodiscard]] const char* ToString(DependencyStatus status);

class FirebaseApp {
public:
    // Reads the simulated status from the settings now.
    FirebaseApp();
    // Waits for a check in progress (it does no I/O).
    ~FirebaseApp() = default;

    // `done(status)` runs once, on the SDK's worker thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

private:
    DependencyStatus status = DependencyStatus::Available;
    WorkerThread worker;
};

}  // namespace sdk
