// velmora-levelmap: a top-down PNG of a level with its planned route, and the route's length, manoeuvres and
// minimum clearance. Run from the repository root:
//   velmora-levelmap --level 6 [--out "docs/levels/Lv 6.png"] [--trace run.jsonl] [--data data]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/autopilot/AutopilotComponents.h"
#include "game/autopilot/CarEnvelope.h"
#include "game/autopilot/LevelFootprint.h"
#include "tools/levelmap/LevelMap.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: velmora-levelmap --level N [--out FILE.png] [--trace FILE] [--data DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int level = 0;
    std::filesystem::path out, trace, data = "data";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--level") level = std::atoi(argv[++i]);
        else if (arg == "--out") out = argv[++i];
        else if (arg == "--trace") trace = argv[++i];
        else if (arg == "--data") data = argv[++i];
        else return Usage();
    }
    if (level <= 0) return Usage();
    const std::string name = "Lv " + std::to_string(level);
    if (out.empty()) out = std::filesystem::path("docs/levels") / (name + ".png");

    engine::Resources::SetDataRoot(data);
    game::autopilot::AutopilotComponents::RegisterLevelTypes();

    engine::Engine engine;
    engine::GameObject* root = nullptr;
    engine.GetSceneManager().Register("Map", 0, [&](engine::Scene&) {
        root = engine::Resources::Instantiate("Data/Levels/" + name);
    });
    engine.GetSceneManager().LoadSceneNow("Map");
    if (!root) {
        std::fprintf(stderr, "velmora-levelmap: the level 'Data/Levels/%s' could not be loaded\n", name.c_str());
        return 1;
    }
    engine.RunFrames(1);  // the slots number and arm themselves before their first frame

    const engine::Result<game::autopilot::Envelope> envelope = game::autopilot::LargestCar();
    if (!envelope) {
        std::fprintf(stderr, "velmora-levelmap: %s\n", envelope.Failure().message.c_str());
        return 1;
    }
    const game::planning::CarShape& car = envelope.Get().shape;
    std::printf("%s: planned for the largest car: %.2f m long (%s ahead, %s behind the rear axle), %.2f m wide (%s), "
                "turning radius %.2f m (%s)\n",
                name.c_str(), car.length, envelope.Get().longest.c_str(), envelope.Get().longestRear.c_str(), car.width,
                envelope.Get().widest.c_str(), car.minTurnRadius, envelope.Get().widestTurn.c_str());
    const engine::Result<game::autopilot::LevelFootprint> footprint = game::autopilot::BuildLevelFootprint({root}, car);
    if (!footprint) {
        std::fprintf(stderr, "velmora-levelmap: %s\n", footprint.Failure().message.c_str());
        return 1;
    }
    const game::planning::Pose2 start = game::autopilot::StartPose(*root, car);
    engine::Result<std::vector<game::planning::Route>> legs = game::autopilot::PlanLevel(footprint.Get(), car, start);
    std::vector<tools::GroundPoint> driven;
    if (!trace.empty()) {
        engine::Result<std::vector<tools::GroundPoint>> read = tools::ReadTracePath(trace);
        if (!read) {
            std::fprintf(stderr, "velmora-levelmap: %s\n", read.Failure().message.c_str());
            return 1;
        }
        driven = read.Take();
    }
    const engine::Image picture =
        tools::DrawLevelMap(footprint.Get(), start, legs ? legs.Get() : std::vector<game::planning::Route>{}, driven);
    std::filesystem::create_directories(out.parent_path().empty() ? "." : out.parent_path());
    if (!picture.SavePng(out)) return 1;
    if (!legs) {
        std::printf("%s: no route: %s\n", name.c_str(), legs.Failure().message.c_str());
        return 1;
    }
    double length = 0.0, clearance = 1e9;
    int manoeuvres = 0;
    for (const game::planning::Route& leg : legs.Get()) {
        length += leg.length;
        manoeuvres += leg.manoeuvres;
        clearance = std::min(clearance, leg.minClearance);
    }
    std::printf("%s: route length %.1f m, manoeuvres %d, minimum clearance %.2f m", name.c_str(), length, manoeuvres,
                clearance);
    if (legs.Get().size() > 1) std::printf(" in %zu legs (a platform carries the car between them)", legs.Get().size());
    std::printf(" -> %s\n", out.string().c_str());
    return 0;
}
