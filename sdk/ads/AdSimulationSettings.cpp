// Reading the ad simulation's settings: the resource, the override file merged over it, strict keys.
#include "sdk/ads/AdSimulationSettings.h"

#include <fstream>
#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sdk::ads {
namespace {

// Turns JSON into the settings the simulated networks run on. Load parses the resource, patches
// the override file over it and passes the merged document to FromJson, which walks it top down:
// the root, then a network, then its formats. Each level has its own Reader that knows its path,
// and the first problem is copied up through the parents until FromJson returns it as an error.
// The override path is process-wide state and has to be set before the Load it should affect.
std::filesystem::path& OverrideFile() {
    static std::filesystem::path file;
    return file;
}

// Reads one object's keys into fields, remembering the first problem with its path.
class Reader {
public:
    explicit Reader(std::string path) : where(std::move(path)) {}

    // Checks the keys before any value is read, so a misspelt one is reported, as in "ads
    // settings.admob.fil is not a setting", instead of being silently ignored.
    [[nodiscard]] bool Object(const nlohmann::json& node, std::initializer_list<std::string_view> keys) {
        if (!node.is_object()) return Fail(where, "must be an object");
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool known = false;
            for (std::string_view key : keys) known = known || key == it.key();
            if (!known) return Fail(where + "." + it.key(), "is not a setting");
        }
        return true;
    }
    void Number(const nlohmann::json& node, const char* key, double& out, double low, double high) {
        // An absent key leaves `out` untouched, so the struct's member initialisers serve as the
        // defaults. The other field readers do the same.
        if (!node.contains(key)) return;
        const nlohmann::json& value = node.at(key);
        if (!value.is_number()) {
            Fail(where + "." + key, "must be a number");
            return;
        }
        const double number = value.get<double>();
        // Both ends are allowed: with bounds 0 and 1, a rate of 1.0 is stored and 1.5 is refused.
        if (number < low || number > high) {
            Fail(where + "." + key, "is out of range");
            return;
        }
        out = number;
    }
    void Integer(const nlohmann::json& node, const char* key, int& out) {
        if (!node.contains(key)) return;
        // A number written with a decimal point does not count as an integer, so 3.0 is refused
        // here although Number would take it.
        if (!node.at(key).is_number_integer()) {
            Fail(where + "." + key, "must be an integer");
            return;
        }
        out = node.at(key).get<int>();
    }
    void Flag(const nlohmann::json& node, const char* key, bool& out) {
        if (!node.contains(key)) return;
        if (!node.at(key).is_boolean()) {
            Fail(where + "." + key, "must be true or false");
            return;
        }
        out = node.at(key).get<bool>();
    }
    void Codes(const nlohmann::json& node, const char* key, std::vector<int>& out) {
        if (!node.contains(key)) return;
        const nlohmann::json& value = node.at(key);
        if (!value.is_array()) {
            Fail(where + "." + key, "must be a list of integers");
            return;
        }
        // Collected in a local list first, so a bad element halfway leaves `out` with its old
        // codes. An empty array is accepted and clears the list.
        std::vector<int> codes;
        for (const nlohmann::json& code : value) {
            if (!code.is_number_integer()) {
                Fail(where + "." + key, "must be a list of integers");
                return;
            }
            codes.push_back(code.get<int>());
        }
        out = std::move(codes);
    }
    void Revenue(const nlohmann::json& node, const char* key, std::optional<double>& out) {
        if (!node.contains(key)) return;
        const nlohmann::json& value = node.at(key);
        // An explicit null clears the value, while an absent key keeps the default of 0.0.
        if (value.is_null()) {
            out.reset();
        } else if (value.is_number() && value.get<double>() >= 0.0) {
            out = value.get<double>();
        } else {
            Fail(where + "." + key, "must be a sum of dollars or null");
        }
    }
    [[nodiscard]] Reader Below(const char* key) const { return Reader(where + "." + key); }

    // Returns false so that Object can report and fail in one statement. The field readers ignore
    // the result and reading goes on; later problems are not kept.
    bool Fail(const std::string& path, const char* why) {
        if (!problem) problem = path + " " + why;
        return false;
    }
    std::string where;
    std::optional<std::string> problem;
};

// The upper bound, one hour in seconds, for the latencies and durations read below.
constexpr double kLongest = 3600.0;

