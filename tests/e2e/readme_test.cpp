#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/command_help.h"
#include "support/test_support.h"

namespace {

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
    EXPECT_EQ(text.rfind("make run\nmake test\n", 0), 0u);
    EXPECT_NE(text.find("\n## What works today\n"), std::string::npos);
}

// The command-line summary keeps up with the commands the program has.
TEST(ReadmeTest, ItsCommandLineListsEveryCommand) {
    const std::string text = readme();
    const auto block = text.find("\n## Command line\n");
    ASSERT_NE(block, std::string::npos);
    const std::string usage = text.substr(block, text.find("\n## ", block + 1) - block);
    for (const app::CommandHelp& command : app::allCommands())
        EXPECT_NE(usage.find("\nstackfort " + command.name), std::string::npos) << command.name;
}

}  // namespace
