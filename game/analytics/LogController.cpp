// The analytics front: debug lines, forwarding to the sender, attribution events and the revenue accumulator.
#include "game/analytics/LogController.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "sdk/analytics/AppsFlyer.h"
#include "sdk/core/DecimalText.h"

namespace game {

namespace {

// Debug lines of the front carry the sender's own prefix instead of a bracketed tag.
void DebugLine(bool enabled, const std::string& line) {
    // The flag is tested here, after the caller has already built the text, so a call's string
    // arguments are evaluated even when debug lines are off. Keep those expressions free of side
    // effects.
    if (enabled) engine::Log::Write(engine::LogLevel::Debug, line);
}

// Returns the line with its parenthesis still open, so a caller can append more parameters before
// closing it. With mode 1, level 5 and car 2, LevelFail gets "LevelFail, Parameter (mode_id:
// 1,level_id: 5, car_id: 2" after the prefix, then adds ",fail_type: " with its text and ")".
std::string LevelLine(const std::string& prefix, const char* event, int mode, int level, int car) {
    return prefix + event + ", Parameter (mode_id: " + std::to_string(mode) + ",level_id: " + std::to_string(level) +
           ", car_id: " + std::to_string(car);
}

}  // namespace

// The level operations share one shape: the debug line first, then the event. logDebug governs
// only the text, so the event is forwarded whether or not the line is written. The three ids are
// plain ints in the order mode, level, car, and the compiler will not notice a swap.
void LogController::LevelStart(int mode_id, int level_id, int car_id) {
    DebugLine(logDebug, LevelLine(prefix, "LevelStart", mode_id, level_id, car_id) + ")");
    firebaseLog.LevelStart(mode_id, level_id, car_id);
}

// The star count goes to the sender alone; the debug line holds just the three ids.
void LogController::LevelSuccess(int mode_id, int level_id, int car_id, int star) {
    DebugLine(logDebug, LevelLine(prefix, "LevelSuccess", mode_id, level_id, car_id) + ")");
    firebaseLog.LevelSuccess(mode_id, level_id, car_id, star);
}

// The fail type is appended before the closing parenthesis, which is why LevelLine leaves it open.
void LogController::LevelFail(int mode_id, int level_id, int car_id, const std::string& failType) {
    DebugLine(logDebug, LevelLine(prefix, "LevelFail", mode_id, level_id, car_id) + ",fail_type: " + failType + ")");
    firebaseLog.LevelFail(mode_id, level_id, car_id, failType);
}

void LogController::LevelRestart(int mode_id, int level_id, int car_id) {
    DebugLine(logDebug, LevelLine(prefix, "LevelRestart", mode_id, level_id, car_id) + ")");
    firebaseLog.LevelRestart(mode_id, level_id, car_id);
}

// failType travels with the event, while the debug line holds the three ids.
void LogController::LevelRevive(int mode_id, int level_id, int car_id, const std::string& failType) {
    DebugLine(logDebug, LevelLine(prefix, "LevelRevive", mode_id, level_id, car_id) + ")");
    firebaseLog.LevelRevive(mode_id, level_id, car_id, failType);
}

// Builds its own text instead of using LevelLine, because a purchase has a name and a type but no
// mode or car.
void LogController::BuyItem(const std::string& name, const std::string& type, int level_id) {
    DebugLine(logDebug, prefix + "BuyItem, Parameter (name: " + name + ",type: " + type +
                            ", level_id: " + std::to_string(level_id) + ")");
    firebaseLog.BuyItem(name, type, level_id);
}

// From here down to DayRetention the operations forward their arguments unchanged and write no
// debug line, so logDebug has no effect on them.
void LogController::InitIrsSuccess() { firebaseLog.InitIrsSuccess(); }
void LogController::InitIrsFail(int errorCode) { firebaseLog.InitIrsFail(errorCode); }

void LogController::BannerCall(const std::string& typeAds) { firebaseLog.BannerCall(typeAds); }
void LogController::BannerReady(const std::string& typeAds) { firebaseLog.BannerReady(typeAds); }
void LogController::BannerCallFail(const std::string& typeAds, int errorCode) {
    firebaseLog.BannerCallFail(typeAds, errorCode);
}

// These operations take no ad type or place, unlike the banner, inter and reward groups; a failure
// is told apart by its error code alone.
void LogController::OpenadsCall() { firebaseLog.OpenadsCall(); }
void LogController::OpenadsReady() { firebaseLog.OpenadsReady(); }
void LogController::OpenadsFail(int errorCode) { firebaseLog.OpenadsFail(errorCode); }
void LogController::OpenadsShow() { firebaseLog.OpenadsShow(); }
void LogController::OpenadsShowFail(int errorCode) { firebaseLog.OpenadsShowFail(errorCode); }
void LogController::OpenadsShowSuccess() { firebaseLog.OpenadsShowSuccess(); }
void LogController::OpenadsNotReady() { firebaseLog.OpenadsNotReady(); }

void LogController::InterCall(const std::string& typeAds) { firebaseLog.InterCall(typeAds); }
void LogController::InterReady(const std::string& typeAds) { firebaseLog.InterReady(typeAds); }
void LogController::InterCallFail(const std::string& typeAds, int errorCode) {
    firebaseLog.InterCallFail(typeAds, errorCode);
}
// The show operations take level before mode, the reverse of LevelStart and its siblings, which
// take mode first. Both are ints, so a call copied from one group to the other compiles with the
// values exchanged.
void LogController::InterShow(const std::string& typeAds, const std::string& place, int level, int mode) {
    firebaseLog.InterShow(typeAds, place, level, mode);
}
void LogController::InterShowSuccess(const std::string& typeAds, const std::string& place, int level, int mode) {
    firebaseLog.InterShowSuccess(typeAds, place, level, mode);
}
void LogController::InterShowFail(const std::string& typeAds, const std::string& place, int level, int mode,
                                  int errorCode) {
    firebaseLog.InterShowFail(typeAds, place, level, mode, errorCode);
}
void LogController::InterShowNotReady(const std::string& typeAds, const std::string& place, int level, int mode) {
    firebaseLog.InterShowNotReady(typeAds, place, level, mode);
}

void LogController::RewardCall(const std::string& typeAds) { firebaseLog.RewardCall(typeAds); }
void LogController::RewardReady(const std::string& typeAds) { firebaseLog.RewardReady(typeAds); }
void LogController::RewardCallFail(const std::string& typeAds, int errorCode) {
    firebaseLog.RewardCallFail(typeAds, errorCode);
}
// Same argument order as InterShow: level, then mode. The request operations above need only the
// ad type, since place and level are supplied when the ad is shown.
void LogController::RewardShow(const std::string& typeAds, const std::string& place, int level, int mode) {
    firebaseLog.RewardShow(typeAds, place, level, mode);
}
void LogController::RewardShowSuccess(const std::string& typeAds, const std::string& place, int level, int mode) {
    firebaseLog.RewardShowSuccess(typeAds, place, level, mode);
}
void LogController::RewardShowFail(const std::string& typeAds, const std::string& place, int level, int mode,
                                   int errorCode) {
    firebaseLog.RewardShowFail(typeAds, place, level, mode, errorCode);
}
void LogController::RewardShowNotReady(const std::string& typeAds, const std::string& place, int level, int mode) {
    firebaseLog.RewardShowNotReady(typeAds, place, level, mode);
}

// The four in-game ad operations share one signature, so it is the method chosen, not an argument,
// that tells the sender which state the ad entered.
void LogController::AdIngameActive(int adId, const std::string& adName, int level) {
    firebaseLog.AdIngameActive(adId, adName, level);
}
void LogController::AdIngameActiveFail(int adId, const std::string& adName, int level) {
    firebaseLog.AdIngameActiveFail(adId, adName, level);
}
void LogController::AdIngameDeactive(int adId, const std::string& adName, int level) {
    firebaseLog.AdIngameDeactive(adId, adName, level);
}
void LogController::AdIngameViewed(int adId, const std::string& adName, int level) {
    firebaseLog.AdIngameViewed(adId, adName, level);
}

void LogController::DayRetention(int day, int level_id) { firebaseLog.DayRetention(day, level_id); }

// The analytics event goes out before the attribution event, and no result of the first is
// examined before the second is sent.
void LogController::InappPurchase(const std::string& sku, const std::string& name) {
    DebugLine(logDebug, prefix + "InappPurchase, Parameter (sku: " + sku + ",name: " + name + ")");
    firebaseLog.InappPurchase(sku, name);
    sdk::AppsFlyer::SendEvent("af_purchase", {{"af_price", name}, {"af_revenue", name}, {"af_content_id", sku}});
}

void LogController::ClickButton(const std::string& name, int level_id) {
    DebugLine(logDebug, prefix + "ClickButton, Parameter (name: " + name + ",level_id: " + std::to_string(level_id) + ")");
    firebaseLog.ClickButton(name, level_id);
}

// The name itself becomes the event, and the debug line shows an empty parameter list.
// Tracking::RegularEvent calls this on a temporary controller whose logDebug is the default false,
// so that path writes no debug line from here.
void LogController::RegularEvent(const std::string& name) {
    DebugLine(logDebug, prefix + name + ", Parameter ()");
    firebaseLog.RegularEvent(name);
}

void LogController::OnImpressAds(const ImpressionData& impression) {
    // Leaving here skips both events and leaves the stored sum untouched. Only an absent revenue
    // does this: a revenue that is present but zero still sends both events and adds nothing to
    // the sum.
    if (!impression.revenue) return;
    // Kept as a double so that the attribution "value" is formatted from the full figure; it is
    // narrowed to float only for the accumulator.
    const double revenue = *impression.revenue;
    firebaseLog.OnImpressAds(impression);
    // The attribution side names the ad unit "ad_unit_name" and the instance "ad_format", the reverse of the
    // analytics event; both back ends expect them so.
    sdk::AppsFlyer::SendEvent("ad_impression", {{"ad_platform", firebaseLog.AD_PLATFORM},
                                                {"ad_source", impression.adNetwork},
                                                {"ad_unit_name", impression.adUnit},
                                                {"ad_format", impression.instanceName},
                                                {"currency", firebaseLog.CURRENCY},
                                                {"value", sdk::ShortestDecimal(revenue)}});
    // The accumulator is single precision, as stored: a sum of exactly 0.01 is 0.00999999977648 and waits for
    // the next impression.
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    // A key that was never stored reads as zero, so the first paid impression starts a new sum.
    float sum = store.GetFloat(troasName, 0.0f);
    sum += static_cast<float>(revenue);
    if (static_cast<double>(sum) >= 0.01) {
        // The whole sum is sent, not a fixed cent. Three impressions of 0.004 give about 0.004,
        // 0.008 and 0.012, and only the third sends, with about 0.012. A single impression of 0.05
        // sends one event of 0.05, not five.
        firebaseLog.TroasRevenue(sum);
        // Nothing is carried over, because the event above already reported the full amount. The
        // reset must follow the send, and the write below then stores either this zero or the
        // still growing sum.
        sum = 0.0f;
    }
    // A store that refuses the write says so itself.
    store.SetFloat(troasName, sum);
}

}  // namespace game
