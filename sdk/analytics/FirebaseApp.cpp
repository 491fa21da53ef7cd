// The analytics SDK's dependency check stand-in.
#include "sdk/analytics/FirebaseApp.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace sdk {

namespace {

// Reads one simulated status from the settings when the app object is built and hands it to the
// callback of each dependency check, on the worker thread. The constructor finds the status by
// comparing the setting with the ToString name of each entry in this table, so a new enumerator
// has to be added both here and in ToString before the setting can select it.
constexpr DependencyStatus AllStatuses[] = {
    DependencyStatus::Available,           DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,  DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther};

}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "UnavailableOther";
}

FirebaseApp::FirebaseApp() {
    const std::string simulated = engine::Settings::GetString("firebase.dependencyStatus", "Available");
    for (DependencyStatus candidate : AllStatuses) {
        // The match is exact, case included: "available" finds nothing and ends as
        // UnavailableOther with a warning.
        if (simulated == ToString(candidate)) {
            status = candidate;
            return;
        }
    }
    engine::Log::Warning("[Firebase] unknown firebase.dependencyStatus \"" + simulated + "\"; reporting UnavailableOther");
    status = DependencyStatus::UnavailableOther;
}

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The job carries its own copy of the status and does not touch this object.
    worker.Post([result = status, done = std::move(done)] { done(result); });
}

}  // namespace sdk
