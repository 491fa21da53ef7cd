// Profile persistence, with the unreadable-save backup.
#include "game/core/Utility.h"

#include <chrono>
#include <ctime>

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/nrbf/Base64.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/core/GameController.h"
#include "game/core/ProfileCodec.h"

namespace game {
namespace {

namespace nrbf = engine::nrbf;

std::shared_ptr<PlayerModel> NewProfile(bool store) {
    auto player = std::make_shared<PlayerModel>();
    if (GameController* bootstrap = GameController::Instance()) {
        // One record for the profile and the bootstrap for this run; the next run reads its own from storage.
        player->remoteConfig = bootstrap->remoteConfig;
    }
    if (store) Utility::SaveGameData(*player);
    return player;
}

}  // namespace

nrbf::Result<std::vector<uint8_t>> Utility::ToByteArray(const PlayerModel& data) {
    return nrbf::Writer::Write(ProfileCodec::ToGraph(data));
}

nrbf::Result<std::shared_ptr<PlayerModel>> Utility::ReadProfile(std::span<const uint8_t> array) {
    auto graph = nrbf::Reader::Read(array);
    if (!graph.Ok()) return graph.Failure();
    return ProfileCodec::FromGraph(graph.Get());
}

std::shared_ptr<PlayerModel> Utility::FromByteArray(std::span<const uint8_t> array) {
    auto player = ReadProfile(array);
    if (!player.Ok()) {
        engine::Log::Error("exception: " + player.Failure().ToString());
        return nullptr;
    }
    return player.Take();
}

bool Utility::SaveGameData(const PlayerModel& saveData) {
    auto bytes = ToByteArray(saveData);
    if (!bytes.Ok()) {
        engine::Log::Error("profile not saved: " + bytes.Failure().ToString());
        return false;
    }
    return engine::KeyValueStore::Default().SetString(engine::Device::ApplicationIdentifier(),
                                                      nrbf::Base64::Encode(bytes.Get()));
}

std::shared_ptr<PlayerModel> Utility::LoadGameData() {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    const std::string key = engine::Device::ApplicationIdentifier();
    if (!store.HasKey(key)) return NewProfile(true);

    const std::string text = store.GetString(key);
    auto bytes = nrbf::Base64::Decode(text);
    if (!bytes.Ok()) {
        // The message says at which character.
        engine::Log::Error("exception: " + bytes.Failure().message);
    } else if (auto player = FromByteArray(bytes.Get())) {
        return player;
    }
    // Unreadable: keep what the player had before anything is stored over it.
    const std::string backup = BackupKey(store, key);
    if (!store.SetString(backup, text)) {
        engine::Log::Error("profile: the stored profile could not be read nor kept under '" + backup +
                           "'; playing with a new profile that is not stored now");
        return NewProfile(false);
    }
    engine::Log::Warning("profile: the stored profile could not be read; kept it under '" + backup +
                         "' and started a new profile");
    return NewProfile(true);
}

std::string Utility::BackupKey(const engine::KeyValueStore& store, const std::string& identifier,
                               const std::string& reason) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = identifier + "." + reason + "-" + stamp;
    std::string key = base;
    for (int attempt = 2; store.HasKey(key); ++attempt) {
        key = base + "-" + std::to_string(attempt);
    }
    return key;
}

int Utility::GetControlType() {
    GameController* bootstrap = GameController::Instance();
    if (!bootstrap || !bootstrap->_player) return 1;
    const PlayerModel& player = *bootstrap->_player;
    const int base = SteersWithWheel(player.driveType) ? 1 : 3;
    return base + (ControlsOnRight(player.driveDirect) ? 1 : 0);
}

}  // namespace game
