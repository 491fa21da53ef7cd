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

// The new profile LoadGameData plays in place of a stored one it could not read or could not keep, and what
// must happen before it may be stored. It holds only while that profile is alive.
struct StandIn {
    enum class Wait {
        ForTheStore,   // the store could not be read: store only where the key holds nothing
        ForTheBackup,  // the unreadable value is not kept yet: keep it first
    };
    std::weak_ptr<const PlayerModel> profile;
    Wait wait = Wait::ForTheStore;
    std::string notice;

    [[nodiscard]] bool Covers(const PlayerModel& player) const {
        const auto held = profile.lock();
        return held && held.get() == &player;
    }
    [[nodiscard]] bool Active() const { return !profile.expired(); }
};

StandIn& TheStandIn() {
    static StandIn standIn;
    return standIn;
}

std::shared_ptr<PlayerModel> NewProfile(bool store) {
    auto player = std::make_shared<PlayerModel>();
    if (GameController* bootstrap = GameController::Instance()) {
        // One record for the profile and the bootstrap for this run; the next run reads its own from storage.
        player->remoteConfig = bootstrap->remoteConfig;
    }
    if (store) Utility::SaveGameData(*player);
    return player;
}

std::shared_ptr<PlayerModel> PlayUnsaved(StandIn::Wait wait, std::string notice) {
    auto player = NewProfile(false);
    TheStandIn() = StandIn{player, wait, std::move(notice)};
    return player;
}

// Stores the stand-in's text once its condition is met; false (nothing written) while it is not.
bool StoreStandIn(engine::KeyValueStore& store, const std::string& key, const std::string& text) {
    StandIn& standIn = TheStandIn();
    if (standIn.wait == StandIn::Wait::ForTheStore) {
        if (store.AddString(key, text) != engine::KeyValueStore::AddOutcome::Added) return false;
        standIn = StandIn{};
        return true;
    }
    const auto current = store.Read(key);
    if (current.Ok() && !current.Get()) {
        // The unreadable value is gone: nothing is left to keep.
        standIn = StandIn{};
        return store.SetString(key, text);
    }
    const std::string backup = Utility::BackupKey(store, key);
    if (!store.CopyValue(key, backup)) return false;
    engine::Log::Warning("profile: kept the stored profile that could not be read under '" + backup +
                         "'; saving the new profile from now on");
    standIn = StandIn{};
    return store.SetString(key, text);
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
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    const std::string key = engine::Device::ApplicationIdentifier();
    const std::string text = nrbf::Base64::Encode(bytes.Get());
    if (TheStandIn().Covers(saveData)) return StoreStandIn(store, key, text);
    return store.SetString(key, text);
}

std::shared_ptr<PlayerModel> Utility::LoadGameData() {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    const std::string key = engine::Device::ApplicationIdentifier();
    auto stored = store.Read(key);
    if (!stored.Ok()) {
        // Whether there is a profile cannot be told now: nothing is stored over one this run has not read.
        engine::Log::Error("profile: " + stored.Failure().message +
                           "; playing a new profile that is not saved over the stored one");
        return PlayUnsaved(StandIn::Wait::ForTheStore, "The saved game cannot be read now; this game is not saved.");
    }
    if (!stored.Get()) return NewProfile(true);

    auto bytes = nrbf::Base64::Decode(*stored.Get());
    if (!bytes.Ok()) {
        // The message says at which character.
        engine::Log::Error("exception: " + bytes.Failure().message);
    } else if (auto player = FromByteArray(bytes.Get())) {
        return player;
    }
    // Unreadable: keep what the player had, as it is, before anything is stored over it.
    const std::string backup = BackupKey(store, key);
    if (!store.CopyValue(key, backup)) {
        engine::Log::Error("profile: the stored profile could not be read nor kept under '" + backup +
                           "'; playing a new profile that is not saved until it is kept");
        return PlayUnsaved(StandIn::Wait::ForTheBackup, "The saved game could not be read; this game is not saved.");
    }
    engine::Log::Warning("profile: the stored profile could not be read; kept it under '" + backup +
                         "' and started a new profile");
    return NewProfile(true);
}

std::string Utility::SavingNotice() {
    if (TheStandIn().Active()) return TheStandIn().notice;
    const std::string& problem = engine::KeyValueStore::Default().WriteProblem();
    return problem.empty() ? std::string() : "Saving is unavailable: " + problem;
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
