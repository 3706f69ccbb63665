/*
 * Compares JsonReader::parse with nlohmann's own parser on sound texts, and on bad texts checks
 * that it returns nothing and says where the trouble is. The caller passes in the problem list: a
 * sound text leaves it empty, a bad one adds lines that begin with a JSON pointer.
 */
#include "engine/io/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

TEST(JsonReaderTest, ASoundDocumentReadsAsTheLibraryReadsIt) {
    // 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed
    // one.
    const std::vector<std::string> texts = {
        "{}",
        "[]",
        "\"text\"",
        "-5",
        R"({"a": [1, -2, 3.5, "x", true, null, {"b": []}], "c": {"d": {"e": "f"}}, "g": 18446744073709551615})",
        R"([[[]], [{}], {"k": [[1, {"m": "a long string that does not fit in place"}]]}, ""])",
        R"({"escaped \"key\"": "\u00e9\n", "~/": {"": 0}})",
    };
    for (const std::string& text : texts) {
        std::vector<std::string> problems;
        const auto read = engine::JsonReader::parse(text, problems);
        // Stops the test here on failure, because *read below needs a value.
        ASSERT_TRUE(read) << text << ": " << (problems.empty() ? "" : problems.front());
        EXPECT_TRUE(problems.empty()) << text;
        EXPECT_EQ(*read, json::parse(text)) << text;
    }
}

// Each problem names where it is, as a JSON pointer into the document.
TEST(JsonReaderTest, EveryProblemNamesWhereItIs) {
    struct Case {
        std::string text;
        std::vector<std::string> problems;  // each line starts with one of these
    };
    // In a pointer "~" is written "~0" and "/" is written "~1", so the key a~b/c shows as a~0b~1c.
    // A missing value is placed where it would have stood: "[1, 2, ]" fails at /2.
    const std::vector<Case> cases = {
        {R"({"a": 1, "a": 2})", {"/a: duplicate key \"a\""}},
        {R"({"x": {"a": 1, "b": [2], "a": 3}, "y": [0, {"y": 1, "y": 2}]})",
         {"/x/a: duplicate key \"a\"", "/y/1/y: duplicate key \"y\""}},
        {R"({"a~b/c": 1, "a~b/c": 2})", {"/a~0b~1c: duplicate key \"a~b/c\""}},
        {R"([1, 2, ])", {"/2: malformed JSON: "}},
        {R"({"a": [1, {"b": tru}]})", {"/a/1/b: malformed JSON: "}},
        {R"({"a": [[], [0, 1e999]]})", {"/a/1/1: number out of range: "}},
        {R"({)", {"/: malformed JSON: "}},
        {std::string(600, '[') + std::string(600, ']'),
         {"/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        std::vector<std::string> problems;
        EXPECT_FALSE(engine::JsonReader::parse(c.text, problems));
        ASSERT_EQ(problems.size(), c.problems.size()) << (problems.empty() ? "" : problems[0]);
        // rfind from position 0 can match only at the front, so this is a starts-with check.
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << problems[i];
    }
    std::vector<std::string> problems;
    // 600 nested arrays pass the limit of 512; the table above checked only how the pointer
    // begins, this checks the reason.
    engine::JsonReader::parse(std::string(600, '[') + std::string(600, ']'), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(": values are nested deeper than 512 levels"), std::string::npos);
}

}  // namespace
