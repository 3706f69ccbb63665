#include "bot/round_planner.h"

#include <algorithm>
#include <limits>

namespace bot {

namespace {

float flatDistance(const glm::vec3& to, const glm::vec3& from) {
    const glm::vec3 d = to - from;
    return glm::length(glm::vec2(d.x, d.z));
}

// Close enough to the marker: the character's own width.
constexpr float kOnTheMarker = 0.8f;

}  // namespace

bool RoundPlanner::inside(const Spot& spot, const glm::vec3& p) {
    const engine::Bounds& area = spot.area;
    // A margin of a quarter of the area, at most half a unit, so the character's capsule is well
    // within the volume and not flickering across its edge.
    const glm::vec3 half = area.size() * 0.5f;
    const float mx = std::min(0.5f, half.x * 0.5f);
    const float mz = std::min(0.5f, half.z * 0.5f);
    return p.x > area.min.x + mx && p.x < area.max.x - mx && p.z > area.min.z + mz &&
           p.z < area.max.z - mz && flatDistance(spot.standAt, p) < kOnTheMarker;
}

const Source* RoundPlanner::bestSource(const LevelSurvey& survey, const game::ResourceData* kind,
                                       std::span<const std::uint32_t> avoided) const {
    // Items lying ready beat a centre that has yet to make them; nearer beats farther.
    const Source* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Source& s : survey.sources()) {
        if (s.kind != kind || std::find(avoided.begin(), avoided.end(), s.id) != avoided.end() ||
            (s.ready < 1 && !s.renewable))
            continue;
        const float score =
            flatDistance(s.spot.standAt, survey.playerPosition()) + (s.ready > 0 ? 0.f : 1000.f);
        if (score < bestScore) {
            bestScore = score;
            best = &s;
        }
    }
    return best;
}

const Need* RoundPlanner::nextNeed(const LevelSurvey& survey,
                                   std::span<const std::uint32_t> avoided) const {
    // The first requirement, in the level's order, that can be met now: one that takes items
    // before one that is firing, and feeding a tech building's levels only when nothing that
    // brings a castle down is left to do. Sources given up on count only when nothing else can
    // be done: they may have been out of reach for a moment only. Failing all, the first one at
    // all, to wait by.
    for (std::span<const std::uint32_t> passedOver : {avoided, std::span<const std::uint32_t>{}}) {
        auto obtainable = [&](const Need& n) {
            return survey.carried(n.kind) > 0 || bestSource(survey, n.kind, passedOver);
        };
        for (bool levelsUp : {false, true})
            for (bool accepting : {true, false})
                for (const Need& n : survey.needs())
                    if (n.levelsUp == levelsUp && n.accepting == accepting && obtainable(n))
                        return &n;
    }
    return survey.needs().empty() ? nullptr : &survey.needs().front();
}

Plan RoundPlanner::plan(const LevelSurvey& survey, std::span<const std::uint32_t> avoided) const {
    Plan plan;
    const Need* need = nextNeed(survey, avoided);
    if (!need) return plan;
    const int have = survey.carried(need->kind);
    const int wanted = std::min(need->missing, have + survey.room(need->kind));
    const Source* source = bestSource(survey, need->kind, avoided);
    // Empty-handed with only given-up sources of the kind left: try them again.
    if (!source && have == 0) source = bestSource(survey, need->kind, {});
    const bool deliver = have >= wanted || (have > 0 && !source);
    plan.hasGoal = true;
    if (deliver || !source) {
        plan.goal = need->spot;
        plan.goalId = need->site;
        if (!need->accepting || have == 0)
            plan.phase = BotPhase::Wait;
        else
            plan.phase =
                inside(need->spot, survey.playerPosition()) ? BotPhase::Feed : BotPhase::Carry;
    } else {
        plan.phase = BotPhase::Gather;
        plan.goal = source->spot;
        plan.goalId = source->id;
    }
    return plan;
}

}  // namespace bot
