// The 49 levels played as a player's evenings are, one run after another on one user data folder per band: the
// autopilot completes each with all five hits left, the car standing inside its slot's painted frame, and the
// profile then has the next level open; every slot's trigger takes the shortest and the longest car only inside
// its frame; and a level driven into a wall six times fails and opens the fail popup.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/KeyValueStore.h"
#include "engine/core/UserData.h"
#include "game/core/CarModel.h"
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

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream file(path);
    return nlohmann::json::parse(file, nullptr, false);
}

const nlohmann::json* ChildNamed(const nlohmann::json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (const nlohmann::json& child : node["children"]) {
        if (child.value("name", "") == name) return &child;
    }
    return nullptr;
}

const nlohmann::json* ComponentOf(const nlohmann::json& node, const std::string& type) {
    if (!node.contains("components")) return nullptr;
    for (const nlohmann::json& component : node["components"]) {
        if (component.value("type", "") == type) return &component;
    }
    return nullptr;
}

// A rectangle on the ground (world x, z): its centre, its yaw in degrees (0 along +z, positive toward +x) and
// its half extents across and along.
struct GroundRect {
    double x = 0, z = 0, yaw = 0, halfAcross = 0, halfAlong = 0;
};

// The armed (first) slot's painted frame, as the level's layout places its marking.
GroundRect SlotFrame(int level) {
    const nlohmann::json layout =
        ReadJson(std::filesystem::path(VELMORA_TEST_DATA_DIR) / "Data/Levels" / ("Lv " + std::to_string(level) + ".json"));
    const nlohmann::json* slots = ChildNamed(layout, "Slots");
    if (!slots || (*slots)["children"].empty()) return {};
    const nlohmann::json& slot = (*slots)["children"][0];
    const nlohmann::json* marking = ChildNamed(slot, "Marking");
    const nlohmann::json* sprite = marking ? ComponentOf(*marking, "SpriteRenderer") : nullptr;
    if (!sprite) return {};
    return {slot["position"][0].get<double>(), slot["position"][2].get<double>(), slot["rotation"][1].get<double>(),
            (*sprite)["size"][0].get<double>() / 2, (*sprite)["size"][1].get<double>() / 2};
}

// The body collider of the car template "Car/<source>" placed where a trace sample has the car's root.
GroundRect CarBody(const std::string& source, const nlohmann::json& sample) {
    const nlohmann::json car = ReadJson(std::filesystem::path(VELMORA_TEST_DATA_DIR) / "Car" / (source + ".json"));
    const nlohmann::json* box = ChildNamed(car, "ColliderBox");
    const nlohmann::json* collider = box ? ComponentOf(*box, "BoxCollider") : nullptr;
    if (!collider) return {};
    const double offset = box->value("position", nlohmann::json::array({0, 0, 0}))[2].get<double>() +
                          collider->value("center", nlohmann::json::array({0, 0, 0}))[2].get<double>();
    const double yaw = sample["heading"].get<double>();
    const double radians = yaw * M_PI / 180.0;
    return {sample["position"][0].get<double>() + std::sin(radians) * offset,
            sample["position"][2].get<double>() + std::cos(radians) * offset, yaw,
            (*collider)["size"][0].get<double>() / 2, (*collider)["size"][2].get<double>() / 2};
}

// How far the body's farthest corner lies outside the frame, in metres (0 or less: inside).
double Overhang(const GroundRect& body, const GroundRect& frame) {
    const double b = body.yaw * M_PI / 180.0, f = frame.yaw * M_PI / 180.0;
    double worst = -1e9;
    for (const double across : {-body.halfAcross, body.halfAcross}) {
        for (const double along : {-body.halfAlong, body.halfAlong}) {
            const double dx = body.x + std::cos(b) * across + std::sin(b) * along - frame.x;
            const double dz = body.z - std::sin(b) * across + std::cos(b) * along - frame.z;
            const double localAcross = std::cos(f) * dx - std::sin(f) * dz;
            const double localAlong = std::sin(f) * dx + std::cos(f) * dz;
            worst = std::max({worst, std::fabs(localAcross) - frame.halfAcross, std::fabs(localAlong) - frame.halfAlong});
        }
    }
    return worst;
}

