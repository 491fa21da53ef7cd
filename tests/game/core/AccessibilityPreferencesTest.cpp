// The accessibility choices in the key/value store: each under its own key (the profile untouched), read back by
// the next run, applied to text size and vibration, announced on change, and a wrong stored value read as the
// default with one log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilityPreferences.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "tests/game/core/AccessibilityStore.h"

namespace game::test {
namespace {

using Flag = bool AccessibilityPreferences::*;

// One row per preference lets the tests run the same steps for all of them: the member pointer
// reads the flag from any preferences value, the function pointer writes it, and the key finds it
// in the store.
struct Choice {
    const char* name;
    std::string_view key;
    Flag flag;
    void (*set)(bool);
};

// The defaults differ, haptics on and the other two off, so the tests take the expected value from
// a default object and not from a constant.
const Choice kChoices[] = {
    {"larger text", AccessibilityPreferences::kLargeTextKey, &AccessibilityPreferences::largeText,
     &AccessibilityPreferences::SetLargeText},
    {"haptics", AccessibilityPreferences::kHapticsKey, &AccessibilityPreferences::haptics,
     &AccessibilityPreferences::SetHaptics},
    {"reduce motion", AccessibilityPreferences::kReduceMotionKey, &AccessibilityPreferences::reduceMotion,
     &AccessibilityPreferences::SetReduceMotion},
};

TEST(AccessibilityPreferencesTest, EachChoiceIsStoredUnderItsOwnKeyAnnouncedAndReadBackByTheNextRun) {
    AccessibilityStore store;
    const AccessibilityPreferences defaults;
    EXPECT_FALSE(defaults.largeText);
    EXPECT_TRUE(defaults.haptics);
    EXPECT_FALSE(defaults.reduceMotion);
    for (const Choice& choice : kChoices) {
        SCOPED_TRACE(choice.name);
        std::vector<AccessibilityPreferences> heard;
        // The listener is declared after the list it fills by reference, so it is destroyed first.
        // Both belong to one pass of the loop, and each choice starts counting from zero.
        engine::Subscription listening(AccessibilityPreferences::Changed,
                                       [&](const AccessibilityPreferences& now) { heard.push_back(now); });
        // The opposite of the default is written, because a value equal to it could not be told
        // from one that was never stored.
        const bool changed = !(defaults.*choice.flag);
        choice.set(changed);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].*choice.flag, changed);
        choice.set(changed);
        EXPECT_EQ(heard.size(), 1u) << "setting the same value again announces nothing";
        // The fallback of -1 sets a missing key apart from a stored 0, which is what turning
        // haptics off leaves behind.
        EXPECT_EQ(engine::KeyValueStore::Default().GetInt(choice.key, -1), changed ? 1 : 0);

        AccessibilityStore::Restart();
        EXPECT_EQ(AccessibilityPreferences::Current().*choice.flag, changed) << "survives a restart";
        choice.set(defaults.*choice.flag);
        AccessibilityStore::Restart();
        // The whole object is compared, so a setter that also changed one of the other flags is
        // caught here; the next choice then starts from the defaults.
        EXPECT_EQ(AccessibilityPreferences::Current(), defaults);
    }
}

TEST(AccessibilityPreferencesTest, TheChoicesApplyToTextSizeAndVibrationAndLeaveTheProfileAlone) {
    AccessibilityStore store;
    PlayerModel profile;
    profile.currentLevel = 7;
    ASSERT_TRUE(Utility::SaveGameData(profile));
    // The profile is stored under the application identifier; its text is taken before any choice
    // is set and compared afterwards.
    const std::string saved = engine::KeyValueStore::Default().GetString(engine::Device::ApplicationIdentifier());

    AccessibilityPreferences::SetLargeText(true);
    AccessibilityPreferences::SetHaptics(false);
    AccessibilityPreferences::SetReduceMotion(true);
    EXPECT_FLOAT_EQ(engine::Text::SizeScale(), AccessibilityPreferences::kLargeTextScale);
    EXPECT_FALSE(engine::Device::VibrationEnabled());
    EXPECT_EQ(engine::KeyValueStore::Default().GetString(engine::Device::ApplicationIdentifier()), saved)
        << "the stored profile is not touched";
    EXPECT_EQ(Utility::LoadGameData()->currentLevel, 7);

    AccessibilityPreferences::SetLargeText(false);
    AccessibilityPreferences::SetHaptics(true);
    EXPECT_FLOAT_EQ(engine::Text::SizeScale(), 1.0f);
    EXPECT_TRUE(engine::Device::VibrationEnabled());
}

TEST(AccessibilityPreferencesTest, AWrongStoredValueIsTheDefaultWithOneLogLine) {
    AccessibilityStore store;
    const AccessibilityPreferences defaults;
    for (const Choice& choice : kChoices) {
        // 2 and -1 are whole numbers but neither 0 nor 1, and yes is no number at all.
        for (const char* wrong : {"2", "yes", "-1", ""}) {
            SCOPED_TRACE(std::string(choice.name) + " holding \"" + wrong + "\"");
            engine::KeyValueStore::Default().SetString(choice.key, wrong);
            // The capture starts after the wrong value is written and is new for each value, so it
            // counts the lines of one restart.
            engine::LogCapture log;
            AccessibilityStore::Restart();
            // With haptics on by default, reading a wrong value simply as off would fail here.
            EXPECT_EQ(AccessibilityPreferences::Current().*choice.flag, defaults.*choice.flag);
            EXPECT_EQ(log.Count("[AccessibilityPreferences]"), 1);
            EXPECT_TRUE(log.Contains(std::string(choice.key))) << log.Text();
        }
        // A wrong value left behind could log its own line during the next choice's restarts and
        // spoil the count of one.
        engine::KeyValueStore::Default().DeleteKey(choice.key);
    }
}

}  // namespace
}  // namespace game::test
