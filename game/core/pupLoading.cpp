// The loading popup's timing and label animation.
#include "game/core/pupLoading.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Link.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/AdsLink.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "sdk/localization/Localization.h"

namespace game {

// The progress fields loaded, currentTime, tempTime and numerChangeText are left out, so a scene
// file cannot set them.
void pupLoading::DescribeFields(engine::FieldList<pupLoading>& fields) {
    fields.Field("timeLoad", &pupLoading::timeLoad)
        .Field("timerLoad", &pupLoading::timerLoad)
        .Field("txt", &pupLoading::txt)
        .Field("timeChangeTxtLoading", &pupLoading::timeChangeTxtLoading)
        .Field("txtLoading", &pupLoading::txtLoading)
        .Field("targetLoad", &pupLoading::targetLoad);
}

void pupLoading::OnShown() {
    // The word the dots animate, in the player's language.
    txt = sdk::Localization::Instance().Text("loading.text");
    // Shows the bare word at once instead of waiting for the next step. The dot cycle is not
    // reset, so a popup shown again goes on from the step it had reached.
    ChangeTxtLoading(txt);
    if (AdsLink* ads = engine::Link<AdsLink>::Get()) ads->ShowAdmodBanner();
}

void pupLoading::OnHidden() {
    if (AdsLink* ads = engine::Link<AdsLink>::Get()) ads->HideAdmodBanner();
}

void pupLoading::Update() {
    const float frame = engine::Time::DeltaTime();
    if (timerLoad) {
        engine::SceneManager& scenes = engine::SceneManager::Get();
        const engine::Scene* active = scenes.GetActiveScene();
        // The active scene stays the splash while the next one loads, so loaded is what keeps the
        // request from being repeated every frame.
        if (currentTime >= timeLoad && active && active->GetName() == LocalConfig::sceneName[0] && !loaded) {
            loaded = true;
            scenes.LoadSceneAsync(LocalConfig::sceneName[1]);
        } else {
            // Also runs in other scenes and after the load request. The ad is polled here each
            // frame until it is ready; clearing firstLogin then keeps it from showing again.
            currentTime += frame;
            GameController* bootstrap = GameController::Instance();
            AdsLink* ads = engine::Link<AdsLink>::Get();
            if (bootstrap && bootstrap->firstLogin && ads && ads->OpenAdsReady()) {
                ads->ShowStartGameAds();
                bootstrap->firstLogin = false;
            }
        }
    }

    tempTime += frame;
    if (tempTime >= timeChangeTxtLoading) {
        // With the default 0.5 seconds a step, the label goes ".", "..", "..." and the bare word,
        // about 2 seconds a round. Each step builds on txt, not on the label, so dots do not pile
        // up.
        const int32_t step = numerChangeText++;
        switch (step) {
            case 0:
                ChangeTxtLoading(txt + ".");
                break;
            case 1:
                ChangeTxtLoading(txt + "..");
                break;
            case 2:
                ChangeTxtLoading(txt + "...");
                break;
            default:
                ChangeTxtLoading(txt);
                numerChangeText = 0;
                break;
        }
        tempTime = 0.0f;
    }
}

void pupLoading::ChangeTxtLoading(const std::string& value) {
    if (engine::Text* label = txtLoading.Get()) label->text = value;
}

}  // namespace game
