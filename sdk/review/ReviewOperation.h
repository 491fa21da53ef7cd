// One asynchronous step of the in-app review service (requesting a flow, launching it): done or not, its
// error code, and for a request the review information that launches the flow.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace sdk {

// The store service's codes, named as the service names them.
enum class ReviewErrorCode { NoError = 0, PlayStoreNotFound = 1, ErrorRequestingFlow = 2, ErrorLaunchingFlow = 3 };

// "NoError", "PlayStoreNotFound", "ErrorRequestingFlow", "ErrorLaunchingFlow".
const char* ToString(ReviewErrorCode code);

// What a successful request hands to the launch; opaque to the game.
struct ReviewInfo {
    int flowId = 0;
};

class ReviewOperation {
public:
    [[nodiscard]] bool IsDone() const { return done; }
    // Done without an error.
    [[nodiscard]] bool IsSuccessful() const { return done && error == ReviewErrorCode::NoError; }
    [[nodiscard]] ReviewErrorCode GetError() const { return error; }
    // The request's review information (empty for a launch, or before it is done).
    [[nodiscard]] const ReviewInfo& GetResult() const { return result; }

    // `callback` runs on the main thread when the operation completes, or at once when it already has.
    void OnCompleted(std::function<void(const ReviewOperation&)> callback);

    // The service's side: marks it done and runs the waiting callbacks (main thread).
    void Complete(ReviewErrorCode code, ReviewInfo info = {});

private:
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo result;
    std::vector<std::function<void(const ReviewOperation&)>> waiting;
};

}  // namespace sdk
