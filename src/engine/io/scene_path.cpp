/*
 * Turns path text into steps and finds the objects they lead to. parsePath() cuts at slashes,
 * parseStep() separates a trailing index from the name, and findAll() matches the steps from the
 * scene's roots through an index that lives for that one call.
 */
#include "engine/io/scene_path.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/io/path_index.h"

namespace engine {

namespace {

PathStep parseStep(const std::string& text) {
    const auto open = text.rfind('[');
    // Text without a well-formed index stays a name as a whole: "[2]" has nothing before the
    // bracket and "Wood[]" nothing inside it.
    if (open == std::string::npos || open == 0 || text.back() != ']' || open + 2 >= text.size())
        return {text, std::nullopt};
    const std::string digits = text.substr(open + 1, text.size() - open - 2);
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return {text, std::nullopt};
    // Up to nine digits always fit std::stoul.
    if (digits.size() > 9) return {text, std::nullopt};
    return {text.substr(0, open), static_cast<std::size_t>(std::stoul(digits))};
}

}  // namespace

std::vector<PathStep> parsePath(const std::string& path) {
    std::vector<PathStep> steps;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(begin, end - begin);
        if (!part.empty() && part != ".") steps.push_back(parseStep(part));
        begin = end + 1;
    }
    return steps;
}

std::vector<GameObject*> findAll(const Scene& scene, const std::string& path) {
    std::vector<GameObject*> out;
    PathIndex(scene).match(nullptr, parsePath(path), 0, out);
    return out;
}

}  // namespace engine
