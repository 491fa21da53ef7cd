// The rating popup and its review request.
#include "game/ui/pupRate.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdsController.h"
#include "game/audio/AudioController.h"
#include "game/core/GameController.h"
#include "game/core/Utility.h"
#include "game/ui/Links.h"
#include "sdk/review/InAppReview.h"

namespace game {

namespace {

// Offers a rating and returns to the results popup whichever button is tapped. The rate button
// starts a request in two asynchronous steps, first asking the review service for a flow and then
// launching it, while the popup hides without waiting. The outcome arrives through a callback that
// holds no reference to the popup, and a failure at either step opens the store page instead.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

pupRate::pupRate() {
    RegisterInvokable("OnClickRate", [this] { OnClickRate(); });
    RegisterInvokable("OnClickIgnore", [this] { OnClickIgnore(); });
}

void pupRate::DescribeFields(engine::FieldList<pupRate>& fields) { fields.Field("Complete", &pupRate::Complete); }

void pupRate::Start() {
    GameController* bootstrap = GameController::Instance();
    if (!bootstrap || !bootstrap->_player) return;
    // Follows the flag, so that the saved profile already carries it.
    bootstrap->_player->showRate = true;
    (void)Utility::SaveGameData(*bootstrap->_player);
}

void pupRate::OnClickRate() {
    if (AdsController* ads = AdsController::Instance()) ads->HideApp();
    if (AudioController* audio = AudioController::Instance()) audio->Click();
    RequestReview([](bool shown) {
        if (!shown) (void)Links::OpenStorePage();
    });
    BackToComplete();
}

void pupRate::OnClickIgnore() {
    if (AudioController* audio = AudioController::Instance()) audio->Click();
    BackToComplete();
}

// An unset Complete is passed over, and the popup hides all the same.
void pupRate::BackToComplete() {
    if (engine::GameObject* complete = Complete.Get()) complete->SetActive(true);
    Hide();
}

void pupRate::RequestReview(std::function<void(bool)> onDone) {
    // The service object lives as long as the request's callbacks hold it.
    auto service = std::make_shared<sdk::InAppReview>();
    const std::shared_ptr<sdk::ReviewOperation> request = service->RequestReviewFlow();
    request->OnCompleted([service, onDone = std::move(onDone)](const sdk::ReviewOperation& requested) {
        if (requested.GetError() != sdk::ReviewErrorCode::NoError) {
            engine::Log::Warning(std::string("Handle error when loading review prompt (") +
                                 sdk::ToString(requested.GetError()) + ")");
            // An empty onDone is allowed. The return below keeps a failed request from reaching
            // the launch, so onDone is not called a second time from there.
            if (onDone) onDone(false);
            return;
        }
        // Copied out as a value, because the later launch callback cannot rely on the `requested`
        // reference still being valid.
        const sdk::ReviewErrorCode requestError = requested.GetError();
        const std::shared_ptr<sdk::ReviewOperation> launch = service->LaunchReviewFlow(requested.GetResult());
        // Takes its own copies of service and onDone, so both remain usable after the outer
        // callback has ended.
        launch->OnCompleted([service, onDone, requestError](const sdk::ReviewOperation& launched) {
            if (onDone) onDone(launched.IsSuccessful());
            engine::Log::Info(std::string("LaunchReviewFlow: ") + TrueFalse(launched.IsSuccessful()) + " " +
                              TrueFalse(launched.IsDone()) + " " + sdk::ToString(requestError));
        });
    });
}

}  // namespace game
