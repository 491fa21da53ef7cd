// A fresh localisation package over tables written for the test, in a private user data folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/KeyValueStore.h"
#include "engine/core/UserData.h"
#include "sdk/localization/Localization.h"
#include "tests/support/TempDirectory.h"

namespace sdk::test {

// Lives for one test: the package is reset on both ends, the tables and the store are the test's own.
class TestTables {
public:
    // English, French, Japanese and Spanish, and a German that is switched off.
    static constexpr const char* kLanguages = R"({"languages": [
        {"name": "English", "code": "en", "enabled": true}, {"name": "French", "code": "fr", "enabled": true},
        {"name": "Japanese", "code": "ja", "enabled": true}, {"name": "Spanish", "code": "es", "enabled": true},
        {"name": "German", "code": "de", "enabled": false}]})";

    TestTables() : temp("velmora-l10n") {
        engine::UserData::SetDirectory(temp.Path());
        engine::KeyValueStore::ResetDefault();
        Localization::Instance().Reset();
        Write("Languages.json", kLanguages);
        Write("Level.json", R"({
            "level.paused": {"English": "Paused", "French": "Pause", "Japanese": "一時停止", "Spanish": "Pausa",
                             "German": "Pausiert"},
            "level.number": {"English": "Level {0}", "French": "Niveau {0}", "Japanese": "レベル{0}", "Spanish": "Nivel {0}"},
            "level.onlyEnglish": {"English": "Only in English", "French": ""}})");
    }
    ~TestTables() {
        Localization::Instance().Reset();
        engine::KeyValueStore::ResetDefault();
    }
    TestTables(const TestTables&) = delete;
    TestTables& operator=(const TestTables&) = delete;

    void Write(const std::string& name, const std::string& text) const { std::ofstream(temp.Path() / name) << text; }
    // Loads the written tables; fails the test when the language list did not read.
    void Load() const { ASSERT_TRUE(Localization::Instance().Load(temp.Path()).Ok()); }
    [[nodiscard]] const std::filesystem::path& Folder() const { return temp.Path(); }

private:
    testsupport::TempDirectory temp;
};

class LocalizationFixture : public ::testing::Test {
protected:
    static Localization& Package() { return Localization::Instance(); }
    void Write(const std::string& name, const std::string& text) const { tables.Write(name, text); }
    void Load() const { tables.Load(); }

    TestTables tables;
};

}  // namespace sdk::test
