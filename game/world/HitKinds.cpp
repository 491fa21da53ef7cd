// Obstacle kinds and their texts.
#include "game/world/HitKinds.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "sdk/localization/Localization.h"

namespace game {

namespace {
constexpr std::string_view kDefaultKind = "obstacle";
}  // namespace

const std::vector<std::string_view>& HitKinds::All() {
    // Built on the first call and kept for the program's life; the views point at string literals,
    // so they stay valid as long.
    static const std::vector<std::string_view> kinds = {"obstacle", "cone",    "wall",      "parked car", "barrier",
                                                        "bollard",  "pillar",  "container", "post",       "bar"};
    return kinds;
}

bool HitKinds::IsKnown(std::string_view what) {
    const std::vector<std::string_view>& kinds = All();
    return std::find(kinds.begin(), kinds.end(), what) != kinds.end();
}

std::string HitKinds::TextKey(std::string_view what) {
    if (!IsKnown(what)) {
        engine::Log::Warning("[HitKinds] unknown obstacle kind '" + std::string(what) + "', named as an obstacle");
        // From here on the default kind is spelled out like a known one, so the caller still gets
        // a usable key.
        what = kDefaultKind;
    }
    // "parked car" -> "parkedCar": table keys are camel case.
    std::string key = "hits.";
    bool upper = false;
    for (const char c : what) {
        // A space is dropped and only marks the next letter for upper case: in "parked car" the c
        // after it becomes C.
        if (c == ' ') {
            upper = true;
            continue;
        }
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values other than EOF, which a plain char can hold.
        key += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return key;
}

// An unknown kind gets the obstacle text, with the warning from TextKey logged on each call.
std::string HitKinds::Name(std::string_view what) { return sdk::Localization::Instance().Text(TextKey(what)); }

}  // namespace game
