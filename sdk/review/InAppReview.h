// The store's in-app review service as the game calls it: ask for a review flow, then launch it with what the
// request returned. Each step completes later, on the main thread, as the real service calls back there. This
// stand-in plays a device without the store's review service unless told otherwise (a desktop has none): every
// request then fails with PlayStoreNotFound, and the game falls back to opening the store page.
#pragma once

#include <memory>

#include "sdk/review/ReviewOperation.h"

namespace sdk {

class InAppReview {
public:
    // Completes at the start of the next frame of the running engine; with no engine running, at once.
    [[nodiscard]] std::shared_ptr<ReviewOperation> RequestReviewFlow();
    // Completes as the request did. Information this service did not hand out fails with ErrorLaunchingFlow.
    [[nodiscard]] std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    // Whether the device has the store's review service (false until set: the desktop).
    static void SetServiceAvailable(bool available);
    [[nodiscard]] static bool IsServiceAvailable();
    // How many review flows were launched successfully this run.
    [[nodiscard]] static int LaunchedFlows();
    // Back to a device without the service and no flows (a new run, or a test).
    static void Reset();

private:
    int lastFlowId = 0;
};

}  // namespace sdk
