// The in-app review stand-in: completions go through the engine's main-thread queue.
#include "sdk/review/InAppReview.h"

#include <utility>

#include "engine/core/Engine.h"

namespace sdk {

namespace {

// Plays the store's review service in two steps. RequestReviewFlow draws a flow id from state
// shared by the whole process and remembers it in the object; LaunchReviewFlow accepts just that
// id. Both answer through CompleteLater, which posts the completion to the engine's main-thread
// queue, or completes at once when no engine runs.
struct ReviewState {
    bool available = false;
    int launched = 0;
    int nextFlowId = 1;
};

ReviewState& State() {
    static ReviewState state;
    return state;
}

// The operation completes in a later frame, as a real service answers after a round trip.
std::shared_ptr<ReviewOperation> CompleteLater(ReviewErrorCode code, ReviewInfo info = {}) {
    auto operation = std::make_shared<ReviewOperation>();
    engine::Engine* current = engine::Engine::Current();
    if (!current) {
        operation->Complete(code, info);
        return operation;
    }
    // The job shares ownership, so the operation is still completed if the caller drops it.
    current->GetMainThreadQueue().Post([operation, code, info] { operation->Complete(code, info); });
    return operation;
}

}  // namespace

std::shared_ptr<ReviewOperation> InAppReview::RequestReviewFlow() {
    if (!State().available) return CompleteLater(ReviewErrorCode::PlayStoreNotFound);
    lastFlowId = State().nextFlowId++;
    return CompleteLater(ReviewErrorCode::NoError, ReviewInfo{lastFlowId});
}

std::shared_ptr<ReviewOperation> InAppReview::LaunchReviewFlow(const ReviewInfo& info) {
    // Only the latest id counts: after requests 1 and 2, launching 1 fails. Zero means no flow,
    // which is why ids start at 1.
    if (!State().available || info.flowId == 0 || info.flowId != lastFlowId) {
        return CompleteLater(ReviewErrorCode::ErrorLaunchingFlow);
    }
    // Spends the id, so another launch needs a new request.
    lastFlowId = 0;
    ++State().launched;
    return CompleteLater(ReviewErrorCode::NoError);
}

void InAppReview::SetServiceAvailable(bool available) { State().available = available; }

bool InAppReview::IsServiceAvailable() { return State().available; }

int InAppReview::LaunchedFlows() { return State().launched; }

void InAppReview::Reset() { State() = ReviewState{}; }

}  // namespace sdk
