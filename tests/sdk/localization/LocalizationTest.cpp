// The localisation package: which names find a language, switching, texts with their fallbacks, formats, the
// tables' data errors and the language kept between runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/sdk/localization/LocalizationFixture.h"

namespace sdk::test {
namespace {

// Asks HasLanguage first, then has SetCurrentLanguage choose by the same spelling, so the two must
// agree on what a name finds.
TEST_F(LocalizationFixture, NamesMatchByNameOrCodeIgnoringRegionAndCase) {
    Load();
    struct Case {
        const char* name;
        const char* found;  // nullptr: no language
    };
    // A region is dropped whether it stands in brackets, after a hyphen or after an underscore,
    // and outer spaces are ignored. "(Canada)" is refused because no name is left without the
    // region, and "Fren" because the start of a name is not enough.
    const Case cases[] = {
        {"English", "English"}, {"french", "French"}, {"French (Canada)", "French"}, {"fr-CA", "French"},
        {"ja_JP", "Japanese"}, {"es", "Spanish"}, {" Spanish ", "Spanish"},
        {"German", nullptr},  // in the list but switched off
        {"de-DE", nullptr}, {"Klingon", nullptr}, {"", nullptr}, {"(Canada)", nullptr}, {"Fren", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Package().HasLanguage(c.name), c.found != nullptr);
        engine::LogCapture log;
        // Goes back to English before each switch. Without it the "German" case, which finds
        // nothing, would still read Spanish from the case before it.
        Package().Reset();
        Load();
        EXPECT_EQ(Package().SetCurrentLanguage(c.name), c.found != nullptr);
        EXPECT_EQ(Package().CurrentLanguage(), c.found ? c.found : "English");
    }
}

// The fixture's constructor resets the package and this test never calls Load, so CurrentLanguage
// itself has to trigger the reading. The data root must therefore be set before the first
// question.
TEST_F(LocalizationFixture, LoadsTheDataRootsTablesOnFirstUse) {
    // Nothing loaded: the first question reads the game's own tables.
    engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
    EXPECT_EQ(Package().CurrentLanguage(), "English");
    EXPECT_TRUE(Package().HasLanguage("Japanese"));
    ASSERT_EQ(Package().Languages().size(), 4u);
    for (const Localization::Language& language : Package().Languages()) EXPECT_TRUE(language.enabled) << language.name;
}

TEST_F(LocalizationFixture, SwitchingAnnouncesOnlyRealChanges) {
    Load();
    int changes = 0;
    // `changes` is declared before the subscription, so it outlives the callback that counts into
    // it.
    engine::Subscription listening(Localization::LanguageChanged, [&] { ++changes; });
    EXPECT_TRUE(Package().SetCurrentLanguage("Japanese"));
    EXPECT_EQ(Package().Text("level.paused"), "一時停止");
    // True means that the name was found, not that the language changed, so the count stays at 1.
    EXPECT_TRUE(Package().SetCurrentLanguage("ja-JP"));  // the same language by another name
    EXPECT_EQ(changes, 1);

    engine::LogCapture log;
    // A refused name keeps the language already chosen instead of going back to English.
    EXPECT_FALSE(Package().SetCurrentLanguage("German"));
    EXPECT_EQ(log.Count("no language \"German\""), 1);
    EXPECT_EQ(Package().CurrentLanguage(), "Japanese");
    EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationFixture, TextsFallBackToEnglishThenToTheKeyWarningOnce) {
    Load();
    ASSERT_TRUE(Package().SetCurrentLanguage("French"));
    EXPECT_EQ(Package().Text("level.paused"), "Pause");
    engine::LogCapture log;
    EXPECT_EQ(Package().Text("level.onlyEnglish"), "Only in English");  // French is empty
    EXPECT_FALSE(log.Contains("level.onlyEnglish"));
    EXPECT_EQ(Package().Text("level.nowhere"), "level.nowhere");
    // The second lookup gives the key again but adds no line, so a text asked for repeatedly does
    // not flood the log.
    EXPECT_EQ(Package().Text("level.nowhere"), "level.nowhere");
    EXPECT_EQ(log.Count("no text for key \"level.nowhere\""), 1);
    EXPECT_FALSE(log.Contains("[error]"));
}

TEST_F(LocalizationFixture, FormatsFillNumberedPlaceholders) {
    // Written before Load, which is when the tables are read. In "{0 {0}}" the outer brace opens
    // no valid placeholder, so just the inner {0} is replaced: "a" gives "{0 a}".
    Write("Format.json", R"({
        "format.two": {"English": "{1} of {0}, {1}!"},
        "format.odd": {"English": "{2} {x} {} {0 {0}} { 5"}})");
    Load();
    ASSERT_TRUE(Package().SetCurrentLanguage("Spanish"));
    EXPECT_EQ(Package().Format("level.number", {"12"}), "Nivel 12");
    // The key has no Spanish text, so the English template is filled: {1} is "3" both times and
    // {0} is "5".
    EXPECT_EQ(Package().Format("format.two", {"5", "3"}), "3 of 5, 3!");
    // Placeholders without an argument, and braces that are no placeholder, stay as written.
    EXPECT_EQ(Package().Format("format.odd", {"a"}), "{2} {x} {} {0 a} { 5");
    EXPECT_EQ(Package().Format("level.number", {}), "Nivel {0}");
}

// Problems inside a table are logged and skipped without failing the load, so the fixture's Load,
// which asserts success, can be used here.
TEST_F(LocalizationFixture, DataErrorsAreOneLineEachAndKeepTheFirstDefinition) {
    Write("Level.json", R"({
        "level.paused": {"English": "Paused"},
        "level.paused": {"English": "Second"},
        "level.bad": "not an object",
        "level.mixed": {"English": "Fine", "French": 3, "Dutch": "Gepauzeerd"}})");
    Write("Other.json", R"({"level.paused": {"English": "Third"}, "other.ok": {"English": "Other"}})");
    Write("Broken.json", R"({"broken": )");
    engine::LogCapture log;
    Load();
    // One line is for the repeat inside Level.json, the other for Other.json. "Paused" can win
    // over "Third" only if Level.json is read first, so the result rests on the order of the
    // files.
    EXPECT_EQ(log.Count("\"level.paused\" is defined twice"), 2);
    EXPECT_EQ(log.Count("Level.json: key \"level.bad\""), 1);
    EXPECT_EQ(log.Count("the French text is not a string"), 1);
    EXPECT_EQ(log.Count("unknown language Dutch"), 1);
    EXPECT_EQ(log.Count("Broken.json: not valid JSON"), 1);
    EXPECT_EQ(Package().Text("level.paused"), "Paused");
    EXPECT_EQ(Package().Text("level.mixed"), "Fine");
    EXPECT_EQ(Package().Text("other.ok"), "Other");
}

