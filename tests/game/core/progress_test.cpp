/*
 * Checks how saved progress is read, defaulted and updated through a real file in a temporary user
 * data directory. The fixture redirects the process-wide directory for each test, and the tests
 * then either write the file by hand and load it, or go through the record calls and load what
 * those left behind. Captured log lines show whether a load complained.
 */
#include "game/core/progress.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/user_data.h"
#include "engine/platform/user_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct ProgressTest : ::testing::Test {
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    // Read while the fixture is constructed, so before SetUp changes the directory, and put back
    // by TearDown so later tests don't inherit the temporary one.
    fs::path previous = engine::UserData::directory();
    void SetUp() override { engine::UserData::setDirectory(dir.path()); }
    void TearDown() override { engine::UserData::setDirectory(previous); }
    void writeFile(const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a load follows.
        std::ofstream(engine::UserFile::pathOf(game::Progress::kFileName)) << text;
    }
};

TEST_F(ProgressTest, AMissingOrDamagedFileStartsAtLevelZeroWithOneLogLine) {
    struct Case {
        const char* text;  // null: no file at all
        const char* said;
    };
    // One bad key discards the whole file: in the last case "level" is a valid 2, yet the load
    // must still give level 0 with sound on. 99999999999 is a whole number but too large for a
    // 32-bit int.
    const Case cases[] = {
        {nullptr, "No saved progress"},
        {"", "damaged (not a JSON object)"},
        {"{\"level\": 3", "damaged (not a JSON object)"},
        {"[3]", "damaged (not a JSON object)"},
        {"{\"level\": -1}", "damaged (\"level\" is not a level number)"},
        {"{\"level\": \"2\"}", "damaged (\"level\" is not a level number)"},
        {"{\"level\": 2.5}", "damaged (\"level\" is not a level number)"},
        {"{\"level\": 99999999999}", "damaged (\"level\" is not a level number)"},
        {"{\"level\": 2, \"sound\": \"off\"}", "damaged (\"sound\" is not true or false)"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's file, so the null case really finds none; removing a missing
        // file is no error.
        fs::remove(engine::UserFile::pathOf(game::Progress::kFileName));
        if (c.text) writeFile(c.text);
        const std::size_t before = log.infos().size();
        const game::Progress p = game::Progress::load();
        EXPECT_EQ(p.level, 0) << (c.text ? c.text : "none");
        EXPECT_TRUE(p.sound);
        ASSERT_EQ(log.infos().size(), before + 1) << (c.text ? c.text : "none");
        EXPECT_NE(log.infos().back().find(c.said), std::string::npos) << log.infos().back();
        EXPECT_NE(log.infos().back().find("starting at level 0"), std::string::npos);
    }
}

TEST_F(ProgressTest, KeysLeftOutKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    writeFile("{\"level\": 4, \"colour\": \"blue\"}");
    const game::Progress p = game::Progress::load();
    EXPECT_EQ(p.level, 4);
    EXPECT_EQ(p.reached, 4);  // a level to start at has been reached
    EXPECT_TRUE(p.sound);
    EXPECT_TRUE(log.infos().empty());
}

TEST_F(ProgressTest, AWinMovesTheLevelOnAndTheFurthestReachedNeverBack) {
    game::Progress::recordSound(false);
    // Level and furthest reached go to 1 and 1, then 2 and 2, then 0 and 2. The sound setting
    // recorded first must survive all three wins.
    game::Progress::recordWin(0, 1);
    game::Progress::recordWin(1, 2);
    // The last level leads back to the first: where to start wraps, how far one got does not.
    game::Progress::recordWin(2, 0);
    game::Progress p = game::Progress::load();
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.reached, 2);
    EXPECT_FALSE(p.sound);
    // A scene from outside the build list changes nothing.
    game::Progress::recordWin(-1, 0);
    EXPECT_EQ(game::Progress::load().toJson(), p.toJson());
    // Winning a level earlier than the furthest one keeps the furthest.
    game::Progress::recordWin(0, 1);
    p = game::Progress::load();
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.reached, 2);
}

}  // namespace
