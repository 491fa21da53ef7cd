// The stored fields of the profile's record classes, written once: each class's fields in declaration order under
// the names the stored stream gives them. The stored form (ProfileCodec), the profile's JSON (velmora-profile),
// the remote configuration's scene-file keys and the tests' profile comparison all walk these lists.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>

#include "game/core/CarModel.h"
#include "game/core/DriveDirect.h"
#include "game/core/DriveMobile.h"
#include "game/core/LevelModel.h"
#include "game/core/PlayerModel.h"
#include "game/core/RemoteConfig.h"

namespace game {

// RecordFields<T>::ClassName is the stored class name; RecordFields<T>::Visit(visit) calls
// visit(name, &T::field) for every field, in order.
template <typename T>
struct RecordFields;

// The kinds of field type the visitors tell apart: a record held by pointer, a list of such records, any list,
// and a nullable value.
template <typename V>
struct SharedRecord : std::false_type {};
// Matches std::shared_ptr<R> exactly and hands the visitor R as Record, from which it can go on to
// RecordFields<R>. V has to come without const or reference: const std::shared_ptr<R> falls to the
// primary template and reads as false, so strip a decltype before asking.
template <typename R>
struct SharedRecord<std::shared_ptr<R>> : std::true_type {
    using Record = R;
};

template <typename V>
struct RecordListOf : std::false_type {};
// A list of records answers true here and in ListOf as well: List<std::shared_ptr<CarModel>>
// matches both, List<int32_t> just ListOf. A visitor that branches on both must test this trait
// first, or its record branch is never reached.
template <typename R>
struct RecordListOf<List<std::shared_ptr<R>>> : std::true_type {
    using Record = R;
};

template <typename V>
struct ListOf : std::false_type {};
template <typename T>
struct ListOf<List<T>> : std::true_type {};

template <typename V>
struct Nullable : std::false_type {};
// Covers std::optional alone. A std::shared_ptr can be null too, but it is SharedRecord's case and
// reads as false here.
template <typename T>
struct Nullable<std::optional<T>> : std::true_type {};

// StoredEnum<E>::ClassName is the stored enumeration class; Name(value) is how every reader takes a value.
template <typename E>
struct StoredEnum;

// Name asks ControlsOnRight instead of comparing enumerators, so a stored number outside the
// enumeration still gets one of the two names, and the same side that Utility::GetControlType adds
// its 1 for.
template <>
struct StoredEnum<DriveDirect> {
    static constexpr const char* ClassName = "DriveDirect";
    static const char* Name(DriveDirect side) { return ControlsOnRight(side) ? "Right" : "Left"; }
};

template <>
struct StoredEnum<DriveMobile> {
    static constexpr const char* ClassName = "DriveMobile";
    // Two names cover every value: what SteersWithWheel accepts is "Steer" (codes 1 and 2 of
    // Utility::GetControlType), anything else is "Button" (codes 3 and 4).
    static const char* Name(DriveMobile type) { return SteersWithWheel(type) ? "Steer" : "Button"; }
};

// These names serve two formats at once: the stored profile and, through
// RemoteConfig::DescribeFields, the scene-file keys. Changing a string here changes both, while
// the C++ member behind it can be renamed freely. The members are float, int32_t and bool, so a
// visitor has to accept all three, as a generic lambda does.
template <>
struct RecordFields<RemoteConfig> {
    static constexpr const char* ClassName = "RemoteConfig";
    // The visitor gets a pointer to member, not a value, so one list serves reading, writing and
    // comparing: the caller applies it to whichever object it holds. It is called as an lvalue for
    // each field and not forwarded, because a visitor moved from at the first call could not take
    // the rest.
    template <typename Visitor>
    static void Visit(Visitor&& visit) {
        using C = RemoteConfig;
        visit("DurationBetweenAds", &C::DurationBetweenAds);
        visit("BaseGold", &C::BaseGold);
        visit("CoinGold", &C::CoinGold);
        visit("InitGold", &C::InitGold);
        visit("NumberRevive", &C::NumberRevive);
        visit("ShowInter", &C::ShowInter);
        visit("UseAdmobInter", &C::UseAdmobInter);
        visit("UseAdmobReward", &C::UseAdmobReward);
        visit("TimeFirstInter", &C::TimeFirstInter);
        visit("UseOpenInter", &C::UseOpenInter);
        visit("AdditionInter", &C::AdditionInter);
        // The spelling is part of the stored format. Under another spelling, profiles already
        // stored would lack the member, and ProfileCodec::FromGraph fails on a missing member.
        visit("InterInteval", &C::InterInteval);
        visit("LogLevelDetail", &C::LogLevelDetail);
        visit("StartCar", &C::StartCar);
        visit("ReviveFree", &C::ReviveFree);
        visit("ShowInterGarage", &C::ShowInterGarage);
        visit("ShowInterRoute", &C::ShowInterRoute);
        visit("DelayInter", &C::DelayInter);
        visit("NumberComplete", &C::NumberComplete);
        visit("StartInter", &C::StartInter);
        visit("ShowBanner", &C::ShowBanner);
        visit("CheckNetwork", &C::CheckNetwork);
        visit("LevelCheckNetwork", &C::LevelCheckNetwork);
    }
};

// The order of the calls is the member order of the stored class record, so a new field goes where
// LevelModel declares it, not simply at the end. A field left out here is dropped from the stored
// form without a compile error.
template <>
struct RecordFields<LevelModel> {
    static constexpr const char* ClassName = "LevelModel";
    template <typename Visitor>
    static void Visit(Visitor&& visit) {
        using L = LevelModel;
        visit("levelId", &L::levelId);
        visit("levelName", &L::levelName);
        visit("levelSource", &L::levelSource);
        visit("levelTime", &L::levelTime);
        visit("mode", &L::mode);
        visit("baseGold", &L::baseGold);
        visit("collectedCoin", &L::collectedCoin);
        visit("currentTime", &L::currentTime);
        visit("bestTime", &L::bestTime);
        visit("goodTime", &L::goodTime);
        visit("star", &L::star);
        visit("currentStar", &L::currentStar);
        visit("firstTime", &L::firstTime);
        visit("unlock", &L::unlock);
        visit("current", &L::current);
        visit("totalScore", &L::totalScore);
    }
};

template <>
struct RecordFields<CarModel> {
    static constexpr const char* ClassName = "CarModel";
    template <typename Visitor>
    static void Visit(Visitor&& visit) {
        using C = CarModel;
        visit("carId", &C::carId);
        visit("price", &C::price);
        visit("key", &C::key);
        visit("thumbnail", &C::thumbnail);
        visit("carName", &C::carName);
        visit("carSource", &C::carSource);
        visit("mass", &C::mass);
        visit("bonusPassLevel", &C::bonusPassLevel);
        visit("engine", &C::engine);
        visit("brake", &C::brake);
        visit("steering", &C::steering);
        visit("carThumb", &C::carThumb);
        visit("carDes", &C::carDes);
        visit("color", &C::color);
        visit("baseColor", &C::baseColor);
    }
};

template <>
struct RecordFields<PlayerModel> {
    static constexpr const char* ClassName = "PlayerModel";
    template <typename Visitor>
    static void Visit(Visitor&& visit) {
        using P = PlayerModel;
        visit("sound", &P::sound);
        visit("music", &P::music);
        visit("quality", &P::quality);
        // An enumeration field: StoredEnum<DriveDirect> supplies its class name, and the next
        // field uses StoredEnum<DriveMobile> in the same way. A further enumeration in a record
        // needs its own StoredEnum specialization before visitors can name it.
        visit("driveDirect", &P::driveDirect);
        visit("driveType", &P::driveType);
        visit("currentCar", &P::currentCar);
        visit("currentColor", &P::currentColor);
        visit("currentSteer", &P::currentSteer);
        visit("currentLevel", &P::currentLevel);
        visit("currentMode", &P::currentMode);
        visit("unlockLevel", &P::unlockLevel);
        visit("colorUnlocked", &P::colorUnlocked);
        visit("steerUnlocked", &P::steerUnlocked);
        visit("chooseLang", &P::chooseLang);
        visit("firstStart", &P::firstStart);
        visit("dayLogin", &P::dayLogin);
        visit("dailyReward", &P::dailyReward);
        visit("currentGold", &P::currentGold);
        visit("lastLogin", &P::lastLogin);
        visit("lastClaim", &P::lastClaim);
        // A record inside the record. In a new profile this pointer is the GameController's own
        // record (NewProfile in Utility.cpp), so a visitor that writes through it changes the
        // bootstrap's values too.
        visit("remoteConfig", &P::remoteConfig);
        visit("removeAds", &P::removeAds);
        visit("showRate", &P::showRate);
        visit("dailyRewardShow", &P::dailyRewardShow);
        visit("completeCount", &P::completeCount);
        visit("failCount", &P::failCount);
        visit("levelData", &P::levelData);
        visit("listCar", &P::listCar);
    }
};

}  // namespace game
