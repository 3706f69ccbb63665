#include "engine/io/problem_limit.h"

#include <gtest/gtest.h>

namespace {

using engine::ProblemLimit;

std::vector<std::string> repeated(const std::string& file, const std::string& what, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(file + ": /objects/" + std::to_string(i) + ": reference \"/Box" +
                      std::to_string(i) + "\" " + what);
    return out;
}

// Problems of one kind differ in names and numbers only; each kind of each file keeps its first
// few and one line counts the rest.
TEST(ProblemLimitTest, EachKindOfEachFileKeepsAFewAndCountsTheRest) {
    std::vector<std::string> problems =
        repeated("a.json", "matches no object: /Box has no child", 25);
    for (auto& p : repeated("a.json", "matches 3 objects: /X[0], /X[1], /X[2]", 12))
        problems.push_back(p);
    for (auto& p : repeated("b.json", "matches no object", 11)) problems.push_back(p);
    problems.push_back("a.json: /objects/99/layer: layer must be 0..31");
    ProblemLimit::apply(problems);

    std::size_t noMatch = 0, several = 0, other = 0;
    std::vector<std::string> summaries;
    for (const std::string& p : problems) {
        if (p.find("... and ") != std::string::npos)
            summaries.push_back(p);
        else if (p.find("matches no object") != std::string::npos)
            ++noMatch;
        else if (p.find("matches 3 objects") != std::string::npos)
            ++several;
        else
            ++other;
    }
    EXPECT_EQ(noMatch, 2 * ProblemLimit::kPerKind);
    EXPECT_EQ(several, ProblemLimit::kPerKind);
    EXPECT_EQ(other, 1u);
    EXPECT_EQ(summaries, (std::vector<std::string>{
                             "a.json: /objects/10: ... and 15 more like: reference \"/Box10\" "
                             "matches no object",
                             "a.json: /objects/10: ... and 2 more like: reference \"/Box10\" "
                             "matches 3 objects",
                             "b.json: /objects/10: ... and 1 more like: reference \"/Box10\" "
                             "matches no object"}));
}

// A list limited once (a scene's load) and again after more problems join it and it is sorted
// (validate) still shows a few of each kind and counts every problem once.
TEST(ProblemLimitTest, LimitingAgainCountsEveryProblemOnce) {
    std::vector<std::string> problems = repeated("a.json", "matches no object", 30);
    ProblemLimit::apply(problems);
    for (auto& p : repeated("a.json", "matches no object", 5)) problems.push_back(p);
    std::sort(problems.begin(), problems.end());
    ProblemLimit::apply(problems);
    ASSERT_EQ(problems.size(), ProblemLimit::kPerKind + 1);
    std::size_t summaries = 0;
    for (const std::string& p : problems)
        if (p.find("... and 25 more like: ") != std::string::npos) ++summaries;
    EXPECT_EQ(summaries, 1u);
}

TEST(ProblemLimitTest, CountsReadWithThousandsSeparated) {
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1990, "1,990"}, {1234567, "1,234,567"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(engine::countText(n), text);
}

}  // namespace
