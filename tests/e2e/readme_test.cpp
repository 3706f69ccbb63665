#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace {

// A newcomer reads the first lines only: the two commands come first, then what works.
TEST(ReadmeTest, OpensWithTheTwoCommandsAndSaysWhatWorksToday) {
    std::ifstream in(std::filesystem::path(STACKFORT_TEST_DIR).parent_path() / "README.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("make run\nmake test\n", 0), 0u);
    EXPECT_NE(text.str().find("\n## What works today\n"), std::string::npos);
}

}  // namespace
