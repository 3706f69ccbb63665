/*
 * Takes a JSON text apart, changes one value or a few, and writes it back as JSON. mutate parses
 * the text, has collect gather pointers to its values and a pool of its strings, then hands each
 * picked value to the helper for its type. The pointers lead into the parsed document itself, so
 * helpers change it in place, and they hold only until a list or object has changed. The one
 * random generator is passed through every helper, so a seed and a text settle the whole result.
 */
#include "fuzz/json_mutator.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace fuzz {

namespace {

using nlohmann::json;

// Deeper documents are left to the byte mutations: taking them apart here would recurse too far.
constexpr std::size_t kDeepest = 200;

// The list must not be empty, as size() - 1 would wrap to a huge upper bound. The result refers
// into the list, so where a temporary is passed it has to be copied within the same statement.
template <class T>
const T& pick(std::mt19937& random, const std::vector<T>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// Every value of the document, and every string in it, outermost first.
bool collect(json& root, std::vector<json*>& nodes, std::vector<std::string>& strings) {
    // An explicit stack of value and depth stands in for recursion. A parent is recorded before
    // its children, and the last child is visited first. The pointers stay good because nothing is
    // changed during the walk.
    std::vector<std::pair<json*, std::size_t>> pending = {{&root, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        // The root has depth 0, so depth 200 is still taken and 201 ends the walk. The two lists
        // are then only partly filled and must not be used.
        if (depth > kDeepest) return false;
        nodes.push_back(node);
        if (node->is_string()) strings.push_back(node->get<std::string>());
        if (node->is_object())
            for (auto& [key, value] : node->items()) {
                // Keys and string values share one pool, so a key can turn up as a value and the
                // reverse. Repeats are kept, which makes a frequent name likelier to be picked.
                strings.push_back(key);
                pending.emplace_back(&value, depth + 1);
            }
        else if (node->is_array())
            for (json& value : *node) pending.emplace_back(&value, depth + 1);
    }
    return true;
}

// Sums and products wrap rather than overflow: the value only has to be some other integer.
std::int64_t wrapped(std::uint64_t v) { return static_cast<std::int64_t>(v); }

// Adding, subtracting and multiplying go through unsigned arithmetic, as signed overflow is
// undefined: the largest 64-bit value plus one comes out as the smallest. The result can equal the
// input, since 0 negated or times ten is still 0.
std::int64_t otherInteger(std::mt19937& random, std::int64_t v) {
    const std::vector<std::int64_t> limits = {0,
                                              1,
                                              -1,
                                              2,
                                              3,
                                              31,
                                              32,
                                              255,
                                              256,
                                              1000,
                                              65535,
                                              100000,
                                              1000000,
                                              2147483647,
                                              -2147483648LL,
                                              2147483648LL,
                                              4294967296LL};
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            return wrapped(static_cast<std::uint64_t>(v) + 1);
        case 1:
            return wrapped(static_cast<std::uint64_t>(v) - 1);
        case 2:
            return wrapped(0 - static_cast<std::uint64_t>(v));
        case 3:
            return wrapped(static_cast<std::uint64_t>(v) * 10);
        case 4:
            return std::uniform_int_distribution<std::int64_t>(-1000, 1000)(random);
        default:
            return pick(random, limits);
    }
}

// A product beyond the range of double becomes infinity, as 1e308 times ten does. The JSON library
// writes that as null, so the text still parses.
double otherFloat(std::mt19937& random, double v) {
    const std::vector<double> limits = {0.0,  1.0, -1.0, 0.5,  1e-6,   1e-30,   3000.0, 1e5,
                                        -1e5, 1e6, 1e9,  1e30, 3.4e38, -3.4e38, 1e300};
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            return -v;
        case 1:
            return v * 10.0;
        case 2:
            return v / 10.0;
        case 3:
            return v + std::uniform_real_distribution<double>(-10.0, 10.0)(random);
        case 4:
            return std::uniform_real_distribution<double>(-1000.0, 1000.0)(random);
        default:
            return pick(random, limits);
    }
}

std::string otherString(std::mt19937& random, const std::string& v,
                        const std::vector<std::string>& strings) {
    // Three of the seven outcomes fall to the default, so another string of the document is the
    // likeliest result. That swaps names which exist, such as one path for another.
    switch (std::uniform_int_distribution<int>(0, 6)(random)) {
        case 0:
            // The cut counts bytes, not characters: "abcd" gives "ab", and a single byte gives an
            // empty string.
            return v.substr(0, v.size() / 2);
        case 1:
            return v + v;
        case 2:
            return v + "[1]";
        case 3:
            return pick(random, std::vector<std::string>{"", ".", "./", "/", "..", "\x1b[2J"});
        default:
            return pick(random, strings);
    }
}

void mutateList(std::mt19937& random, json& list) {
    const std::size_t n = list.size();
    // An empty list can only grow: how is then 0, and the return below comes before n - 1 could
    // wrap. So [] becomes [0], while a filled list may repeat its last element.
    const int how = std::uniform_int_distribution<int>(0, n == 0 ? 0 : 3)(random);
    if (how == 0) {
        list.push_back(n == 0 ? json(0) : list[n - 1]);
        return;
    }
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    if (how == 1) list.erase(at);
    // Appending leaves the element at its index, so all ten copies are alike: a list of 2 grows to
    // 12.
    if (how == 2)
        for (int i = 0; i < 10; ++i) list.push_back(list[at]);
    // The copy goes right before its original, so [a, b, c] with at = 1 becomes [a, b, b, c].
    if (how == 3) list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), list[at]);
}