// Fills `format` in place, so after a problem it may hold some of the new values; that does no
// harm because FromJson then returns the error and drops the settings.
void ReadFormat(Reader& parent, const nlohmann::json& network, const char* key, AdFormatSimulation& format) {
    if (!network.contains(key)) return;
    Reader reader = parent.Below(key);
    const nlohmann::json& node = network.at(key);
    if (reader.Object(node, {"fill", "loadLatency", "loadFailureRate", "loadFailureCodes", "showFailureRate",
                             "showFailureCode", "revenue"})) {
        reader.Flag(node, "fill", format.fill);
        reader.Number(node, "loadLatency", format.loadLatency, 0.0, kLongest);
        reader.Number(node, "loadFailureRate", format.loadFailureRate, 0.0, 1.0);
        reader.Codes(node, "loadFailureCodes", format.loadFailureCodes);
        reader.Number(node, "showFailureRate", format.showFailureRate, 0.0, 1.0);
        reader.Integer(node, "showFailureCode", format.showFailureCode);
        reader.Revenue(node, "revenue", format.revenue);
    }
    // The child's message already carries its full path and is copied as it stands. A problem the
    // parent met earlier wins.
    if (reader.problem && !parent.problem) parent.problem = reader.problem;
}

void ReadNetwork(Reader& parent, const nlohmann::json& document, const char* key, AdNetworkSimulation& network) {
    if (!document.contains(key)) return;
    Reader reader = parent.Below(key);
    const nlohmann::json& node = document.at(key);
    if (reader.Object(node, {"initLatency", "interstitial", "rewarded", "appOpen", "banner"})) {
        reader.Number(node, "initLatency", network.initLatency, 0.0, kLongest);
        ReadFormat(reader, node, "interstitial", network.interstitial);
        ReadFormat(reader, node, "rewarded", network.rewarded);
        ReadFormat(reader, node, "appOpen", network.appOpen);
        ReadFormat(reader, node, "banner", network.banner);
    }
    if (reader.problem && !parent.problem) parent.problem = reader.problem;
}

engine::Result<nlohmann::json> ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) return engine::Error{"cannot be opened", std::nullopt};
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    nlohmann::json document = nlohmann::json::parse(stream, nullptr, false);
    if (document.is_discarded()) return engine::Error{"is not valid JSON", std::nullopt};
    return document;
}

}  // namespace

engine::Result<AdSimulationSettings> AdSimulationSettings::FromJson(const nlohmann::json& document) {
    AdSimulationSettings settings;
    Reader reader("ads settings");
    if (reader.Object(document, {"seed", "interstitialCloseDelay", "rewardedDuration", "admobWorkerThread", "admob",
                                 "ironSource"})) {
        if (document.contains("seed")) {
            // Only an integer without a minus sign parses as unsigned, so -1 and 1.5 are both
            // refused.
            if (document.at("seed").is_number_unsigned()) {
                settings.seed = document.at("seed").get<std::uint64_t>();
            } else {
                reader.Fail(reader.where + ".seed", "must be a whole number from 0");
            }
        }
        reader.Number(document, "interstitialCloseDelay", settings.interstitialCloseDelay, 0.0, kLongest);
        reader.Number(document, "rewardedDuration", settings.rewardedDuration, 0.0, kLongest);
        reader.Flag(document, "admobWorkerThread", settings.admobWorkerThread);
        ReadNetwork(reader, document, "admob", settings.admob);
        ReadNetwork(reader, document, "ironSource", settings.ironSource);
    }
    if (reader.problem) return engine::Error{*reader.problem, std::nullopt};
    return settings;
}

AdSimulationSettings AdSimulationSettings::Load() {
    // An empty object passes FromJson, so with neither file present the defaults come out without
    // an error.
    nlohmann::json merged = nlohmann::json::object();
    if (auto resource = engine::Resources::Locate(ResourcePath, {".json"})) {
        auto document = ReadFile(*resource);
        if (!document.Ok()) {
            engine::Log::Error("ads settings " + resource->string() + " " + document.Failure().message +
                               "; the simulated networks use their defaults");
            // A resource that does not parse ends the load here, before the override is looked at.
            return {};
        }
        merged = document.Take();
    }
    if (!OverrideFile().empty()) {
        auto document = ReadFile(OverrideFile());
        if (!document.Ok()) {
            engine::Log::Error("ads override " + OverrideFile().string() + " " + document.Failure().message +
                               "; it is not used");
        } else {
            // A merge patch goes into objects key by key, so an override holding only
            // admob.interstitial.fill leaves the other settings alone. Arrays are replaced whole,
            // and a null removes its key.
            merged.merge_patch(document.Get());
        }
    }
    // Keys and values are checked only after merging, so one bad entry in either file discards
    // both in favour of the defaults. The message names the path inside the document, not the
    // file.
    auto settings = FromJson(merged);
    if (!settings.Ok()) {
        engine::Log::Error(settings.Failure().message + "; the simulated networks use their defaults");
        return {};
    }
    return settings.Take();
}

// Takes effect at the next Load; settings returned earlier are copies and do not change.
void AdSimulationSettings::SetOverrideFile(std::filesystem::path file) { OverrideFile() = std::move(file); }

}  // namespace sdk::ads
