#include "engine/io/name_suggestion.h"

#include <gtest/gtest.h>

namespace {

TEST(NameSuggestionTest, SuggestsOnlyPlausibleTypos) {
    const std::vector<std::string> names = {"moveSpeed", "Quarry", "WinGame", "LoseGame", "Wood"};
    const struct {
        std::string typed;
        std::string expected;
    } cases[] = {
        {"moveSpeeed", "moveSpeed"},  // one letter too many
        {"quarry", "Quarry"},         // case only
        {"WinGaem", "WinGame"},       // two letters swapped count as one edit
        {"LoseGam", "LoseGame"},
        {"Wod", "Wood"},
        {"Stone", ""},  // nothing close
        {"Wood", ""},   // the exact name is not a suggestion
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::closestName(c.typed, names), c.expected) << c.typed;
        EXPECT_EQ(engine::didYouMean(c.typed, names),
                  c.expected.empty() ? "" : " (did you mean " + c.expected + "?)")
            << c.typed;
    }
}

}  // namespace
