// The remote keys' order and conversions.
#include "game/analytics/RemoteConfigCopy.h"

#include <optional>

namespace game {

namespace {

using Defaults = sdk::FirebaseRemoteConfig::Defaults;

// One step of the copy: reads a key into the list; false stops the copy.
class Reader {
public:
    // Both arguments are held by reference and must outlive the reader. In Read, the source is the
    // caller's function and the stop text is a field of the copy being filled.
    Reader(const RemoteConfigCopy::ValueOf& source, std::string& stop) : valueOf(source), stoppedAt(stop) {}

    // The value is read as an integer and then converted, so 30 becomes 30.0f. Above 16777216 a
    // float cannot hold every integer: 16777217 is stored as 16777216.
    template <typename Assignments>
    bool Float(Assignments& out, const char* key, float RemoteConfig::*field) {
        const auto value = Long(key);
        if (!value) return false;
        out.push_back(std::pair{field, static_cast<float>(*value)});
        return true;
    }
    // Only the low half of a wide value survives: 4294967297, which is 2^32 + 1, is stored as 1.
    template <typename Assignments>
    bool Int(Assignments& out, const char* key, int32_t RemoteConfig::*field) {
        const auto value = Long(key);
        if (!value) return false;
        // As a C# (int) cast of a long: the low 32 bits.
        out.push_back(std::pair{field, static_cast<int32_t>(*value)});
        return true;
    }
    // Uses the service value's own boolean conversion instead of Long, so it has to record the
    // failing key itself through Stop.
    template <typename Assignments>
    bool Bool(Assignments& out, const char* key, bool RemoteConfig::*field) {
        const sdk::ConfigValue value = valueOf(key);
        engine::Result<bool> read = value.BooleanValue();
        if (!read) return Stop(key);
        out.push_back(std::pair{field, read.Get()});
        return true;
    }
    // The switch keys: an empty text keeps the field; otherwise "integer > 0".
    template <typename Assignments>
    bool Switch(Assignments& out, const char* key, bool RemoteConfig::*field) {
        // Returning true without adding an assignment lets the copy go on to the next key, and
        // ApplyTo then leaves this field as the record has it.
        if (valueOf(key).StringValue().empty()) return true;
        const auto value = Long(key);
        if (!value) return false;
        // The cast comes before the comparison, so the sign of the low 32 bits decides: 1 gives
        // true, 0 and -1 give false, and 2147483648 turns negative and also gives false.
        out.push_back(std::pair{field, static_cast<int32_t>(*value) > 0});
        return true;
    }

private:
    // Shared by the integer-based readers. It records the failing key before returning nothing, so
    // they only need to return false.
    std::optional<std::int64_t> Long(const char* key) {
        engine::Result<std::int64_t> read = valueOf(key).LongValue();
        if (!read) {
            Stop(key);
            return std::nullopt;
        }
        return read.Get();
    }
    // Returns false in every case, so a reader can record the key and end the chain in one
    // statement.
    bool Stop(const char* key) {
        stoppedAt = key;
        return false;
    }

    const RemoteConfigCopy::ValueOf& valueOf;
    std::string& stoppedAt;
};

}  // namespace

// The key texts must match those in Read exactly, including the spelling "InterInteval", or a
// registered default would not belong to the key that is read later.
Defaults RemoteConfigCopy::Defaults(const RemoteConfig& r) {
    // Widens explicitly to 64 bits so that the default is built as an integer; float and bool
    // fields are passed as they are.
    const auto integer = [](int32_t value) { return sdk::FirebaseRemoteConfig::DefaultValue(std::int64_t{value}); };
    return {
        {"DurationBetweenAds", r.DurationBetweenAds},
        {"StartCar", integer(r.StartCar)},
        {"ReviveFree", integer(r.ReviveFree)},
        {"ShowInterGarage", integer(r.ShowInterGarage)},
        {"ShowInterRoute", integer(r.ShowInterRoute)},
        {"InitGold", integer(r.InitGold)},
        {"BaseGold", integer(r.BaseGold)},
        {"CoinGold", integer(r.CoinGold)},
        {"NumberRevive", integer(r.NumberRevive)},
        {"DelayInter", integer(r.DelayInter)},
        {"NumberComplete", integer(r.NumberComplete)},
        {"StartInter", integer(r.StartInter)},
        {"ShowInter", r.ShowInter},
        {"ShowBanner", r.ShowBanner},
        {"UseAdmobInter", r.UseAdmobInter},
        {"UseAdmobReward", r.UseAdmobReward},
        {"TimeFirstInter", r.TimeFirstInter},
        {"UseOpenInter", r.UseOpenInter},
        {"AdditionInter", r.AdditionInter},
        {"InterInteval", integer(r.InterInteval)},
        {"LogLevelDetail", integer(r.LogLevelDetail)},
        {"CheckNetwork", r.CheckNetwork},
        {"LevelCheckNetwork", integer(r.LevelCheckNetwork)},
    };
}

RemoteConfigCopy RemoteConfigCopy::Read(const ValueOf& valueOf) {
    RemoteConfigCopy copy;
    // The reader writes the failing key straight into the copy that is returned, so it must not be
    // used after the return.
    Reader read(valueOf, copy.stoppedAt);
    auto& out = copy.assignments;
    using R = RemoteConfig;
    // The && chain stops at the first false, so its order is behaviour. If CoinGold does not
    // convert, the list holds DurationBetweenAds, InitGold and BaseGold, stoppedAt is "CoinGold",
    // complete is false and no later key is read.
    copy.complete = read.Float(out, "DurationBetweenAds", &R::DurationBetweenAds) &&
                    read.Int(out, "InitGold", &R::InitGold) && read.Int(out, "BaseGold", &R::BaseGold) &&
                    read.Int(out, "CoinGold", &R::CoinGold) && read.Int(out, "NumberRevive", &R::NumberRevive) &&
                    read.Int(out, "StartCar", &R::StartCar) && read.Int(out, "ReviveFree", &R::ReviveFree) &&
                    read.Int(out, "ShowInterGarage", &R::ShowInterGarage) &&
                    read.Int(out, "ShowInterRoute", &R::ShowInterRoute) && read.Int(out, "DelayInter", &R::DelayInter) &&
                    read.Int(out, "NumberComplete", &R::NumberComplete) &&
                    read.Int(out, "StartInter", &R::StartInter) && read.Switch(out, "ShowInter", &R::ShowInter) &&
                    read.Switch(out, "ShowBanner", &R::ShowBanner) &&
                    read.Bool(out, "UseAdmobInter", &R::UseAdmobInter) &&
                    read.Bool(out, "UseAdmobReward", &R::UseAdmobReward) &&
                    read.Float(out, "TimeFirstInter", &R::TimeFirstInter) &&
                    read.Bool(out, "UseOpenInter", &R::UseOpenInter) &&
                    read.Bool(out, "AdditionInter", &R::AdditionInter) &&
                    read.Int(out, "InterInteval", &R::InterInteval) &&
                    read.Int(out, "LogLevelDetail", &R::LogLevelDetail) &&
                    read.Bool(out, "CheckNetwork", &R::CheckNetwork) &&
                    read.Int(out, "LevelCheckNetwork", &R::LevelCheckNetwork);
    return copy;
}

// Needs neither a complete copy nor the service: each entry pairs a member pointer with a value of
// the same type. A partial list changes only its own fields, and an empty one changes nothing.
void RemoteConfigCopy::ApplyTo(RemoteConfig& record) const {
    for (const Assignment& assignment : assignments) {
        std::visit([&record](const auto& step) { record.*(step.first) = step.second; }, assignment);
    }
}

}  // namespace game
