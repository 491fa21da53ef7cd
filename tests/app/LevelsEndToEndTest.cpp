// The 49 levels played as a player's evenings are, one run after another on one user data folder per band: the
// autopilot completes each with all five hits left and the profile then has the next level open; and a level
// driven into a wall six times fails and opens the fail popup.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/KeyValueStore.h"
#include "engine/core/UserData.h"
#include "game/core/LevelModel.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "tests/support/TempDirectory.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult Velmora(const std::string& arguments) {
    FILE* pipe = popen((std::string(VELMORA_EXECUTABLE) + " " + arguments + " 2>&1").c_str(), "r");
    RunResult run;
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::shared_ptr<game::PlayerModel> StoredProfile(const std::filesystem::path& folder) {
    engine::UserData::SetDirectory(folder);
    engine::KeyValueStore::ResetDefault();
    return game::Utility::LoadGameData();
}

class LevelsEndToEndTest : public ::testing::Test {
protected:
    void TearDown() override { engine::KeyValueStore::ResetDefault(); }
    testsupport::TempDirectory folder{"velmora-levels"};
};

// One band of levels, as a licence class groups them; the bands run as separate tests, in parallel.
struct Band {
    int first = 1;
    int last = 10;
};

class LevelBandTest : public LevelsEndToEndTest, public ::testing::WithParamInterface<Band> {};

TEST_P(LevelBandTest, TheAutopilotCompletesEveryLevelWithAllHitsLeftAndTheNextOneOpens) {
    const std::filesystem::path user = folder.Path() / "user";
    const Band band = GetParam();
    for (int level = band.first; level <= band.last; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const RunResult run = Velmora("--headless --autopilot --seconds 150 --level " + std::to_string(level) +
                                " --data-dir " + user.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("level " + std::to_string(level) + " completed: hits left 5, stars 3"),
                  std::string::npos)
            << run.output;
        const std::shared_ptr<game::PlayerModel> profile = StoredProfile(user);
        EXPECT_EQ(profile->GetLevel(level)->currentStar, 3) << "graded by the complete popup";
        if (level < 49) {
            EXPECT_TRUE(profile->GetLevel(level + 1)->unlock) << "the next level is open";
        }
        EXPECT_EQ(profile->completeCount, level - band.first + 1) << "the runs play on from each other";
    }
}

INSTANTIATE_TEST_SUITE_P(LicenceClasses, LevelBandTest,
                         ::testing::Values(Band{1, 10}, Band{11, 20}, Band{21, 30}, Band{31, 40}, Band{41, 49}),
                         [](const ::testing::TestParamInfo<Band>& band) {
                             return "Levels" + std::to_string(band.param.first) + "To" + std::to_string(band.param.last);
                         });

TEST_F(LevelsEndToEndTest, ALevelDrivenIntoAWallSixTimesFailsAndOpensTheFailPopup) {
    // Level 3: back into the wall behind the start, pull away, six times over.
    std::ofstream script(folder.Path() / "wall.txt");
    double t = 8.0;
    for (int i = 0; i < 7; ++i) {
        script << t << " key down Down\n";
        t += 2.2;
        script << t << " key up Down\n" << t << " key down Up\n";
        t += 1.4;
        script << t << " key up Up\n";
    }
    script.close();
    const std::filesystem::path trace = folder.Path() / "trace.jsonl";
    const RunResult run = Velmora("--headless --level 3 --seconds 40 --script " + (folder.Path() / "wall.txt").string() +
                            " --trace " + trace.string() + " --data-dir " + (folder.Path() / "user").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream lines(trace);
    int fewestHits = 5;
    bool failedWithPopup = false;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json sample = nlohmann::json::parse(line);
        fewestHits = std::min(fewestHits, sample["hit_counter"].get<int>());
        if (sample["state"] == "failed") {
            for (const auto& popup : sample["popups"]) failedWithPopup = failedWithPopup || popup == "Fail";
        }
    }
    EXPECT_EQ(fewestHits, 0) << "five hits counted down";
    EXPECT_TRUE(failedWithPopup) << "the sixth failed the level and the fail popup opened";
}

}  // namespace
