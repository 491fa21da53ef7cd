// The localisation package: the languages and text tables under data/Localization/, the current language and
// the texts in it. Main thread only.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Result.h"

namespace sdk {

class Localization {
public:
    // The key/value store entry that keeps the chosen language between runs (see UseStoredLanguage).
    static constexpr std::string_view StoreKey = "Localization.Language";
    static constexpr std::string_view DefaultLanguage = "English";

    struct Language {
        std::string name;  // "French"
        std::string code;  // "fr"
        bool enabled = true;
    };

    [[nodiscard]] static Localization& Instance();

    // True when an enabled language of the list matches `name` by name or code, ignoring a region part
    // ("French (Canada)", "fr-CA"); loads the tables first if needed.
    [[nodiscard]] bool HasLanguage(std::string_view name) const;
    // Makes the matching language current (raising LanguageChanged when it changes); false with one log line when
    // there is none, leaving the current language as it was.
    bool SetCurrentLanguage(std::string_view name);
    // The current language's own name, "English" until another is set.
    [[nodiscard]] const std::string& CurrentLanguage() const;

    // The key's text in the current language, else in English, else the key itself (with one warning line the
    // first time that key is missing).
    [[nodiscard]] std::string Text(std::string_view key) const;
    // Text(key) with "{0}", "{1}", ... replaced by args in order; other braces stay as they are.
    [[nodiscard]] std::string Format(std::string_view key, std::initializer_list<std::string> args) const;

    // Applies the language kept in the default key/value store, if any, and keeps every later change there. The
    // bootstrap calls it at start-up, before the first scene shows text.
    void UseStoredLanguage();

    // Reads the language list (Languages.json) and every other .json table of `folder`, replacing what was
    // loaded. Bad entries are one error line each and are left out; a key defined twice keeps its first text.
    // Fails only when the folder or its language list cannot be read.
    [[nodiscard]] engine::Status Load(const std::filesystem::path& folder);
    // Forgets the tables and the stored-language link and returns to English; the next use loads the data root's
    // tables again. For tests that need a fresh package.
    void Reset();

    [[nodiscard]] const std::vector<Language>& Languages() const;

    // Raised after the current language changed; listeners re-read their texts.
    static engine::Event<> LanguageChanged;

private:
    Localization() = default;
    void EnsureLoaded() const;
    [[nodiscard]] engine::Status LoadFolder(const std::filesystem::path& folder) const;
    void ReadTable(const std::filesystem::path& file) const;
    [[nodiscard]] const Language* Find(std::string_view name) const;
    [[nodiscard]] const std::string* Lookup(std::string_view key, const std::string& language) const;

    // Lazily loaded on first use, so the accessors stay const.
    mutable bool loaded = false;
    mutable std::vector<Language> languages;
    // key -> language name -> text
    mutable std::map<std::string, std::map<std::string, std::string>, std::less<>> texts;
    mutable std::set<std::string, std::less<>> warnedKeys;
    mutable std::string current{DefaultLanguage};
    bool keepInStore = false;
};

}  // namespace sdk
