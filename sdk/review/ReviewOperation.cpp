// Completion of a review service step.
#include "sdk/review/ReviewOperation.h"

namespace sdk {

const char* ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    }
    return "ErrorRequestingFlow";
}

void ReviewOperation::OnCompleted(std::function<void(const ReviewOperation&)> callback) {
    if (!callback) return;
    if (done) {
        callback(*this);
        return;
    }
    waiting.push_back(std::move(callback));
}

void ReviewOperation::Complete(ReviewErrorCode code, ReviewInfo info) {
    if (done) return;
    done = true;
    error = code;
    result = info;
    // Taken first: a callback may wait on this operation again, and then runs at once.
    std::vector<std::function<void(const ReviewOperation&)>> callbacks = std::move(waiting);
    waiting.clear();
    for (auto& callback : callbacks) callback(*this);
}

}  // namespace sdk
