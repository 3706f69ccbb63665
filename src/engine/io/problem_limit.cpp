/*
 * Shortens a problem list by keeping the first ten of each kind per file and folding the rest into
 * one summary line. apply() splits a message into place and text, cuts the text to its head and
 * strips names and digits from that to get the grouping key. Summaries written by an earlier pass
 * are recognised and add the number they stand for, not one.
 */
#include "engine/io/problem_limit.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {

constexpr std::string_view kMore = "... and ";
constexpr std::string_view kLike = " more like: ";

struct Parts {
    std::string_view place;  // "FILE: /pointer: "
    std::string_view what;
};

Parts split(std::string_view text) {
    const auto start = text.find(": /");
    // The search restarts at the slash so that it does not find the same separator again: "a.json:
    // /x: bad" splits into "a.json: /x: " and "bad".
    const auto end = start == std::string_view::npos ? start : text.find(": ", start + 2);
    if (end == std::string_view::npos) return {{}, text};
    return {text.substr(0, end + 2), text.substr(end + 2)};
}

// The part of a message that says what is wrong, before the details (": /A has no child ...",
// " (did you mean ...?)") that differ from one occurrence to the next.
std::string_view headOf(std::string_view what) {
    bool quoted = false;
    for (std::size_t i = 0; i < what.size(); ++i) {
        // Names in quotes may contain ": " or " (", so separators count only outside quotes.
        if (what[i] == '"') quoted = !quoted;
        if (!quoted && (what.substr(i, 2) == ": " || what.substr(i, 2) == " ("))
            return what.substr(0, i);
    }
    return what;
}

// The head without its quoted names and numbers.
std::string kindOf(std::string_view head) {
    std::string kind;
    bool quoted = false;
    for (const char c : head) {
        if (c == '"') quoted = !quoted;
        if ((quoted && c != '"') || std::isdigit(static_cast<unsigned char>(c))) continue;
        kind += c;
    }
    return kind;
}

// A line this limit wrote before: how many it stands for, and the message it stands for.
bool readSummary(std::string_view what, std::size_t& count, std::string_view& example) {
    if (what.substr(0, kMore.size()) != kMore) return false;
    std::string_view rest = what.substr(kMore.size());
    const auto like = rest.find(kLike);
    if (like == std::string_view::npos) return false;
    std::size_t n = 0;
    for (const char c : rest.substr(0, like)) {
        if (c == ',') continue;
        // Any other character means the text only resembles a summary. The outputs are still
        // untouched here, which lets countOf() fall back on its initial one.
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    count = n;
    example = rest.substr(like + kLike.size());
    return true;
}

}  // namespace

std::string countText(std::size_t n) {
    std::string digits = std::to_string(n);
    // Works from the right, so positions still to come do not shift: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::size_t ProblemLimit::countOf(const std::string& line) {
    std::size_t count = 1;
    std::string_view example;
    readSummary(split(line).what, count, example);
    return count;
}

void ProblemLimit::apply(std::vector<std::string>& problems, std::size_t from) {
    struct Kind {
        std::size_t shown = 0;
        std::size_t omitted = 0;
        std::size_t slot = 0;     // where its summary goes in `kept`
        std::string place, head;  // of the first problem it stands for
    };
    std::unordered_map<std::string, Kind> kinds;
    std::vector<std::string> kept(problems.begin(),
                                  problems.begin() + static_cast<std::ptrdiff_t>(from));
    for (std::size_t i = from; i < problems.size(); ++i) {
        const Parts p = split(problems[i]);
        std::size_t count = 1;
        std::string_view example = p.what;
        const bool summary = readSummary(p.what, count, example);
        const std::string_view head = headOf(example);
        const std::string_view file = p.place.substr(0, p.place.find(": /"));
        Kind& k = kinds[std::string(file) + '\n' + kindOf(head)];
        // An earlier summary is never kept as a shown problem, even when fewer than ten are; its
        // count goes to the omitted ones.
        if (!summary && k.shown < kPerKind) {
            ++k.shown;
            // The views in `p` and `head` point into this string, so it may be moved only once the
            // key is built.
            kept.push_back(std::move(problems[i]));
            continue;
        }
        if (k.omitted == 0) {
            // The total is known only after the loop, so an empty line holds the summary's place
            // at the first omitted problem.
            k.slot = kept.size();
            k.place = p.place;
            k.head = head;
            kept.emplace_back();
        }
        k.omitted += count;
    }
    // The map's order does not matter, since each summary goes to its own reserved slot.
    for (const auto& [key, k] : kinds)
        if (k.omitted > 0)
            kept[k.slot] =
                k.place + std::string(kMore) + countText(k.omitted) + std::string(kLike) + k.head;
    problems = std::move(kept);
}

}  // namespace engine
