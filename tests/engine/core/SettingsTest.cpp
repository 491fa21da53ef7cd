// Settings: the file's nesting bound, the overrides from "key=value" text, and identifiers that must be text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { Settings::Clear(); }
    // Writes a settings file and loads it.
    bool LoadText(const std::string& text) {
        const std::filesystem::path file = temp / "Settings.json";
        std::ofstream(file) << text;
        return Settings::Load(file.string());
    }
    testsupport::TempDirectory temp{"velmora-settings"};
};

// `levels` objects, one inside the other, the innermost holding "leaf": "deep".
std::string Nested(int levels) {
    std::string text;
    for (int i = 1; i < levels; ++i) text += "{\"a\":";
    text += "{\"leaf\":\"deep\"}";
    text.append(size_t(levels - 1), '}');
    return text;
}

TEST_F(SettingsTest, AFileNestedTooDeepIsRefusedWithOneLine) {
    ASSERT_TRUE(LoadText(Nested(Settings::MaxDepth)));
    std::string key;
    for (int i = 1; i < Settings::MaxDepth; ++i) key += "a.";
    EXPECT_EQ(Settings::GetString(key + "leaf"), "deep") << "the deepest accepted file reads as usual";

    for (const int levels : {Settings::MaxDepth + 1, 30000}) {
        SCOPED_TRACE(levels);
        LogCapture log;
        EXPECT_FALSE(LoadText(Nested(levels)));
        EXPECT_EQ(log.Count("is malformed: nested deeper than 64 levels"), 1) << log.Text();
        EXPECT_EQ(Settings::GetString(key + "leaf"), "deep") << "a refused file changes nothing";
    }
    // Deep arrays are bounded the same way (a non-text value is kept as its JSON text).
    LogCapture log;
    EXPECT_FALSE(LoadText("{\"list\":" + std::string(30000, '[') + std::string(30000, ']') + "}"));
    EXPECT_EQ(log.Count("nested deeper than"), 1);
}

TEST_F(SettingsTest, OverridesFromKeyValueText) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;  // null: refused
    };
    const Case cases[] = {{"links.privacy=https://x.example/p", "links.privacy", "https://x.example/p"},
                          {"empty=", "empty", ""},
                          {"formula=a=b", "formula", "a=b"},
                          {"=value", "", nullptr},
                          {"no assignment", "no assignment", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Status status = Settings::OverrideFrom(c.text);
        EXPECT_EQ(status.Ok(), c.value != nullptr);
        if (c.value) {
            EXPECT_EQ(Settings::GetString(c.key, "unset"), c.value);
        } else {
            EXPECT_NE(status.Failure().message.find("expected key=value"), std::string::npos);
            EXPECT_FALSE(Settings::Has(c.key));
        }
    }
}

// The identifier is the key of the saved profile: a value that is not usable text keeps the default key.
TEST_F(SettingsTest, AnApplicationIdentifierThatIsNotTextKeepsTheDefault) {
    const std::string fallback = "com.velmora.parking";
    for (const char* value : {"\"\"", "null", "42", "true", "[\"com.a\"]"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(LoadText(std::string("{\"applicationIdentifier\": ") + value + "}"));
        LogCapture log;
        EXPECT_EQ(Device::ApplicationIdentifier(), fallback);
        EXPECT_EQ(Device::ApplicationIdentifier(), fallback);
        EXPECT_EQ(log.Count("setting 'applicationIdentifier' must be non-empty text"), 1) << "said once";
    }
    ASSERT_TRUE(LoadText("{\"applicationIdentifier\": \"com.velmora.other\"}"));
    EXPECT_EQ(Device::ApplicationIdentifier(), "com.velmora.other");
    LogCapture log;
    ASSERT_TRUE(Settings::OverrideFrom("applicationIdentifier=").Ok());
    EXPECT_EQ(Device::ApplicationIdentifier(), fallback) << "an empty override is refused too";
    EXPECT_EQ(log.Count("must be non-empty text"), 1);
}

}  // namespace
}  // namespace engine
