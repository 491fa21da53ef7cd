// The last attempt and the best run of a level in the user data folder.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/UserData.h"
#include "game/replay/ReplayStore.h"
#include "tests/support/TempDirectory.h"

namespace game::replay {
namespace {

// Saves hand-made attempts through ReplayStore and loads them back to check which one counts as a
// level's last and which as its best. Attempt builds a recording with a single pose at levelTime,
// and the fixture points the user data folder into its own temporary directory, so tests share no
// files. The comparison table drives the ranking: finished beats failed, then more hits left, then
// the shorter time, and a tie keeps the older run.
AttemptRecording Attempt(int level, bool completed, int hitsLeft, float levelTime) {
    AttemptRecording r;
    r.level = level;
    r.car = "Car1";
    r.completed = completed;
    r.hitsLeft = hitsLeft;
    r.levelTime = levelTime;
    RecordedPose p;
    p.time = levelTime;
    r.poses.push_back(p);
    return r;
}

class ReplayStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::UserData::SetDirectory(temp.Path() / "user"); }
    testsupport::TempDirectory temp;
};

TEST_F(ReplayStoreTest, FilesLiveInTheUserDataFolderOnePairPerLevel) {
    EXPECT_EQ(ReplayStore::LastPath(7), temp.Path() / "user" / "Replays" / "Lv 7 last.vmrp");
    EXPECT_EQ(ReplayStore::BestPath(7), temp.Path() / "user" / "Replays" / "Lv 7 best.vmrp");
}

TEST_F(ReplayStoreTest, TheBestRunIsTheCompletedOneWithMostHitsLeftThenShortestTime) {
    struct Case {
        const char* name;
        AttemptRecording kept;  // the best stored before (level 0: none)
        AttemptRecording next;
        bool nextBecomesBest;
    };
    const Case cases[] = {
        {"first completed run", Attempt(0, false, 0, 0), Attempt(3, true, 2, 40.0f), true},
        {"first attempt failed", Attempt(0, false, 0, 0), Attempt(3, false, 0, 12.0f), false},
        {"more hits left, slower", Attempt(3, true, 2, 40.0f), Attempt(3, true, 3, 90.0f), true},
        {"fewer hits left, faster", Attempt(3, true, 3, 40.0f), Attempt(3, true, 2, 10.0f), false},
        {"same hits, faster", Attempt(3, true, 3, 40.0f), Attempt(3, true, 3, 39.5f), true},
        {"same hits, slower", Attempt(3, true, 3, 40.0f), Attempt(3, true, 3, 40.5f), false},
        {"same hits, same time", Attempt(3, true, 3, 40.0f), Attempt(3, true, 3, 40.0f), false},
        {"failed after a best, faster and unhurt", Attempt(3, true, 0, 40.0f), Attempt(3, false, 5, 5.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows all use level 3, so a best left by the previous row would compete with this one.
        std::filesystem::remove_all(ReplayStore::Folder());
        if (c.kept.level != 0) {
            ASSERT_TRUE(ReplayStore::Save(c.kept).Ok());
        }
        // Saving succeeds for a failed attempt too: it still becomes the last one, whatever
        // happens to the best.
        ASSERT_TRUE(ReplayStore::Save(c.next).Ok());

        const engine::Result<AttemptRecording> last = ReplayStore::LoadLast(3);
        ASSERT_TRUE(last.Ok());
        EXPECT_EQ(last.Get().levelTime, c.next.levelTime);
        EXPECT_EQ(last.Get().completed, c.next.completed);

        const engine::Result<AttemptRecording> best = ReplayStore::LoadBest(3);
        // In "fewer hits left, faster" the kept run (3 hits, 40 s) stays expected against 2 hits
        // in 10 s. With nothing kept and a failed attempt, expected is null and loading the best
        // must fail.
        const AttemptRecording* expected = c.nextBecomesBest ? &c.next : (c.kept.level != 0 ? &c.kept : nullptr);
        ASSERT_EQ(best.Ok(), expected != nullptr);
        if (expected) {
            EXPECT_EQ(best.Get().hitsLeft, expected->hitsLeft);
            EXPECT_EQ(best.Get().levelTime, expected->levelTime);
        }
    }
}

TEST_F(ReplayStoreTest, LevelsKeepTheirOwnRuns) {
    ASSERT_TRUE(ReplayStore::Save(Attempt(3, true, 1, 30.0f)).Ok());
    // Level 4's run beats level 3's on both hits and time, so a best shared between levels would
    // show up as 5 hits below.
    ASSERT_TRUE(ReplayStore::Save(Attempt(4, true, 5, 20.0f)).Ok());
    ASSERT_TRUE(ReplayStore::LoadBest(3).Ok());
    EXPECT_EQ(ReplayStore::LoadBest(3).Get().hitsLeft, 1);
    EXPECT_EQ(ReplayStore::LoadBest(4).Get().hitsLeft, 5);
    EXPECT_FALSE(ReplayStore::LoadBest(5).Ok());
}

TEST_F(ReplayStoreTest, ADamagedBestIsReplacedByTheNextCompletedRun) {
    // An ofstream creates no directories, so the folder has to exist before the damaged file is
    // written.
    std::filesystem::create_directories(ReplayStore::Folder());
    // The temporary stream closes at the end of this statement, so the text is on disk before Save
    // looks at it.
    std::ofstream(ReplayStore::BestPath(3)) << "not a recording";
    engine::LogCapture log;
    // With no hits left and a slow 80 s, this run wins only because the stored best can't be read.
    ASSERT_TRUE(ReplayStore::Save(Attempt(3, true, 0, 80.0f)).Ok());
    EXPECT_EQ(log.Count("[Replay]"), 1);
    const engine::Result<AttemptRecording> best = ReplayStore::LoadBest(3);
    ASSERT_TRUE(best.Ok());
    EXPECT_EQ(best.Get().levelTime, 80.0f);
}

}  // namespace
}  // namespace game::replay
