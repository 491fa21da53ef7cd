// Scene-file fields of the remote configuration record.
#include "game/core/RemoteConfig.h"

#include "engine/core/FieldCodec.h"

namespace game {

void RemoteConfig::DescribeFields(engine::StructFieldList<RemoteConfig>& fields) {
    fields.Field("DurationBetweenAds", &RemoteConfig::DurationBetweenAds)
        .Field("BaseGold", &RemoteConfig::BaseGold)
        .Field("CoinGold", &RemoteConfig::CoinGold)
        .Field("InitGold", &RemoteConfig::InitGold)
        .Field("NumberRevive", &RemoteConfig::NumberRevive)
        .Field("ShowInter", &RemoteConfig::ShowInter)
        .Field("UseAdmobInter", &RemoteConfig::UseAdmobInter)
        .Field("UseAdmobReward", &RemoteConfig::UseAdmobReward)
        .Field("TimeFirstInter", &RemoteConfig::TimeFirstInter)
        .Field("UseOpenInter", &RemoteConfig::UseOpenInter)
        .Field("AdditionInter", &RemoteConfig::AdditionInter)
        .Field("InterInteval", &RemoteConfig::InterInteval)
        .Field("LogLevelDetail", &RemoteConfig::LogLevelDetail)
        .Field("StartCar", &RemoteConfig::StartCar)
        .Field("ReviveFree", &RemoteConfig::ReviveFree)
        .Field("ShowInterGarage", &RemoteConfig::ShowInterGarage)
        .Field("ShowInterRoute", &RemoteConfig::ShowInterRoute)
        .Field("DelayInter", &RemoteConfig::DelayInter)
        .Field("NumberComplete", &RemoteConfig::NumberComplete)
        .Field("StartInter", &RemoteConfig::StartInter)
        .Field("ShowBanner", &RemoteConfig::ShowBanner)
        .Field("CheckNetwork", &RemoteConfig::CheckNetwork)
        .Field("LevelCheckNetwork", &RemoteConfig::LevelCheckNetwork);
}

}  // namespace game
