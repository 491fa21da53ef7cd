// The analytics sender: turns each game event into a named event with typed parameters plus the three common
// ones, and hands it to the analytics SDK. Holds only constants, so any number may exist on any thread.
#pragma once

#include <string>
#include <vector>

#include "game/analytics/ImpressionData.h"
#include "sdk/analytics/AnalyticsParameter.h"

namespace game {

// Each event method pairs fixed names with its arguments and passes the list to SendLog, the one
// route to the analytics SDK. The level methods may send a second, per-level event, depending on
// LogLevelDetail. Names are instance members, so every logger builds its own set of strings, and
// because they are const a logger can be copied but not assigned. The strings are what the
// analytics side receives: changing one starts a new event or parameter there instead of renaming
// the old.
class FirebaseLogger {
public:
    using ParameterList = std::vector<sdk::AnalyticsParameter>;

    // Parameter names.
    const std::string TIME_STAMP = "timeStamp";
    // Added to each event by SendLog, together with TIME_STAMP and NETWORK, so event methods
    // should not add these three themselves.
    const std::string DEVICE_ID = "deviceUniqueIdentifier";
    // The device's reachability as text, not an ad network; it may lag by up to a second.
    const std::string NETWORK = "network";
    // Mode, level and car ids are sent as decimal text.
    const std::string MODE_ID = "mode_id";
    const std::string LEVEL_ID = "level_id";
    const std::string CAR_ID = "car_id";
    const std::string STAR = "star";
    // Filled with the caller's typeAds string as it stands.
    const std::string TYPE_AD = "TypeAds";
    // The numeric code as text, used by the SDK start and the ad failure events alike.
    const std::string ERROR_CODE = "Error";
    const std::string PLACEMENT = "Placement";
    // The same string as INAPP_NAME. They belong to different events, so they never meet in one
    // parameter list.
    const std::string BUTTON_NAME = "name";
    const std::string INAPP_SKU = "sku";
    const std::string INAPP_NAME = "name";
    // Differs from the plain "name" above, so item purchases and button clicks have to be read
    // under different keys.
    const std::string ITEM_NAME = "name_item";
    const std::string BUY_TYPE = "type_buy";
    const std::string AD_INGAME_ID = "ad_ingame_id";
    const std::string AD_INGAME_NAME = "ad_ingame_name";
    // Shared by LevelFail and LevelRevive.
    const std::string FAIL_REASON = "fail_type";
    // A parameter value, not a name: OnImpressAds sends it as "ad_platform" for each impression,
    // whichever network served the ad.
    const std::string AD_PLATFORM = "ironSource";
    // Also a value; both revenue events state it. Amounts are not converted, so they must already
    // be in this currency.
    const std::string CURRENCY = "USD";

    // Event names.
    const std::string LEVEL_START = "LevelStart";
    const std::string LEVEL_RESTART = "LevelRestart";
    const std::string LEVEL_FAIL = "LevelFail";
    // The text differs from the constant's name: the event arrives as "LevelSuccess".
    const std::string LEVEL_COMPLETE = "LevelSuccess";
    const std::string LEVEL_REVIVE = "LevelRevive";
    const std::string INAPP_PURCHASE = "InappPurchase";
    const std::string CLICK_BUTTON = "ClickButton";
    // Only the tail of an event name; DayRetention puts "D" and the day in front of it.
    const std::string RETENTION = "Retention";
    const std::string BUY_ITEM = "BuyItem_Character";
    // The init events and their methods spell the network differently; the strings here are the
    // ones that get sent.
    const std::string IR_INIT_SUCCESS = "Init_irons_success";
    const std::string IR_INIT_FAIL = "Init_irons_failed";
    const std::string AD_BANNER_CALL = "Banner_call";
    const std::string AD_BANNER_READY = "Banner_ready";
    const std::string AD_BANNER_CALL_FAIL = "Banner_call_fail";
    // Open-ad names keep the "Openad_" prefix, while interstitial and reward names begin with
    // "Ad_".
    const std::string AD_OPEN_CALL = "Openad_call";
    const std::string AD_OPEN_READY = "Openad_ready";
    const std::string AD_OPEN_CALL_FAIL = "Openad_call_fail";
    const std::string AD_OPEN_SHOW = "Openad_show";
    const std::string AD_OPEN_SHOW_FAIL = "Openad_show_fail";
    const std::string AD_OPEN_SHOW_SUCCESS = "Openad_show_success";
    const std::string AD_OPEN_NOT_READY = "Openad_not_ready";
    const std::string AD_INTER_CALL = "Ad_inters_call";
    // The ready events of interstitials and rewards end in "_call_available", unlike "_ready" for
    // banners and open ads.
    const std::string AD_INTER_READY = "Ad_inters_call_available";
    const std::string AD_INTER_CALL_FAIL = "Ad_inters_call_failed";
    const std::string AD_INTER_SHOW = "Ad_inters_show_Active";
    const std::string AD_INTER_SHOW_SUCCESS = "Ad_inters_show_Success";
    const std::string AD_INTER_SHOW_FAIL = "Ad_inters_show_Failed";
    // Sent when a show was asked for with no ad ready; a show that went wrong uses the "_Failed"
    // name.
    const std::string AD_INTER_SHOW_NOT_READY = "Ad_inters_show_unavailable";
    const std::string AD_REWARD_CALL = "Ad_reward_call";
    const std::string AD_REWARD_READY = "Ad_reward_call_available";
    const std::string AD_REWARD_CALL_FAIL = "Ad_reward_call_failed";
    const std::string AD_REWARD_SHOW = "Ad_reward_show_Active";
    const std::string AD_REWARD_SHOW_SUCCESS = "Ad_reward_show_Success";
    const std::string AD_REWARD_SHOW_FAIL = "Ad_reward_show_Failed";
    const std::string AD_REWARD_SHOW_NOT_READY = "Ad_reward_show_unavailable";
    // Sent once per impression that has a revenue value, whereas the next name carries a sum.
    const std::string AD_PAID = "paid_ad_impression";
    const std::string AD_ROAS_DAILY = "Daily_Ads_Revenue";
    // The in-game ad events have no mode parameter, only the ad's id, its name and the level.
    const std::string AD_INGAME_ACTIVE = "Ad_ingame_active";
    const std::string AD_INGAME_ACTIVE_FAIL = "Ad_ingame_active_fail";
    const std::string AD_INGAME_DEACTIVE = "Ad_ingame_deactive";
    const std::string AD_INGAME_VIEWED = "Ad_ingame_viewed";