void mutateObject(std::mt19937& random, json& object, const std::vector<std::string>& strings) {
    // A filled object gets the three outcomes equally often: a third here, then half of the rest
    // each for removing and renaming a key.
    if (object.empty() || std::uniform_int_distribution<int>(0, 2)(random) == 0) {
        // The new key takes a copy of the first member's value, or 1 in an empty object. If the
        // picked name is already a key, its value is replaced and the object does not grow.
        object[pick(random, strings)] = object.empty() ? json(1) : object.begin().value();
        return;
    }
    auto it = object.begin();
    std::advance(it, std::uniform_int_distribution<std::size_t>(0, object.size() - 1)(random));
    // Copied, because erasing the member destroys the key the iterator refers to.
    const std::string key = it.key();
    if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
        object.erase(key);
        return;
    }
    // The value is moved out before the erase destroys it. If the new name is already in use, that
    // member is overwritten and the object ends up one key shorter.
    json value = std::move(it.value());
    object.erase(key);
    object[pick(random, strings)] = std::move(value);
}

}  // namespace

bool JsonMutator::mutate(std::string& text) {
    // With exceptions off, broken JSON comes back as a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return false;
    std::vector<json*> nodes;
    std::vector<std::string> strings;
    if (!collect(doc, nodes, strings)) return false;
    // A document such as [1, 2] holds no strings, and pick needs at least one.
    if (strings.empty()) strings.push_back("x");
    // A few changes at once now and then, so that a count and the values it counts move together.
    const int changes = std::uniform_int_distribution<int>(0, 3)(random_) == 0 ? 3 : 1;
    std::vector<json*> numbers;
    for (json* n : nodes)
        if (n->is_number()) numbers.push_back(n);
    // Scalars are overwritten where they stand, so later rounds can use the same pointers, even to
    // the same value again. A change that leaves a list or object ends the loop.
    for (int i = 0; i < changes; ++i) {
        // Numbers half the time: they are what a level's size, speed and count come from.
        const bool number = !numbers.empty() && std::uniform_int_distribution<int>(0, 1)(random_);
        // nodes holds at least the root, so it can always be picked from, and the root itself may
        // be the value changed.
        json& node = *pick(random_, number ? numbers : nodes);
        switch (node.type()) {
            case json::value_t::number_integer:
            case json::value_t::number_unsigned:
                // An unsigned number above the signed range is read wrapped: 18446744073709551615
                // arrives as -1.
                node = otherInteger(random_, node.get<std::int64_t>());
                break;
            case json::value_t::number_float:
                node = otherFloat(random_, node.get<double>());
                break;
            case json::value_t::string:
                node = otherString(random_, node.get<std::string>(), strings);
                break;
            case json::value_t::boolean:
                node = !node.get<bool>();
                break;
            case json::value_t::array:
                mutateList(random_, node);
                break;
            case json::value_t::object:
                mutateObject(random_, node, strings);
                break;
            default:
                // Null has no other value of its own type, so it turns into an empty or zero value
                // of another.
                node = pick(random_, std::vector<json>{0, "", json::object(), json::array()});
        }
        // Lists and objects changed above may have moved the values the others point at.
        if (node.is_structured()) break;
    }
    // Halving a string may cut a character in two: written as a replacement character.
    text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    // True means the text was rewritten, without its original spacing, not that a value is sure to
    // differ.
    return true;
}

}  // namespace fuzz
