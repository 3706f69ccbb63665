/*
 * Scores each candidate by its edit distance from the typed name, letters compared without case,
 * and turns the nearest one within a length-based allowance into a ready-made hint. When nothing
 * is near enough, the result is an empty string.
 */
#include "engine/io/name_suggestion.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits (insert, delete, substitute, swap two neighbours) from one name to the other.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
            // Cell i, j holds the distance between the first i letters of a and the first j of b.
            // The extra case below prices a swap at one edit, so "nmae" is 1 away from "name", not
            // 2.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
                folded(a[i - 2]) == folded(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::string closestName(const std::string& typed, const std::vector<std::string>& candidates) {
    const std::size_t allowed = std::max<std::size_t>(1, typed.size() / 3);
    std::string best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string& c : candidates) {
        const std::size_t d = editDistance(typed, c);
        // The strict comparison keeps the earliest candidate on a tie. A name differing only in
        // case has distance 0 and is still offered.
        if (d < bestDistance && c != typed) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

std::string didYouMean(const std::string& typed, const std::vector<std::string>& candidates) {
    const std::string best = closestName(typed, candidates);
    return best.empty() ? "" : " (did you mean " + best + "?)";
}

}  // namespace engine
