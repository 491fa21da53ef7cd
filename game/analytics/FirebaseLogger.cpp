// The event vocabulary: names, parameter lists and formats of every analytics event the game sends.
#include "game/analytics/FirebaseLogger.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <utility>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/UserData.h"
#include "game/core/GameController.h"
#include "sdk/analytics/FirebaseAnalytics.h"

namespace game {

namespace {

// Integer values travel as decimal text, never as numeric parameters.
sdk::AnalyticsParameter Text(const std::string& name, int value) {
    // A level id of 7 leaves as the string "7", so a reader of the event has to parse it before
    // doing arithmetic.
    return {name, std::to_string(value)};
}

// Same name as the integer overload, so the event methods below can list ids and strings alike and
// the type of the value picks the conversion.
sdk::AnalyticsParameter Text(const std::string& name, const std::string& value) {
    return {name, value};
}

// 100-nanosecond ticks from 1970-01-01 00:00:00 UTC to now.
std::int64_t TicksSinceUnixEpoch() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // One second after the epoch gives 10,000,000. The system clock follows the device's wall
    // time, so the value can jump back or forward when that time is changed; it is not fit for
    // measuring intervals.
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The device identifier and reachability for the common parameters. Asking the engine reads a file and the
// network interfaces, too slow for every event on the main thread: the identifier is kept per user data folder
// (it is stable for a device), the reachability for a second. Any thread.
class DeviceFacts {
public:
    // Returns copies made while the lock is held, so the caller may move from them or keep them
    // without touching the cache. The lock also covers the engine queries, so a second thread
    // waits for the first one's answer instead of asking again.
    static std::pair<std::string, std::string> Current() {
        static DeviceFacts facts;
        std::lock_guard<std::mutex> lock(facts.mutex);
        const std::filesystem::path& folder = engine::UserData::Directory();
        // The stored folder starts empty, so the first call with a real folder fetches the
        // identifier. The folder is written after the identifier: if the query throws, the old key
        // remains and the next call tries again.
        if (folder != facts.identifierFolder) {
            facts.identifier = engine::Device::DeviceIdentifier();
            facts.identifierFolder = folder;
        }
        // A steady clock, unlike the one used for the event's time stamp, cannot be moved by a
        // change of the device's time, so the age computed below is real elapsed time.
        const auto now = std::chrono::steady_clock::now();
        // Empty text means reachability was not yet asked, in which case reachabilityAt holds no
        // real reading. After that, a reading taken at 10.0 s is reused at 10.9 s and replaced at
        // 11.0 s, so an event can report a network state up to a second old.
        if (facts.reachability.empty() || now - facts.reachabilityAt >= std::chrono::seconds(1)) {
            facts.reachability = engine::ToString(engine::Device::InternetReachability());
            facts.reachabilityAt = now;
        }
        return {facts.identifier, facts.reachability};
    }

private:
    // Guards the four fields below; Current takes it before reading or writing them.
    std::mutex mutex;
    // The folder for which identifier was read; it acts as the cache key.
    std::filesystem::path identifierFolder;
    std::string identifier;
    std::string reachability;
    // Moment of the last reachability query, meaningful only once reachability has text.
    std::chrono::steady_clock::time_point reachabilityAt;
};

// "Level_007_Start": the level id zero-padded to at least three digits.
std::string DetailEventName(int level_id, const char* suffix) {
    // Room for the longest 32-bit int, "-2147483648", with its terminator; snprintf would cut the
    // text short instead of writing past the end.
    char digits[16];
    // 7 becomes "007" and 1234 stays "1234"; the width is a minimum, so long ids are not cut.
    std::snprintf(digits, sizeof digits, "%03d", level_id);
    return std::string("Level_") + digits + "_" + suffix;
}

}  // namespace

// Each pointer is tested before the next is followed, so this can be called before the player or
// its remote configuration exists. The fallback of 0 turns detail events off for ids from 1 up,
// while an id of 0 or below still passes the callers' level_id <= LogLevelDetail() test.
int FirebaseLogger::LogLevelDetail() const {
    GameController* game = GameController::Instance();
    if (!game || !game->_player || !game->_player->remoteConfig) return 0;
    return game->_player->remoteConfig->LogLevelDetail;
}

void FirebaseLogger::SendLog(const std::string& logName, const ParameterList& param) const {
    // The try covers the copy, the device queries and the SDK call, so a failure in gathering the
    // common parameters is handled just like one in sending.
    try {
        ParameterList parameters = param;
        // Leaves room for the three common parameters appended below, so the vector need not grow
        // again; raise the number if another one is added.
        parameters.reserve(param.size() + 3);
        // These are this call's own copies, which is why they can be moved into the list without
        // emptying the cache.
        auto [identifier, reachability] = DeviceFacts::Current();
        parameters.push_back({DEVICE_ID, std::move(identifier)});
        // Goes in as a 64-bit number, not through Text, so it is one of the few numeric parameters
        // an event carries.
        parameters.push_back({TIME_STAMP, TicksSinceUnixEpoch()});
        parameters.push_back({NETWORK, std::move(reachability)});
        sdk::FirebaseAnalytics::LogEvent(logName, std::move(parameters));
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[FirebaseLogger] Exception while sending ") + logName + ": " + error.what());
    } catch (...) {
        // Something other than a std::exception was thrown, so there is no message to add; the
        // event name alone goes into the log.
        engine::Log::Error("[FirebaseLogger] Exception while sending " + logName);
    }
}

// Sends the general event first, then a per-level one if the id is within the remote limit. With a
// limit of 10, level 7 sends "LevelStart" and "Level_007_Start", while level 11 sends only
// "LevelStart". The per-level event carries just the common parameters, since its name already
// holds the level.
void FirebaseLogger::LevelStart(int mode_id, int level_id, int car_id) const {
    SendLog(LEVEL_START, {Text(MODE_ID, mode_id), Text(LEVEL_ID, level_id), Text(CAR_ID, car_id)});
    if (level_id <= LogLevelDetail()) SendLog(DetailEventName(level_id, "Start"));
}

// The star count travels only with the general event; the per-level one tells merely that the
// level was won.
void FirebaseLogger::LevelSuccess(int mode_id, int level_id, int car_id, int star) const {
    SendLog(LEVEL_COMPLETE, {Text(MODE_ID, mode_id), Text(LEVEL_ID, level_id), Text(CAR_ID, car_id), Text(STAR, star)});
    // "Sucess" is how the funnel's event has always been named.
    if (level_id <= LogLevelDetail()) SendLog(DetailEventName(level_id, "Sucess"));
}

// The fail reason is passed on as the caller wrote it and appears only in the general event.
void FirebaseLogger::LevelFail(int mode_id, int level_id, int car_id, const std::string& failType) const {
    SendLog(LEVEL_FAIL,
            {Text(MODE_ID, mode_id), Text(LEVEL_ID, level_id), Text(CAR_ID, car_id), Text(FAIL_REASON, failType)});
    if (level_id <= LogLevelDetail()) SendLog(DetailEventName(level_id, "Fail"));
}

// Uses the same limit as the other level events, read again on each call, so a remote value that
// arrives between start and restart takes effect at once.
void FirebaseLogger::LevelRestart(int mode_id, int level_id, int car_id) const {
    SendLog(LEVEL_RESTART, {Text(MODE_ID, mode_id), Text(LEVEL_ID, level_id), Text(CAR_ID, car_id)});
    if (level_id <= LogLevelDetail()) SendLog(DetailEventName(level_id, "Restart"));
}

// The reason goes out under the same parameter name as in LevelFail, so revives and failures can
// be compared by cause.
void FirebaseLogger::LevelRevive(int mode_id, int level_id, int car_id, const std::string& failType) const {
    SendLog(LEVEL_REVIVE,
            {Text(MODE_ID, mode_id), Text(LEVEL_ID, level_id), Text(CAR_ID, car_id), Text(FAIL_REASON, failType)});
    if (level_id <= LogLevelDetail()) SendLog(DetailEventName(level_id, "Revive"));
}

// Has no per-level companion event; the level is only a parameter here.
void FirebaseLogger::BuyItem(const std::string& name, const std::string& type, int level_id) const {
    SendLog(BUY_ITEM, {Text(ITEM_NAME, name), Text(BUY_TYPE, type), Text(LEVEL_ID, level_id)});
}

// The pair that reports how the ad SDK's start ended; only the failure carries a parameter, the
// error code as text.
void FirebaseLogger::InitIrsSuccess() const { SendLog(IR_INIT_SUCCESS); }
void FirebaseLogger::InitIrsFail(int errorCode) const { SendLog(IR_INIT_FAIL, {Text(ERROR_CODE, errorCode)}); }

// The banner events cover loading only: requested, ready, or failed with a code.
void FirebaseLogger::BannerCall(const std::string& typeAds) const { SendLog(AD_BANNER_CALL, {Text(TYPE_AD, typeAds)}); }
void FirebaseLogger::BannerReady(const std::string& typeAds) const {
    SendLog(AD_BANNER_READY, {Text(TYPE_AD, typeAds)});
}
void FirebaseLogger::BannerCallFail(const std::string& typeAds, int errorCode) const {
    SendLog(AD_BANNER_CALL_FAIL, {Text(TYPE_AD, typeAds), Text(ERROR_CODE, errorCode)});
}

// The open-ad events take no ad type or placement, so apart from error codes they carry only the
// common parameters.
void FirebaseLogger::OpenadsCall() const { SendLog(AD_OPEN_CALL); }
void FirebaseLogger::OpenadsReady() const { SendLog(AD_OPEN_READY); }
void FirebaseLogger::OpenadsFail(int errorCode) const { SendLog(AD_OPEN_CALL_FAIL, {Text(ERROR_CODE, errorCode)}); }
void FirebaseLogger::OpenadsShow() const { SendLog(AD_OPEN_SHOW); }
void FirebaseLogger::OpenadsShowFail(int errorCode) const {
    SendLog(AD_OPEN_SHOW_FAIL, {Text(ERROR_CODE, errorCode)});
}
void FirebaseLogger::OpenadsShowSuccess() const { SendLog(AD_OPEN_SHOW_SUCCESS); }
void FirebaseLogger::OpenadsNotReady() const { SendLog(AD_OPEN_NOT_READY); }

void FirebaseLogger::InterCall(const std::string& typeAds) const { SendLog(AD_INTER_CALL, {Text(TYPE_AD, typeAds)}); }
void FirebaseLogger::InterReady(const std::string& typeAds) const { SendLog(AD_INTER_READY, {Text(TYPE_AD, typeAds)}); }
void FirebaseLogger::InterCallFail(const std::string& typeAds, int errorCode) const {
    SendLog(AD_INTER_CALL_FAIL, {Text(TYPE_AD, typeAds), Text(ERROR_CODE, errorCode)});
}
// Takes level before mode, the reverse of LevelStart and its siblings. Both are int, so swapped
// arguments compile and would silently file the ad under the wrong level and mode.
void FirebaseLogger::InterShow(const std::string& typeAds, const std::string& place, int level, int mode) const {
    SendLog(AD_INTER_SHOW, {Text(TYPE_AD, typeAds), Text(PLACEMENT, place), Text(LEVEL_ID, level), Text(MODE_ID, mode)});
}
void FirebaseLogger::InterShowSuccess(const std::string& typeAds, const std::string& place, int level,
                                      int mode) const {
    SendLog(AD_INTER_SHOW_SUCCESS,
            {Text(TYPE_AD, typeAds), Text(PLACEMENT, place), Text(LEVEL_ID, level), Text(MODE_ID, mode)});
}
// Same fields as a successful show, with the error code added last.
void FirebaseLogger::InterShowFail(const std::string& typeAds, const std::string& place, int level, int mode,
                                   int errorCode) const {
    SendLog(AD_INTER_SHOW_FAIL, {Text(TYPE_AD, typeAds), Text(PLACEMENT, place), Text(LEVEL_ID, level),
                                 Text(MODE_ID, mode), Text(ERROR_CODE, errorCode)});
}
// Separate from InterShowFail and without an error code, so an ad that was not ready can be
// counted apart from one that failed while showing.
void FirebaseLogger::InterShowNotReady(const std::string& typeAds, const std::string& place, int level,
                                       int mode) const {
    SendLog(AD_INTER_SHOW_NOT_READY,
            {Text(TYPE_AD, typeAds), Text(PLACEMENT, place), Text(LEVEL_ID, level), Text(MODE_ID, mode)});
}

// The reward events mirror the interstitial ones step by step under their own event names.
void FirebaseLogger::RewardCall(const std::string& typeAds) const { SendLog(AD_REWARD_CALL, {Text(TYPE_AD, typeAds)}); }
void FirebaseLogger::RewardReady(const std::string& typeAds) const {
    SendLog(AD_REWARD_READY, {Text(TYPE_AD, typeAds)});
}
void FirebaseLogger::RewardCallFail(const std::string& typeAds, int errorCode) const {
    SendLog(AD_REWARD_CALL_FAIL, {Text(TYPE_AD, typeAds), Text(ERROR_CODE, errorCode)});
}
// The argument order is again level, then mode, as in InterShow.
void FirebaseLogger::RewardShow(const std::string& typeAds, const std::string& place, int level, int mode) const {
    SendLog(AD_REWARD_SHOW,
            {Text(TYPE_AD, typeAds), Text(PLACEMENT, place), Text(LEVEL_ID, level), Text(MODE_ID, mode)});
}
void FirebaseLogger::RewardShowSuccess(const std::string& typeAds, const std::string& place, int level,
                                       int mode) const {
    SendLog(AD_REWARD_SHOW_SUCCESS,
            {Text(TYPE_AD, typeAds), Text(PLACEMENT, place), Text(LEVEL_ID, level), Text(MODE_ID, mode)});
}
void FirebaseLogger::RewardShowFail(const std::string& typeAds, const std::string& place, int level, int mode,
                                    int errorCode) const {
    SendLog(AD_REWARD_SHOW_FAIL, {Text(TYPE_AD, typeAds), Text(PLACEMENT, place), Text(LEVEL_ID, level),
                                  Text(MODE_ID, mode), Text(ERROR_CODE, errorCode)});
}
void FirebaseLogger::RewardShowNotReady(const std::string& typeAds, const std::string& place, int level,
                                        int mode) const {
    // This event has always carried mode_id before level_id; the dashboards read it that way.
    SendLog(AD_REWARD_SHOW_NOT_READY,
            {Text(TYPE_AD, typeAds), Text(PLACEMENT, place), Text(MODE_ID, mode), Text(LEVEL_ID, level)});
}

// The four in-game ad events share one parameter list and differ only in name, so the stages of
// one ad can be matched by its id and level.
void FirebaseLogger::AdIngameActive(int adId, const std::string& adName, int level) const {
    SendLog(AD_INGAME_ACTIVE, {Text(AD_INGAME_ID, adId), Text(AD_INGAME_NAME, adName), Text(LEVEL_ID, level)});
}
void FirebaseLogger::AdIngameActiveFail(int adId, const std::string& adName, int level) const {
    SendLog(AD_INGAME_ACTIVE_FAIL, {Text(AD_INGAME_ID, adId), Text(AD_INGAME_NAME, adName), Text(LEVEL_ID, level)});
}
void FirebaseLogger::AdIngameDeactive(int adId, const std::string& adName, int level) const {
    SendLog(AD_INGAME_DEACTIVE, {Text(AD_INGAME_ID, adId), Text(AD_INGAME_NAME, adName), Text(LEVEL_ID, level)});
}
void FirebaseLogger::AdIngameViewed(int adId, const std::string& adName, int level) const {
    SendLog(AD_INGAME_VIEWED, {Text(AD_INGAME_ID, adId), Text(AD_INGAME_NAME, adName), Text(LEVEL_ID, level)});
}

// The day is part of the event name: day 1 sends "D1Retention" and day 7 "D7Retention", so each
// day is an event of its own. The number is neither padded nor checked.
void FirebaseLogger::DayRetention(int day, int level_id) const {
    SendLog("D" + std::to_string(day) + RETENTION, {Text(LEVEL_ID, level_id)});
}

void FirebaseLogger::InappPurchase(const std::string& sku, const std::string& name) const {
    SendLog(INAPP_PURCHASE, {Text(INAPP_SKU, sku), Text(INAPP_NAME, name)});
}

// The button's name travels under the key "name", which InappPurchase also uses; the event name
// tells the two apart.
void FirebaseLogger::ClickButton(const std::string& name, int level_id) const {
    SendLog(CLICK_BUTTON, {Text(BUTTON_NAME, name), Text(LEVEL_ID, level_id)});
}

// The caller's text becomes the event name unchanged, with only the common parameters attached.
void FirebaseLogger::RegularEvent(const std::string& name) const { SendLog(name); }

void FirebaseLogger::OnImpressAds(const ImpressionData& impression) const {
    // Tests whether a value is present, not its size: an impression with a revenue of 0.0 is still
    // sent.
    if (!impression.revenue) return;
    // Firebase Analytics' standard ad-impression parameter names.
    SendLog(AD_PAID, {Text("ad_platform", AD_PLATFORM), Text("ad_source", impression.adNetwork),
                      Text("ad_format", impression.adUnit), Text("ad_unit_name", impression.instanceName),
                      Text("currency", CURRENCY), {"value", *impression.revenue}});
}

// Sends the sum it is given, zero included; adding up revenue and choosing when to report it are
// left to the caller. The value stays a double, while the currency is text.
void FirebaseLogger::TroasRevenue(double revenue) const {
    SendLog(AD_ROAS_DAILY, {Text("currency", CURRENCY), {"value", revenue}});
}

}  // namespace game
