#include "fuzz/json_mutator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "support/test_support.h"

namespace {

using nlohmann::json;

std::string shippedLevel() {
    std::ifstream in(testing_support::dataDir() / "scenes/level1.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The harnesses' mutations keep a level JSON, and many change one number of it into another
// number and nothing else: what a designer's slip does, which byte flips rarely make.
TEST(JsonMutatorTest, MutatedLevelsStayJsonAndOftenDifferInOneNumberOnly) {
    const std::string level = shippedLevel();
    const json original = json::parse(level);
    int oneNumber = 0;
    for (unsigned seed = 0; seed < 400; ++seed) {
        std::string text = level;
        ASSERT_TRUE(fuzz::JsonMutator(seed).mutate(text));
        const json mutated = json::parse(text, nullptr, false);
        ASSERT_FALSE(mutated.is_discarded()) << "seed " << seed;
        const json patch = json::diff(original, mutated);
        if (patch.size() == 1 && patch[0]["op"] == "replace" && patch[0]["value"].is_number() &&
            original.at(json::json_pointer(patch[0]["path"].get<std::string>())).is_number())
            ++oneNumber;
    }
    EXPECT_GT(oneNumber, 100);
}

// A string cut in half mid-character (the fuzzer found it) is still written out as JSON.
TEST(JsonMutatorTest, StringsCutInsideACharacterStayJson) {
    for (unsigned seed = 0; seed < 400; ++seed) {
        std::string text = "{\"name\": \"\u00e9\u00e9\u00e9\", \"n\": 1}";
        ASSERT_TRUE(fuzz::JsonMutator(seed).mutate(text)) << seed;
        EXPECT_FALSE(json::parse(text, nullptr, false).is_discarded()) << seed << ": " << text;
    }
}

TEST(JsonMutatorTest, WhatIsNotJsonOrNestedTooDeepIsLeftToTheByteMutations) {
    for (std::string text :
         {std::string("{\"a\": [1, 2"), std::string(5000, '[') + std::string(5000, ']')}) {
        const std::string before = text;
        EXPECT_FALSE(fuzz::JsonMutator(1).mutate(text));
        EXPECT_EQ(text, before);
    }
}

}  // namespace
