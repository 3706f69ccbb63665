/*
 * Uses the standard library as the judge: normalDataPath must match lexically_normal on each path
 * of a fixed table, so no expected results are written by hand.
 */
#include "engine/io/data_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The short way for paths already normal must give what the library gives for every path.
TEST(DataPathTest, NormalFormIsTheLibrarys) {
    // Besides ordinary paths the table holds near misses: "a/..b/c" and "a/b./c" have dots beside
    // a slash but are plain names, while "a/../b" must shrink to "b".
    const std::vector<std::string> paths = {"prefabs/ai/unit.json",
                                            "a",
                                            "/a/b",
                                            "",
                                            ".",
                                            "..",
                                            "./a",
                                            "a/.",
                                            "a/./b",
                                            "a/../b",
                                            "../a",
                                            "a//b",
                                            "a/",
                                            "/",
                                            "//a",
                                            "a/b/..",
                                            ".hidden/x.json",
                                            "a/..b/c",
                                            "a/b./c"};
    // generic_string gives forward slashes on every platform, so the result does not depend on the
    // native separator.
    for (const std::string& p : paths)
        EXPECT_EQ(engine::normalDataPath(p),
                  std::filesystem::path(p).lexically_normal().generic_string())
            << '"' << p << '"';
}

}  // namespace