TEST_F(LocalizationFixture, AMissingLanguageListLeavesEnglishAndTheKeys) {
    std::filesystem::remove(tables.Folder() / "Languages.json");
    engine::LogCapture log;
    // Calls the package directly, since the fixture's Load would fail the test on this result.
    EXPECT_FALSE(Package().Load(tables.Folder()).Ok());
    EXPECT_TRUE(log.Contains("Languages.json"));
    EXPECT_FALSE(Package().HasLanguage("English"));
    // English stays the current name although it is not a known language, and Level.json, still in
    // the folder, gives no texts.
    EXPECT_EQ(Package().CurrentLanguage(), "English");
    EXPECT_EQ(Package().Text("level.paused"), "level.paused");
}

TEST_F(LocalizationFixture, TheChosenLanguageIsKeptInTheStoreOnceAskedTo) {
    Load();
    ASSERT_TRUE(Package().SetCurrentLanguage("French"));
    EXPECT_FALSE(engine::KeyValueStore::Default().HasKey(Localization::StoreKey));  // not asked to keep it yet

    // The call also turns keeping on: the Japanese chosen next goes into the store.
    Package().UseStoredLanguage();  // nothing stored: stays
    EXPECT_EQ(Package().CurrentLanguage(), "French");
    ASSERT_TRUE(Package().SetCurrentLanguage("Japanese"));
    EXPECT_EQ(engine::KeyValueStore::Default().GetString(Localization::StoreKey), "Japanese");

    // The next run: a fresh package applies what the last one kept.
    Package().Reset();
    Load();
    // Reset leaves the stored name alone and Load does not apply it; that takes UseStoredLanguage.
    EXPECT_EQ(Package().CurrentLanguage(), "English");
    Package().UseStoredLanguage();
    EXPECT_EQ(Package().CurrentLanguage(), "Japanese");

    // A stored name the tables no longer have leaves English, with one line.
    ASSERT_TRUE(engine::KeyValueStore::Default().SetString(Localization::StoreKey, "German"));
    // Without this reset the refused name would leave Japanese current, not English.
    Package().Reset();
    Load();
    engine::LogCapture log;
    Package().UseStoredLanguage();
    EXPECT_EQ(Package().CurrentLanguage(), "English");
    EXPECT_EQ(log.Count("no language \"German\""), 1);
}

}  // namespace
}  // namespace sdk::test
