// Loading the language list and tables, matching language names and looking texts up.
#include "sdk/localization/Localization.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sdk {
namespace {

// Loads a language list and the text tables beside it from one folder, then answers lookups in the
// current language. Lookups load the default folder on first use through EnsureLoaded, while Load
// reads a given folder; both end in LoadFolder. The list has to be read before the tables, since
// ReadTable checks the language of each text against it. Text falls back from the current language
// to DefaultLanguage and then to the key itself, so a missing text shows as its key.
constexpr const char* LanguageListFile = "Languages.json";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// "French (Canada)" -> "French", "fr-CA" / "fr_CA" -> "fr".
std::string_view WithoutRegion(std::string_view name) {
    name = Trim(name);
    // The parenthesis is tested before the dash, so "French (fr-CA)" gives "French" and not
    // "French (fr".
    if (const size_t open = name.find('('); open != std::string_view::npos) return Trim(name.substr(0, open));
    if (const size_t dash = name.find_first_of("-_"); dash != std::string_view::npos) return name.substr(0, dash);
    return name;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, which keeps std::equal inside `b`. The casts are needed
    // because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, const nlohmann::json::parser_callback_t& callback) {
    std::ifstream stream(file);
    if (!stream) {
        engine::Log::Error(file.string() + ": cannot be read");
        return std::nullopt;
    }
    std::stringstream text;
    text << stream.rdbuf();
    try {
        // The callback can drop entries while parsing; a null one keeps everything.
        return nlohmann::json::parse(text.str(), callback);
    } catch (const nlohmann::json::parse_error& error) {
        engine::Log::Error(file.string() + ": not valid JSON (" + error.what() + ")");
        return std::nullopt;
    }
}

}  // namespace

// Raised by SetCurrentLanguage alone: Reset, or a load that falls back to the default language,
// changes the language without it.
engine::Event<> Localization::LanguageChanged;

Localization& Localization::Instance() {
    static Localization instance;
    return instance;
}

bool Localization::HasLanguage(std::string_view name) const { return Find(name) != nullptr; }

bool Localization::SetCurrentLanguage(std::string_view name) {
    const Language* language = Find(name);
    if (!language) {
        engine::Log::Warning("[Localization] no language \"" + std::string(name) + "\"; staying with " + current);
        return false;
    }
    // Choosing the current language again succeeds without writing to the store or raising the
    // event.
    if (language->name == current) return true;
    // Keeps the name from the list, not the one asked for: "fr-CA" becomes "French" if the list
    // has that name with the code "fr".
    current = language->name;
    if (keepInStore) engine::KeyValueStore::Default().SetString(StoreKey, current);
    // Raised last, so handlers that call Text already get the new language.
    LanguageChanged.Raise();
    return true;
}

const std::string& Localization::CurrentLanguage() const { return current; }

std::string Localization::Text(std::string_view key) const {
    EnsureLoaded();
    if (const std::string* text = Lookup(key, current)) return *text;
    if (const std::string* english = Lookup(key, std::string(DefaultLanguage))) return *english;
    // The insertion succeeds only the first time, so a key asked for again and again is warned
    // about once until the next load or reset.
    if (warnedKeys.insert(std::string(key)).second) {
        engine::Log::Warning("[Localization] no text for key \"" + std::string(key) + "\"");
    }
    return std::string(key);
}

std::string Localization::Format(std::string_view key, std::initializer_list<std::string> args) const {
    const std::string pattern = Text(key);
    const std::vector<std::string> values(args);
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{') {
            size_t end = i + 1;
            while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end]))) ++end;
            // Takes one to three digits closed by a brace: for "{999}" the distance is 4, the
            // largest allowed, which also keeps stoul in range. Anything else is copied as it
            // stands.
            if (end > i + 1 && end < pattern.size() && pattern[end] == '}' && end - i <= 4) {
                const size_t index = std::stoul(pattern.substr(i + 1, end - i - 1));
                // A number without an argument stays visible: "{0} of {1}" with the single
                // argument "7" gives "7 of {1}".
                if (index < values.size()) {
                    out += values[index];
                    // Continues after the placeholder in the pattern, so braces inside an inserted
                    // value are not expanded.
                    i = end + 1;
                    continue;
                }
            }
        }
        out += pattern[i++];
    }
    return out;
}

void Localization::UseStoredLanguage() {
    keepInStore = true;
    const std::string stored = engine::KeyValueStore::Default().GetString(StoreKey);
    // A stored name that the list no longer has leaves the current language in place, with a
    // warning.
    if (!stored.empty()) SetCurrentLanguage(stored);
}

engine::Status Localization::Load(const std::filesystem::path& folder) { return LoadFolder(folder); }

void Localization::Reset() {
    // Makes the next lookup load the default folder again. The stored language is not erased.
    loaded = false;
    languages.clear();
    texts.clear();
    warnedKeys.clear();
    current = std::string(DefaultLanguage);
    keepInStore = false;
}

const std::vector<Localization::Language>& Localization::Languages() const {
    EnsureLoaded();
    return languages;
}

void Localization::EnsureLoaded() const {
    if (loaded) return;
    // Marked first: a failed load is reported once, and the game goes on with the keys as texts.
    loaded = true;
    (void)LoadFolder(engine::Resources::GetDataRoot() / "Localization");
}

