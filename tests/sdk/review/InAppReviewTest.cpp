// The in-app review stand-in: each step completes in a later frame on the main thread (at once without a running
// engine), a device without the store's service fails the request, and a launch needs the request's answer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/review/InAppReview.h"

namespace sdk {
namespace {

class InAppReviewTest : public ::testing::Test {
protected:
    void SetUp() override { InAppReview::Reset(); }
    void TearDown() override { InAppReview::Reset(); }
};

TEST_F(InAppReviewTest, WithoutTheServiceTheRequestFailsInTheNextFrame) {
    engine::Engine running;
    InAppReview review;
    const std::shared_ptr<ReviewOperation> request = review.RequestReviewFlow();
    std::vector<ReviewErrorCode> answers;
    request->OnCompleted([&](const ReviewOperation& done) { answers.push_back(done.GetError()); });
    EXPECT_FALSE(request->IsDone()) << "never inside the call";
    running.RunFrames(1);
    EXPECT_EQ(answers, std::vector<ReviewErrorCode>{ReviewErrorCode::PlayStoreNotFound});
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsSuccessful());
    // Waiting on a finished step answers at once.
    request->OnCompleted([&](const ReviewOperation& done) { answers.push_back(done.GetError()); });
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_STREQ(ToString(ReviewErrorCode::PlayStoreNotFound), "PlayStoreNotFound");
}

TEST_F(InAppReviewTest, WithTheServiceARequestLaunchesOneFlow) {
    InAppReview::SetServiceAvailable(true);
    engine::Engine running;
    InAppReview review;
    const std::shared_ptr<ReviewOperation> request = review.RequestReviewFlow();
    running.RunFrames(1);
    ASSERT_TRUE(request->IsSuccessful());
    const std::shared_ptr<ReviewOperation> launch = review.LaunchReviewFlow(request->GetResult());
    running.RunFrames(1);
    EXPECT_TRUE(launch->IsSuccessful());
    EXPECT_EQ(InAppReview::LaunchedFlows(), 1);
    // The answer serves one launch only, and an answer never handed out serves none.
    const std::shared_ptr<ReviewOperation> again = review.LaunchReviewFlow(request->GetResult());
    const std::shared_ptr<ReviewOperation> made_up = review.LaunchReviewFlow(ReviewInfo{});
    running.RunFrames(1);
    EXPECT_EQ(again->GetError(), ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_EQ(made_up->GetError(), ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_EQ(InAppReview::LaunchedFlows(), 1);
}

TEST_F(InAppReviewTest, WithoutARunningEngineStepsCompleteAtOnce) {
    InAppReview review;
    const std::shared_ptr<ReviewOperation> request = review.RequestReviewFlow();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), ReviewErrorCode::PlayStoreNotFound);
}

}  // namespace
}  // namespace sdk
