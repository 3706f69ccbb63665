/*
 * Runs the shell script that checks include directions against small source trees built for the
 * purpose. Each case adds its files to two common ones in a temporary directory, the script is
 * started on that directory as a separate process, and its exit code and error output are compared
 * with the case. The files hold little more than an include line, since nothing is compiled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct DirectionCase {
    const char* name;
    Files files;  // beside a core class and a player header every case has
    bool holds;
    // Text that must occur somewhere in the error output, for a tree that passes as well as for
    // one that fails.
    std::string reported;
};

class GameFolderDirections : public ::testing::TestWithParam<DirectionCase> {};

// The direction check over a small tree of the game's folders: what it lets through, what it
// names.
TEST_P(GameFolderDirections, FollowTheTable) {
    const DirectionCase& c = GetParam();
    testing_support::TempDir src;
    src.write("engine/core/object.h", std::string("class Object {\n};\n"));
    src.write("game/player/health.h", std::string("#include \"game/core/game_context.h\"\n"));
    // The include targets need not exist in the tree: game_context.h, for one, is named but not
    // written here.
    for (const auto& [path, text] : c.files) src.write(path, text);
    // The script is found relative to the test directory fixed at build time, so the working
    // directory doesn't matter.
    const auto script =
        std::filesystem::path(STACKFORT_TEST_DIR) / ".." / "scripts" / "check_module_directions.sh";
    const auto result = testing_support::runProgram("bash", {script.string(), src.path().string()});
    // Compared both ways: a tree that breaks the rules must give a non-zero exit code, not just a
    // message.
    EXPECT_EQ(result.exitCode == 0, c.holds) << result.err;
    EXPECT_NE(result.err.find(c.reported), std::string::npos) << result.err;
}

// The first two cases are a pair: stations may include the player, but not the reverse. The ":1:"
// in a report is the line of the include, the first in its file. The names become test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameFolderDirections,
    ::testing::Values(
        DirectionCase{"StationsOnThePlayerAndCoreOnAll",
                      {{"game/stations/station.cpp", "#include \"game/player/health.h\"\n"},
                       {"game/core/game_manager.h", "#include \"game/stations/station.h\"\n"}},
                      true,
                      "module directions hold"},
        DirectionCase{"APlayerIncludingStationsWouldCloseACycle",
                      {{"game/stations/station.h", "#include \"game/player/health.h\"\n"},
                       {"game/player/health.cpp", "#include \"game/stations/station.h\"\n"}},
                      false,
                      "game/player/health.cpp:1: game/player may not include "
                      "game/stations/station.h"},
        DirectionCase{"AFolderBelowCoreReachingTheGameManager",
                      {{"game/weapons/turret.cpp", "#include \"game/core/game_manager.h\"\n"}},
                      false,
                      "game/weapons reaches core only through"},
        DirectionCase{"ASmallCoreHeaderCarryingAFolder",
                      {{"game/core/tag_manager.h", "#include \"game/player/health.h\"\n"}},
                      false,
                      "game/core/tag_manager.h:1: a header the folders below core include may "
                      "not include game/player/health.h"}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return info.param.name; });

}  // namespace
