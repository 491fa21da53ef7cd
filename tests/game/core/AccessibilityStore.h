// For tests of the accessibility choices: a key/value store of the test's own (never the user's), and the
// defaults again afterwards, so a choice made in one test does not leak into the next.
#pragma once

#include "engine/core/KeyValueStore.h"
#include "engine/core/UserData.h"
#include "game/core/AccessibilityPreferences.h"
#include "tests/support/TempDirectory.h"

namespace game::test {

class AccessibilityStore {
public:
    AccessibilityStore() {
        engine::UserData::SetDirectory(folder.Path());
        engine::KeyValueStore::ResetDefault();
        AccessibilityPreferences::Load();
    }
    ~AccessibilityStore() {
        engine::KeyValueStore::Default().DeleteKey(AccessibilityPreferences::kLargeTextKey);
        engine::KeyValueStore::Default().DeleteKey(AccessibilityPreferences::kHapticsKey);
        engine::KeyValueStore::Default().DeleteKey(AccessibilityPreferences::kReduceMotionKey);
        AccessibilityPreferences::Load();
        engine::KeyValueStore::ResetDefault();
    }
    AccessibilityStore(const AccessibilityStore&) = delete;
    AccessibilityStore& operator=(const AccessibilityStore&) = delete;

    // A new run on the same store: the store reopened and the choices read from it, as at start-up.
    static void Restart() {
        engine::KeyValueStore::ResetDefault();
        AccessibilityPreferences::Load();
    }

private:
    testsupport::TempDirectory folder{"velmora-access"};
};

}  // namespace game::test