nlohmann::json LastSample(const std::filesystem::path& trace) {
    std::ifstream lines(trace);
    nlohmann::json last;
    for (std::string line; std::getline(lines, line);) last = nlohmann::json::parse(line, nullptr, false);
    return last;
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
        const std::filesystem::path trace = folder.Path() / ("level" + std::to_string(level) + ".jsonl");
        const RunResult run = Velmora("--headless --autopilot --seconds 150 --level " + std::to_string(level) +
                                " --data-dir " + user.string() + " --trace " + trace.string());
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

        // The slot takes the car only once its body is in the painted frame: no corner more than the width of
        // the painted line (0.1 m) outside a bay. A parallel space (6.5 m or longer) is entered on a swing and
        // takes the car at the first touch, still turned by up to about 12 degrees, so there a corner may stand
        // up to 0.25 m out over the lane line.
        const nlohmann::json parked = LastSample(trace);
        ASSERT_TRUE(parked.is_object() && parked.value("state", "") == "completed") << parked;
        const std::shared_ptr<game::CarModel> car = profile->GetCar(profile->currentCar);
        ASSERT_TRUE(car && car->carSource);
        const GroundRect frame = SlotFrame(level);
        const double allowed = 2 * frame.halfAlong >= 6.5 ? 0.25 : 0.1;
        EXPECT_LE(Overhang(CarBody(*car->carSource, parked), frame), allowed)
            << "the car at " << parked["position"] << " heading " << parked["heading"];
    }
}

TEST(LevelSlotsTest, EveryCarIsInTheFrameWhenItsLeadingEndReachesTheSlotsTrigger) {
    // Along each slot of the 49 levels, a car driven straight in stops where its leading end meets the trigger's
    // near edge: from the shortest car to the longest it is then inside the frame (the longest within 0.05 m of
    // the near line), and the longest, centred in the frame, has already reached it.
    double shortest = 1e9, longest = 0;
    for (int i = 1; i <= 10; ++i) {
        const nlohmann::json car = ReadJson(std::filesystem::path(VELMORA_TEST_DATA_DIR) / "Car" / ("Car" + std::to_string(i) + ".json"));
        const nlohmann::json* box = ChildNamed(car, "ColliderBox");
        const nlohmann::json* collider = box ? ComponentOf(*box, "BoxCollider") : nullptr;
        ASSERT_TRUE(collider) << "Car" << i;
        shortest = std::min(shortest, (*collider)["size"][2].get<double>());
        longest = std::max(longest, (*collider)["size"][2].get<double>());
    }
    for (int level = 1; level <= 49; ++level) {
        const nlohmann::json layout =
            ReadJson(std::filesystem::path(VELMORA_TEST_DATA_DIR) / "Data/Levels" / ("Lv " + std::to_string(level) + ".json"));
        const nlohmann::json* slots = ChildNamed(layout, "Slots");
        ASSERT_TRUE(slots) << "level " << level;
        for (const nlohmann::json& slot : (*slots)["children"]) {
            SCOPED_TRACE("level " + std::to_string(level) + " " + slot.value("name", ""));
            const nlohmann::json* marking = ChildNamed(slot, "Marking");
            const nlohmann::json* target = marking ? ChildNamed(*marking, "Target") : nullptr;
            const nlohmann::json* sprite = marking ? ComponentOf(*marking, "SpriteRenderer") : nullptr;
            const nlohmann::json* band = target ? ComponentOf(*target, "BoxCollider") : nullptr;
            ASSERT_TRUE(sprite && band);
            // In the flat marking's frame the slot's length is its y.
            const double halfLength = (*sprite)["size"][1].get<double>() / 2;
            const double near = std::fabs((*target)["position"][1].get<double>()) - (*band)["size"][1].get<double>() / 2;
            for (const double length : {shortest, longest}) {
                EXPECT_GE(near - length, -halfLength - 0.05) << length << " m: its tail over the near line";
                EXPECT_LE(near, halfLength) << length << " m: its nose past the far line";
            }
            EXPECT_LE(near, longest / 2) << "the longest car centred in the frame reaches the trigger";
        }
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