engine::Status Localization::LoadFolder(const std::filesystem::path& folder) const {
    // Set before the call of Find below, which runs EnsureLoaded: after a direct Load that would
    // otherwise start loading the default folder from within this one.
    loaded = true;
    languages.clear();
    texts.clear();
    warnedKeys.clear();
    const std::filesystem::path listFile = folder / LanguageListFile;
    std::optional<nlohmann::json> list = ReadJson(listFile, nullptr);
    if (!list) return engine::Error(listFile.string() + ": no language list");
    // The object test has to come first, as indexing another kind of value by name throws. In an
    // object without "languages" the index adds a null, which then fails the array test.
    if (!list->is_object() || !(*list)["languages"].is_array()) {
        engine::Log::Error(listFile.string() + ": expected {\"languages\": [...]}");
        return engine::Error(listFile.string() + ": no language list");
    }
    for (const nlohmann::json& entry : (*list)["languages"]) {
        // Each field is tested with contains before it is indexed, because indexing a const object
        // by a missing key is undefined. A bad entry is skipped and the others still load.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("code") ||
            !entry["code"].is_string()) {
            engine::Log::Error(listFile.string() + ": a language needs a \"name\" and a \"code\": " + entry.dump());
            continue;
        }
        Language language;
        language.name = entry["name"].get<std::string>();
        language.code = entry["code"].get<std::string>();
        // A missing "enabled" means enabled, but any value other than the boolean true, even the
        // text "true", disables. A disabled language stays in the list and may have texts, yet
        // Find never returns it.
        language.enabled = !entry.contains("enabled") || entry["enabled"] == true;
        languages.push_back(std::move(language));
    }

    // Name order, so which of two definitions of a key wins does not depend on the file system.
    std::vector<std::filesystem::path> tables;
    std::error_code error;
    // With the error_code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = item.path();
        if (path.extension() == ".json" && path.filename() != LanguageListFile) tables.push_back(path);
    }
    std::sort(tables.begin(), tables.end());
    for (const std::filesystem::path& table : tables) ReadTable(table);

    // The new list may lack the current language or have it disabled.
    if (!Find(current)) current = std::string(DefaultLanguage);
    return engine::Success();
}

void Localization::ReadTable(const std::filesystem::path& file) const {
    const std::string name = file.filename().string();
    // Keys of the table's top level, in file order: a second definition is reported and left out.
    std::set<std::string> seen;
    auto firstWins = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        // Depth 1 holds the text keys; the language names one level deeper pass unchecked.
        if (depth != 1 || event != nlohmann::json::parse_event_t::key) return true;
        const std::string key = parsed.get<std::string>();
        const bool inOtherTable = texts.find(key) != texts.end();
        // Both tests are needed: `texts` receives this file's keys only after the parse, so `seen`
        // finds repeats within the file and `texts` those from earlier tables.
        if (!seen.insert(key).second || inOtherTable) {
            engine::Log::Error(name + ": key \"" + key + "\" is defined twice; the first definition is kept");
            // Drops the key together with its value, so the earlier definition is not overwritten.
            return false;
        }
        return true;
    };
    std::optional<nlohmann::json> table = ReadJson(file, firstWins);
    if (!table) return;
    if (!table->is_object()) {
        engine::Log::Error(name + ": expected an object of keys");
        return;
    }
    for (const auto& [key, byLanguage] : table->items()) {
        if (!byLanguage.is_object()) {
            engine::Log::Error(name + ": key \"" + key + "\" needs an object of texts by language");
            continue;
        }
        // Creates the entry even if none of its texts is accepted below, so the key counts as
        // defined for later tables.
        std::map<std::string, std::string>& entry = texts[key];
        for (const auto& item : byLanguage.items()) {
            // Named copies, not structured bindings: a lambda may not capture a binding before C++20's last fixes.
            const std::string& language = item.key();
            const auto& text = item.value();
            // The name must equal the list's name exactly; a code such as "fr" or another letter
            // case is reported as unknown. Only that text is skipped.
            const bool known = std::any_of(languages.begin(), languages.end(),
                                           [&](const Language& l) { return l.name == language; });
            if (!known || !text.is_string()) {
                engine::Log::Error(name + ": key \"" + key + "\": " +
                                   (known ? "the " + language + " text is not a string" : "unknown language " + language));
                continue;
            }
            entry[language] = text.get<std::string>();
        }
    }
}

const Localization::Language* Localization::Find(std::string_view name) const {
    EnsureLoaded();
    // Only the name asked for loses its region, not the names in the list.
    const std::string_view wanted = WithoutRegion(name);
    if (wanted.empty()) return nullptr;
    for (const Language& language : languages) {
        if (language.enabled && (SameIgnoringCase(language.name, wanted) || SameIgnoringCase(language.code, wanted))) {
            // Points into `languages`, so it is valid only until the next load or reset.
            return &language;
        }
    }
    return nullptr;
}

const std::string* Localization::Lookup(std::string_view key, const std::string& language) const {
    const auto entry = texts.find(key);
    if (entry == texts.end()) return nullptr;
    const auto text = entry->second.find(language);
    // An empty text counts as missing, which lets Text fall back to DefaultLanguage for entries
    // not yet translated.
    if (text == entry->second.end() || text->second.empty()) return nullptr;
    return &text->second;
}

}  // namespace sdk
