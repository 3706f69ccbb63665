#include "bot/given_up_goals.h"

#include <algorithm>

#include "bot/level_survey.h"

namespace bot {

namespace {

// Farther than this from where it was given up, a source has been moved and may now be in reach.
constexpr float kMoved = 1.f;
// Room for the give-ups of a long visit, so looking them up every survey touches no heap.
constexpr std::size_t kTypical = 32;

}  // namespace

GivenUpGoals::GivenUpGoals() {
    goals_.reserve(kTypical);
    avoided_.reserve(kTypical);
}

void GivenUpGoals::add(std::uint32_t id, const glm::vec3& where) {
    const auto known =
        std::find_if(goals_.begin(), goals_.end(), [id](const Goal& g) { return g.id == id; });
    if (known != goals_.end())
        known->where = where;
    else
        goals_.push_back({id, where});
}

void GivenUpGoals::forget(std::uint32_t id) {
    std::erase_if(goals_, [id](const Goal& g) { return g.id == id; });
}

std::span<const std::uint32_t> GivenUpGoals::avoided(const LevelSurvey& survey) {
    avoided_.clear();
    std::erase_if(goals_, [&](const Goal& g) {
        const auto& sources = survey.sources();
        const auto source = std::find_if(sources.begin(), sources.end(),
                                         [&g](const Source& s) { return s.id == g.id; });
        if (source == sources.end()) return true;
        const glm::vec3 d = source->spot.standAt - g.where;
        if (glm::length(glm::vec2(d.x, d.z)) < kMoved) avoided_.push_back(g.id);
        return false;
    });
    return avoided_;
}

}  // namespace bot
