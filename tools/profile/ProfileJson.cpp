// Field-by-field JSON of the profile and its records.
#include "tools/profile/ProfileJson.h"

#include "engine/nrbf/JsonRenderer.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;
using engine::nrbf::JsonRenderer;
using engine::nrbf::Value;

Json Float(float value) {
    return JsonRenderer::Primitive(Value::Single(value));
}

Json Date(const game::DateTime& date) {
    return Json{{"time", date.ToString()}, {"kind", game::DateTime::KindName(date.kind)}, {"ticks", date.ticks}};
}

Json Text(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

template <typename T>
Json Items(const game::List<T>& list) {
    Json items = Json::array();
    for (const T& item : list) items.push_back(item);
    return items;
}

Json Level(const game::LevelModel& l) {
    return Json{{"levelId", l.levelId},
                {"levelName", l.levelName},
                {"levelSource", Text(l.levelSource)},
                {"levelTime", Float(l.levelTime)},
                {"mode", l.mode},
                {"baseGold", l.baseGold},
                {"collectedCoin", l.collectedCoin},
                {"currentTime", l.currentTime},
                {"bestTime", l.bestTime},
                {"goodTime", l.goodTime},
                {"star", l.star},
                {"currentStar", l.currentStar},
                {"firstTime", l.firstTime},
                {"unlock", l.unlock},
                {"current", l.current},
                {"totalScore", l.totalScore}};
}

Json Car(const game::CarModel& c) {
    return Json{{"carId", c.carId},
                {"price", c.price},
                {"key", c.key},
                {"thumbnail", Text(c.thumbnail)},
                {"carName", c.carName},
                {"carSource", c.carSource},
                {"mass", Float(c.mass)},
                {"bonusPassLevel", Float(c.bonusPassLevel)},
                {"engine", Float(c.engine)},
                {"brake", Float(c.brake)},
                {"steering", Float(c.steering)},
                {"carThumb", c.carThumb},
                {"carDes", c.carDes ? Items(*c.carDes) : Json(nullptr)},
                {"color", Items(c.color)},
                {"baseColor", c.baseColor}};
}

Json Remote(const game::RemoteConfig& r) {
    return Json{{"DurationBetweenAds", Float(r.DurationBetweenAds)},
                {"BaseGold", r.BaseGold},
                {"CoinGold", r.CoinGold},
                {"InitGold", r.InitGold},
                {"NumberRevive", r.NumberRevive},
                {"ShowInter", r.ShowInter},
                {"UseAdmobInter", r.UseAdmobInter},
                {"UseAdmobReward", r.UseAdmobReward},
                {"TimeFirstInter", Float(r.TimeFirstInter)},
                {"UseOpenInter", r.UseOpenInter},
                {"AdditionInter", r.AdditionInter},
                {"InterInteval", r.InterInteval},
                {"LogLevelDetail", r.LogLevelDetail},
                {"StartCar", r.StartCar},
                {"ReviveFree", r.ReviveFree},
                {"ShowInterGarage", r.ShowInterGarage},
                {"ShowInterRoute", r.ShowInterRoute},
                {"DelayInter", r.DelayInter},
                {"NumberComplete", r.NumberComplete},
                {"StartInter", r.StartInter},
                {"ShowBanner", r.ShowBanner},
                {"CheckNetwork", r.CheckNetwork},
                {"LevelCheckNetwork", r.LevelCheckNetwork}};
}

template <typename T, typename Render>
Json Records(const game::List<std::shared_ptr<T>>& list, Render render) {
    Json items = Json::array();
    for (const auto& item : list) items.push_back(item ? render(*item) : Json(nullptr));
    return items;
}

}  // namespace

Json ProfileJson::Render(const game::PlayerModel& p) {
    Json json;
    json["sound"] = Float(p.sound);
    json["music"] = Float(p.music);
    json["quality"] = p.quality;
    json["driveDirect"] = p.driveDirect == game::DriveDirect::Left ? "Left" : "Right";
    json["driveType"] = p.driveType == game::DriveMobile::Steer ? "Steer" : "Button";
    json["currentCar"] = p.currentCar;
    json["currentColor"] = p.currentColor;
    json["currentSteer"] = p.currentSteer;
    json["currentLevel"] = p.currentLevel;
    json["currentMode"] = p.currentMode;
    json["unlockLevel"] = p.unlockLevel;
    json["colorUnlocked"] = Items(p.colorUnlocked);
    json["steerUnlocked"] = Items(p.steerUnlocked);
    json["chooseLang"] = p.chooseLang;
    json["firstStart"] = p.firstStart;
    json["dayLogin"] = p.dayLogin;
    json["dailyReward"] = p.dailyReward;
    json["currentGold"] = p.currentGold;
    json["lastLogin"] = Date(p.lastLogin);
    json["lastClaim"] = Date(p.lastClaim);
    json["remoteConfig"] = p.remoteConfig ? Remote(*p.remoteConfig) : Json(nullptr);
    json["removeAds"] = p.removeAds;
    json["showRate"] = p.showRate;
    json["dailyRewardShow"] = p.dailyRewardShow;
    json["completeCount"] = p.completeCount;
    json["failCount"] = p.failCount;
    json["levelData"] = Records(p.levelData, Level);
    json["listCar"] = Records(p.listCar, Car);
    return json;
}

}  // namespace tools
