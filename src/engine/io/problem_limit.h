#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// A file with one fault repeated thousands of times (two thousand references to an ambiguous
// path) reports the first few problems of each kind and then one line saying how many more there
// are ("FILE: /pointer: ... and 1,990 more like: reference "/Box" matches 2000 objects"), so the
// report stays short enough to read. Problems of a kind differ only in quoted names and numbers.
// Only problems from `from` on are limited; a list limited before is limited again consistently.
class ProblemLimit {
  public:
    static constexpr std::size_t kPerKind = 10;
    static void apply(std::vector<std::string>& problems, std::size_t from = 0);
    // How many problems `line` stands for: the count of a line apply() wrote, else one.
    static std::size_t countOf(const std::string& line);
};

// "1,990": a count as a message shows it.
std::string countText(std::size_t n);

}  // namespace engine
