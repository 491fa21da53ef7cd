// velmora-levelmap: a top-down PNG of a level with its planned route, and the route's length, manoeuvres and
// minimum clearance; with --table, every level's measures (and the autopilot's time to park) as a Markdown
// table, each map written on the way. Run from the repository root:
//   velmora-levelmap --level 6 [--out "docs/levels/Lv 6.png"] [--trace run.jsonl] [--data data]
//   velmora-levelmap --table [--first 1] [--last 49] [--maps docs/levels] [--data data]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/autopilot/AutopilotComponents.h"
#include "game/autopilot/CarEnvelope.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/world/MoveLoop.h"
#include "tools/levelmap/LevelDrive.h"
#include "tools/levelmap/LevelMap.h"

namespace {

// The maps under docs/ stay small: 12 pixels to the metre shows a 30 m level in under 400 pixels.
constexpr int kPixelsPerMetre = 12;

// Returns the exit status so that main can return the call directly; 2 sets wrong usage apart from
// 1, a run that failed.
int Usage() {
    std::fprintf(stderr,
                 "usage: velmora-levelmap --level N [--out FILE.png] [--trace FILE] [--data DIR]\n"
                 "       velmora-levelmap --table [--first N] [--last N] [--maps DIR] [--data DIR]\n");
    return 2;
}

// A level's way summed over its legs (a platform carries the car between two legs).
struct Measures {
    double length = 0.0;
    int manoeuvres = 0;
    int hazards = 0;  // mines, turning props and gates that rise and sink
    // Starts far above a real clearance so that the first leg's value replaces it in the minimum.
    double minClearance = 1e9;
    size_t legs = 0;
    double planSeconds = 0.0;
};

// The level's mines, turning props and gates that rise and sink for ever.
int CountHazards(const engine::GameObject& level) {
    // Counts components, not objects: one object carrying both a "Mine" and a "Rotate" adds two. A
    // MoveLoop counts only while its loop flag is set, so a mover that does not repeat is left
    // out.
    int count = 0;
    for (const engine::Component* component : level.GetComponentsInChildren<engine::Component>()) {
        const std::string& type = component->GetTypeName();
        const auto* mover = dynamic_cast<const game::MoveLoop*>(component);
        if (type == "Mine" || type == "Rotate" || (mover && mover->loop)) ++count;
    }
    return count;
}

// Plans level `number` from its start for the largest car and draws its map to `out`; the way, or why none.
engine::Result<Measures> MapLevel(int number, const std::filesystem::path& out,
                                  const std::vector<tools::GroundPoint>& driven) {
    const std::string name = "Lv " + std::to_string(number);
    tools::LevelScene scene(number, false);
    if (!scene.level) return engine::Error{"the level 'Data/Levels/" + name + "' could not be loaded"};
    const game::planning::CarShape& car = scene.shape;
    const engine::Result<game::autopilot::LevelFootprint> footprint =
        game::autopilot::BuildLevelFootprint({scene.level}, car);
    if (!footprint) return footprint.Failure();
    const game::planning::Pose2 start = game::autopilot::StartPose(*scene.level, car);
    // The clock runs around PlanLevel alone, leaving loading, footprint and drawing out of the
    // reported time. A steady clock is not disturbed when the system time is changed.
    const auto began = std::chrono::steady_clock::now();
    const engine::Result<std::vector<game::planning::Route>> legs = game::autopilot::PlanLevel(footprint.Get(), car, start);
    const double planSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Drawn before the plan's result is checked, so a level without a route still gets its map,
    // just with no route on it.
    const engine::Image picture = tools::DrawLevelMap(
        footprint.Get(), start, legs ? legs.Get() : std::vector<game::planning::Route>{}, driven, kPixelsPerMetre);
    // A bare name such as "Lv 6.png" has an empty parent path; the current folder stands in for
    // it.
    std::filesystem::create_directories(out.parent_path().empty() ? "." : out.parent_path());
    if (!picture.SavePng(out)) return engine::Error{out.string() + ": cannot be written"};
    // Checked only after saving: the caller gets an error, but the picture stays on disk.
    if (!legs) return engine::Error{"no route: " + legs.Failure().message};
    Measures measures;
    measures.planSeconds = planSeconds;
    measures.hazards = CountHazards(*scene.level);
    measures.legs = legs.Get().size();
    // Lengths and manoeuvres add up, while clearance is the tightest of the legs: 12 m at 0.30 and
    // 8 m at 0.15 give 20 m at 0.15.
    for (const game::planning::Route& leg : legs.Get()) {
        measures.length += leg.length;
        measures.manoeuvres += leg.manoeuvres;
        measures.minClearance = std::min(measures.minClearance, leg.minClearance);
    }
    return measures;
}

// The licence classes' bands of levels: 1-10, 11-20, 21-30, 31-40, 41-49.
int BandOf(int number) { return std::min(4, (number - 1) / 10); }

// Totals for one band, divided by `levels` only when the means are printed. They are doubles so
// that mean manoeuvres and hazards keep their fractions.
struct BandSums {
    int levels = 0;
    double route = 0.0, manoeuvres = 0.0, hazards = 0.0, seconds = 0.0;
};

// Plans and then drives each level, printing its row at once and the band means at the end.
// Problems go to standard error, which keeps standard output pure Markdown. The status is 0 only
// if every level was both planned and parked.
int Table(int first, int last, const std::filesystem::path& maps) {
    std::printf("| Level | Route (m) | Manoeuvres | Min clearance (m) | Hazards | Plan (ms) | Autopilot (s) | Hits |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    std::array<BandSums, 5> bands{};
    int failures = 0;
    for (int number = first; number <= last; ++number) {
        const std::string name = "Lv " + std::to_string(number);
        const engine::Result<Measures> measures = MapLevel(number, maps / (name + ".png"), {});
        // A level that could not be mapped or planned gets no row and does not enter its band's
        // means; the run goes on with the next one.
        if (!measures) {
            std::fprintf(stderr, "velmora-levelmap: %s: %s\n", name.c_str(), measures.Failure().message.c_str());
            ++failures;
            continue;
        }
        // The drive gets a scene of its own, built with the flag set, rather than the one MapLevel
        // used for planning.
        tools::LevelScene driven(number, true);
        const tools::DriveResult drive = tools::DriveLevel(driven);
        // Counted as a failure, yet without skipping ahead: the row is still printed, and its time
        // and route still enter the band's sums.
        if (!drive.arrived) {
            std::fprintf(stderr, "velmora-levelmap: %s: the autopilot did not park\n", name.c_str());
            ++failures;
        }
        const Measures& way = measures.Get();
        // A drive that did not park says so in its row, so the table never passes it off as a proof.
        std::printf("| %d | %.1f | %d | %.2f | %d | %.0f | %.1f%s | %d |\n", number, way.length, way.manoeuvres,
                    way.minClearance, way.hazards, 1000.0 * way.planSeconds, drive.gameSeconds,
                    drive.arrived ? "" : " (did not park)", drive.hits);
        // Lets each row appear as soon as its level is done, even when the output goes to a file
        // or a pipe.
        std::fflush(stdout);
        // BandOf stops at 4, so a level beyond 49 lands in the last band instead of past the
        // array. Levels start at 1, as main has checked.
        BandSums& band = bands[static_cast<size_t>(BandOf(number))];
        ++band.levels;
        band.route += way.length;
        band.manoeuvres += way.manoeuvres;
        band.hazards += way.hazards;
        band.seconds += drive.gameSeconds;
    }
    std::printf("\n| Levels | Mean route (m) | Mean manoeuvres | Mean hazards | Mean autopilot (s) |\n"
                "|---|---|---|---|---|\n");
    for (size_t i = 0; i < bands.size(); ++i) {
        const BandSums& band = bands[i];
        // Bands outside the chosen range have no levels, and skipping them also avoids dividing by
        // zero.
        if (band.levels == 0) continue;
        // Index 2 gives 21-30; the last band is cut short at 49.
        const int low = static_cast<int>(i) * 10 + 1;
        std::printf("| %d-%d | %.1f | %.1f | %.1f | %.1f |\n", low, i == 4 ? 49 : low + 9, band.route / band.levels,
                    band.manoeuvres / band.levels, band.hazards / band.levels, band.seconds / band.levels);
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

// Reads the options, checks the ranges, finds the largest car, then either hands over to Table or
// maps a single level. Status 2 means wrong usage and 1 a failure.
int main(int argc, char** argv) {
    int level = 0, first = 1, last = 49;
    bool table = false;
    std::filesystem::path out, trace, data = "data", maps = "docs/levels";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--table") {
            table = true;
            continue;
        }
        // Every option but --table takes a value, so a last word with nothing after it is wrong
        // usage, whether it is known or not.
        if (i + 1 >= argc) return Usage();
        // Text that is not a number becomes 0 in atoi, which the range check after the loop
        // rejects.
        if (arg == "--level") level = std::atoi(argv[++i]);
        else if (arg == "--first") first = std::atoi(argv[++i]);
        else if (arg == "--last") last = std::atoi(argv[++i]);
        else if (arg == "--out") out = argv[++i];
        else if (arg == "--trace") trace = argv[++i];
        else if (arg == "--maps") maps = argv[++i];
        else if (arg == "--data") data = argv[++i];
        else return Usage();
    }
    // The condition chooses which range is tested: first and last for a table, the level
    // otherwise. A --level given along with --table is ignored.
    if (table ? first <= 0 || last < first : level <= 0) return Usage();
    // The data folder and the level types are set up once, ahead of the car lookup and of any
    // level being loaded.
    engine::Resources::SetDataRoot(data);
    game::autopilot::AutopilotComponents::RegisterLevelTypes();

    const engine::Result<game::autopilot::Envelope> envelope = game::autopilot::LargestCar();
    if (!envelope) {
        std::fprintf(stderr, "velmora-levelmap: %s\n", envelope.Failure().message.c_str());
        return 1;
    }
    // Refers into `envelope`, which must therefore live as long as `car` is used.
    const game::planning::CarShape& car = envelope.Get().shape;
    if (table) {
        // The blank line after this sentence separates it from the Markdown table that follows.
        std::printf("Planned for the largest car: %.2f m long, %.2f m wide, turning radius %.2f m; margin %.2f m.\n\n",
                    car.length, car.width, car.minTurnRadius, game::autopilot::LevelPlannerSettings().margin);
        return Table(first, last, maps);
    }

    const std::string name = "Lv " + std::to_string(level);
    // Without --out, level 6 goes to "Lv 6.png" in the maps folder, the same name Table would give
    // it.
    if (out.empty()) out = maps / (name + ".png");
    std::printf("%s: planned for the largest car: %.2f m long (%s ahead, %s behind the rear axle), %.2f m wide (%s), "
                "turning radius %.2f m (%s)\n",
                name.c_str(), car.length, envelope.Get().longest.c_str(), envelope.Get().longestRear.c_str(), car.width,
                envelope.Get().widest.c_str(), car.minTurnRadius, envelope.Get().widestTurn.c_str());
    std::vector<tools::GroundPoint> driven;
    // Read before planning, so an unreadable trace ends the run before any map is written.
    if (!trace.empty()) {
        engine::Result<std::vector<tools::GroundPoint>> read = tools::ReadTracePath(trace);
        if (!read) {
            std::fprintf(stderr, "velmora-levelmap: %s\n", read.Failure().message.c_str());
            return 1;
        }
        driven = read.Take();
    }
    const engine::Result<Measures> measures = MapLevel(level, out, driven);
    if (!measures) {
        std::printf("%s: %s\n", name.c_str(), measures.Failure().message.c_str());
        return 1;
    }
    const Measures& way = measures.Get();
    std::printf("%s: route length %.1f m, manoeuvres %d, minimum clearance %.2f m", name.c_str(), way.length,
                way.manoeuvres, way.minClearance);
    // The result line is printed in pieces; this one is added only when the route has more than
    // one leg.
    if (way.legs > 1) std::printf(" in %zu legs (a platform carries the car between them)", way.legs);
    std::printf(" -> %s\n", out.string().c_str());
    return 0;
}
