/*
 * Holds the README to what the program really does. Some tests search its text for fixed openings,
 * headings and command names; others run the program in a temporary user folder and look for its
 * output lines, summary keys and saved file names in the text. Figures that vary are compared by
 * shape, with every run of digits reduced to one letter.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/command_help.h"
#include "support/test_support.h"

namespace {

// The README is looked up beside the test directory. A file that cannot be opened gives an empty
// string, not an error.
std::string readme() {
    std::ifstream in(std::filesystem::path(STACKFORT_TEST_DIR).parent_path() / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A newcomer reads the first lines only: the two commands come first, then what works.
TEST(ReadmeTest, OpensWithTheTwoCommandsAndSaysWhatWorksToday) {
    const std::string text = readme();
    ASSERT_FALSE(text.empty());
    // Searching backwards from position 0 can match only at the very start, so even a title above
    // the commands fails this.
    EXPECT_EQ(text.rfind("make run\nmake test\n", 0), 0u);
    EXPECT_NE(text.find("\n## What works today\n"), std::string::npos);
}

// The command-line summary keeps up with the commands the program has.
TEST(ReadmeTest, ItsCommandLineListsEveryCommand) {
    const std::string text = readme();
    const auto block = text.find("\n## Command line\n");
    ASSERT_NE(block, std::string::npos);
    // The search for the next heading starts one past block, or it would find this heading again
    // and cut an empty section. With no later heading, substr runs to the end of the text.
    const std::string usage = text.substr(block, text.find("\n## ", block + 1) - block);
    for (const app::CommandHelp& command : app::allCommands())
        EXPECT_NE(usage.find("\nstackfort " + command.name), std::string::npos) << command.name;
}

// Figures change with the levels' tuning; the shape of a line is what the README promises.
std::string shapeOf(const std::string& line) {
    // For example, "12.5 s" and "3.0 s" both become "N.N s".
    return std::regex_replace(line, std::regex("[0-9]+"), "N");
}

TEST(ReadmeTest, WhatHeadlessPlayPrintsIsWhatItShows) {
    testing_support::TempDir user;
    // Both display variables are removed so that play runs headless even on a desktop.
    const auto r = testing_support::runProgram(
        "env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", STACKFORT_BINARY, "play", "--level", "0",
                "--seconds", "1", "--user-dir", user.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream out(r.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    std::string shown;
    // Stops at the first README line of the same shape; if there is none, the comparison after the
    // loop fails.
    for (std::istringstream text(readme()); std::getline(text, shown);)
        if (shapeOf(shown) == shapeOf(lines[1])) break;
    EXPECT_EQ(shapeOf(shown), shapeOf(lines[1])) << "no progress line like\n" << lines[1];
    EXPECT_NE(readme().find("\n" + lines[0] + "\n"), std::string::npos) << lines[0];
    const nlohmann::json summary = nlohmann::json::parse(lines[2]);
    for (const auto& [key, value] : summary.items())
        EXPECT_NE(readme().find("`" + key + "`"), std::string::npos) << key;
}

TEST(ReadmeTest, NamesEveryFileTheUserDataFolderHolds) {
    testing_support::TempDir user;
    const auto r = testing_support::runStackfort({"sim", "--level", "0", "--bot", "--seconds",
                                                  "120", "--stop-on", "game_finished", "--user-dir",
                                                  user.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = readme();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(user.path())) {
        ++files;
        const std::string name = entry.path().filename().string();
        EXPECT_NE(text.find("`" + name + "`"), std::string::npos) << name;
    }
    // An empty folder would pass the loop without checking a single name.
    EXPECT_GE(files, 3);
}

}  // namespace