    // The remote value "LogLevelDetail" when GameController exists, else 0: levels up to it get detail events.
    [[nodiscard]] int LogLevelDetail() const;

    // The common send step: copies `param`, appends device id, time stamp and reachability, and logs the event.
    // A failure is logged and the event dropped; the caller goes on.
    void SendLog(const std::string& logName, const ParameterList& param = {}) const;

    // The level methods take mode, level, car in that order, all as int, so the compiler will not
    // notice a swap.
    void LevelStart(int mode_id, int level_id, int car_id) const;
    void LevelSuccess(int mode_id, int level_id, int car_id, int star) const;
    void LevelFail(int mode_id, int level_id, int car_id, const std::string& failType) const;
    void LevelRestart(int mode_id, int level_id, int car_id) const;
    void LevelRevive(int mode_id, int level_id, int car_id, const std::string& failType) const;
    void BuyItem(const std::string& name, const std::string& type, int level_id) const;

    // Methods without arguments still send the common parameters.
    void InitIrsSuccess() const;
    void InitIrsFail(int errorCode) const;

    void BannerCall(const std::string& typeAds) const;
    void BannerReady(const std::string& typeAds) const;
    void BannerCallFail(const std::string& typeAds, int errorCode) const;

    // Open ads run from call to ready or fail, then from show to success or fail; nothing here
    // enforces that order, so callers must report each step themselves.
    void OpenadsCall() const;
    void OpenadsReady() const;
    void OpenadsFail(int errorCode) const;
    void OpenadsShow() const;
    void OpenadsShowFail(int errorCode) const;
    void OpenadsShowSuccess() const;
    void OpenadsNotReady() const;

    void InterCall(const std::string& typeAds) const;
    void InterReady(const std::string& typeAds) const;
    void InterCallFail(const std::string& typeAds, int errorCode) const;
    // Show events take level before mode, the opposite of the level methods above.
    void InterShow(const std::string& typeAds, const std::string& place, int level, int mode) const;
    void InterShowSuccess(const std::string& typeAds, const std::string& place, int level, int mode) const;
    void InterShowFail(const std::string& typeAds, const std::string& place, int level, int mode, int errorCode) const;
    void InterShowNotReady(const std::string& typeAds, const std::string& place, int level, int mode) const;

    void RewardCall(const std::string& typeAds) const;
    void RewardReady(const std::string& typeAds) const;
    void RewardCallFail(const std::string& typeAds, int errorCode) const;
    void RewardShow(const std::string& typeAds, const std::string& place, int level, int mode) const;
    void RewardShowSuccess(const std::string& typeAds, const std::string& place, int level, int mode) const;
    void RewardShowFail(const std::string& typeAds, const std::string& place, int level, int mode, int errorCode) const;
    // Takes the same argument order as the other show methods although it lists mode first in the
    // event.
    void RewardShowNotReady(const std::string& typeAds, const std::string& place, int level, int mode) const;

    void AdIngameActive(int adId, const std::string& adName, int level) const;
    void AdIngameActiveFail(int adId, const std::string& adName, int level) const;
    void AdIngameDeactive(int adId, const std::string& adName, int level) const;
    void AdIngameViewed(int adId, const std::string& adName, int level) const;

    // One event name per day number, so the range of days passed here decides how many distinct
    // events exist.
    void DayRetention(int day, int level_id) const;
    void InappPurchase(const std::string& sku, const std::string& name) const;
    void ClickButton(const std::string& name, int level_id) const;
    // For events without a method of their own; the caller answers for a name the SDK accepts.
    void RegularEvent(const std::string& name) const;

    // "paid_ad_impression" for an impression with a revenue value.
    void OnImpressAds(const ImpressionData& impression) const;
    // "Daily_Ads_Revenue" carrying the accumulated revenue.
    void TroasRevenue(double revenue) const;
};

}  // namespace game
