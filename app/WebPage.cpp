// The page's hooks and the IndexedDB sync of the user data folder.
#include "app/WebPage.h"

#include <emscripten/emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/AutopilotRun.h"
#include "app/LevelTrace.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/UserData.h"
#include "engine/ui/EventSystem.h"
#include "game/core/LevelModel.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"

namespace app {
namespace {

WebPage* page = nullptr;
bool changed = false;   // the folder changed since the last sync started
bool syncing = false;

// The returned text lives until the next call: the page copies it at once.
const char* Answer(std::string text) {
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

void StartSync() {
    changed = false;
    syncing = true;
    // false: from the in-memory folder to IndexedDB (the page mounted it there before main).
    EM_ASM({
        FS.syncfs(false, function(error) {
            if (error) console.error('velmora: saving to IndexedDB failed: ' + error);
            Module.ccall('velmora_sync_done', null, [], []);
        });
    });
}

}  // namespace

WebPage::WebPage(Application& run, AutopilotRun& pilot) : application(run), autopilot(pilot) {
    page = this;
    engine::UserData::SetChangeHook([] { changed = true; });
}

WebPage::~WebPage() {
    engine::UserData::SetChangeHook(nullptr);
    page = nullptr;
}

void WebPage::AfterFrame() {
    if (!shown) {
        shown = true;
        EM_ASM({
            window.velmora.firstFrameMs = performance.now() - window.velmora.startMs;
            window.velmora.ready = true;
            window.dispatchEvent(new Event('velmora-ready'));
        });
    }
    if (changed && !syncing) StartSync();
}

}  // namespace app

extern "C" {

EMSCRIPTEN_KEEPALIVE void velmora_sync_done() {
    app::syncing = false;
    if (app::changed) app::StartSync();
}

// The level trace line of this moment (the --trace file's form), as JSON text.
EMSCRIPTEN_KEEPALIVE const char* velmora_trace() {
    if (!app::page) return "null";
    engine::Engine& engine = app::page->GetApplication().GetEngine();
    return app::Answer(app::LevelTrace::Line(engine, engine.GetTime().unscaledTime));
}

// The centre of the widget at an object path, in canvas pixels from the top left (the interface counts from the
// bottom), as JSON ({"x":..,"y":..}, or {"error":..}).
EMSCRIPTEN_KEEPALIVE const char* velmora_widget_center(const char* path) {
    std::string why;
    const std::optional<glm::vec2> centre = engine::EventSystem::LocateWidget(path ? path : "", why);
    nlohmann::json answer;
    if (centre) {
        answer["x"] = centre->x;
        answer["y"] = static_cast<float>(engine::Device::ScreenHeight()) - centre->y;
    } else {
        answer["error"] = why;
    }
    return app::Answer(answer.dump());
}

// Lets the autopilot drive the level once it is ready (as --autopilot does).
EMSCRIPTEN_KEEPALIVE void velmora_autopilot() {
    if (app::page) app::page->GetAutopilot().Enable();
}

// What the store holds of the profile now, as JSON.
EMSCRIPTEN_KEEPALIVE const char* velmora_profile() {
    const std::shared_ptr<game::PlayerModel> player = game::Utility::LoadGameData();
    nlohmann::json answer;
    answer["currentLevel"] = player->currentLevel;
    answer["unlockLevel"] = player->unlockLevel;
    answer["completeCount"] = player->completeCount;
    nlohmann::json stars = nlohmann::json::object();
    for (const std::shared_ptr<game::LevelModel>& level : player->levelData) {
        if (level && level->star > 0) stars[std::to_string(level->levelId)] = level->star;
    }
    answer["stars"] = stars;
    return app::Answer(answer.dump());
}

}  // extern "C"
