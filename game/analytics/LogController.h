// The analytics front every screen creates: one operation per event kind, an optional debug line, then the
// call forwarded to its FirebaseLogger (and, for purchases and impressions, an attribution event too).
// Holds only constants, so any number may exist; usable from the main thread and from worker completions.
#pragma once

#include <string>

#include "game/analytics/FirebaseLogger.h"
#include "game/analytics/ImpressionData.h"

namespace game {

class LogController {
public:
    FirebaseLogger firebaseLog;
    // Key of the stored ad-revenue accumulator.
    std::string troasName = "RE19_TroasCache";
    std::string prefix = "===[Firebase Log] Send event: ";
    bool logDebug = false;

    void LevelStart(int mode_id, int level_id, int car_id);
    void LevelSuccess(int mode_id, int level_id, int car_id, int star);
    void LevelFail(int mode_id, int level_id, int car_id, const std::string& failType);
    void LevelRestart(int mode_id, int level_id, int car_id);
    void LevelRevive(int mode_id, int level_id, int car_id, const std::string& failType);
    void BuyItem(const std::string& name, const std::string& type, int level_id);

    void InitIrsSuccess();
    void InitIrsFail(int errorCode);

    void BannerCall(const std::string& typeAds);
    void BannerReady(const std::string& typeAds);
    void BannerCallFail(const std::string& typeAds, int errorCode);

    void OpenadsCall();
    void OpenadsReady();
    void OpenadsFail(int errorCode);
    void OpenadsShow();
    void OpenadsShowFail(int errorCode);
    void OpenadsShowSuccess();
    void OpenadsNotReady();

    void InterCall(const std::string& typeAds);
    void InterReady(const std::string& typeAds);
    void InterCallFail(const std::string& typeAds, int errorCode);
    void InterShow(const std::string& typeAds, const std::string& place, int level, int mode);
    void InterShowSuccess(const std::string& typeAds, const std::string& place, int level, int mode);
    void InterShowFail(const std::string& typeAds, const std::string& place, int level, int mode, int errorCode);
    void InterShowNotReady(const std::string& typeAds, const std::string& place, int level, int mode);

    void RewardCall(const std::string& typeAds);
    void RewardReady(const std::string& typeAds);
    void RewardCallFail(const std::string& typeAds, int errorCode);
    void RewardShow(const std::string& typeAds, const std::string& place, int level, int mode);
    void RewardShowSuccess(const std::string& typeAds, const std::string& place, int level, int mode);
    void RewardShowFail(const std::string& typeAds, const std::string& place, int level, int mode, int errorCode);
    void RewardShowNotReady(const std::string& typeAds, const std::string& place, int level, int mode);

    void AdIngameActive(int adId, const std::string& adName, int level);
    void AdIngameActiveFail(int adId, const std::string& adName, int level);
    void AdIngameDeactive(int adId, const std::string& adName, int level);
    void AdIngameViewed(int adId, const std::string& adName, int level);

    void DayRetention(int day, int level_id);
    // Also the attribution event "af_purchase".
    void InappPurchase(const std::string& sku, const std::string& name);
    void ClickButton(const std::string& name, int level_id);
    // An event named `name` with only the common parameters.
    void RegularEvent(const std::string& name);

    // A paid impression: "paid_ad_impression", the attribution event "ad_impression", and the revenue added to
    // the stored accumulator, which sends "Daily_Ads_Revenue" each time it reaches one cent. Main thread only
    // (the accumulator is read, changed and written within the call). Ignored without a revenue value.
    void OnImpressAds(const ImpressionData& impression);
};

}  // namespace game
