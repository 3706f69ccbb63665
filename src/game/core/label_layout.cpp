#include "game/core/label_layout.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

namespace game {

namespace {

// How much a panel prefers last frame's place: at a near tie between going up and going down it
// keeps its side instead of leaping across at every small turn of the view. Below 1, so a panel
// that has room at its own place always takes it.
constexpr float kStickiness = 0.25f;
// Panels set exactly a gap apart touch, they do not overlap.
constexpr float kTouch = 0.01f;

}  // namespace

float LabelLayout::cost(const Panel& panel, glm::vec2 at) const {
    const glm::vec2 move = at - panel.natural.min;
    return glm::length(move) + kStickiness * glm::length(move - panel.offset);
}

float LabelLayout::overlap(const engine::Rect& r, float gap) const {
    const float reach = gap - kTouch;
    float area = 0.f;
    for (const engine::Rect& p : placed_) {
        const float w = std::min(r.max.x, p.max.x + reach) - std::max(r.min.x, p.min.x - reach);
        const float h = std::min(r.max.y, p.max.y + reach) - std::max(r.min.y, p.min.y - reach);
        if (w > 0.f && h > 0.f) area += w * h;
    }
    return area;
}

void LabelLayout::settle(std::vector<Panel>& panels, const engine::Rect& free, float gap) {
    placed_.clear();
    for (Panel& panel : panels) {
        const glm::vec2 size = panel.natural.size();
        const glm::vec2 lo = free.min + gap;
        // A panel larger than the free area keeps its top left inside it.
        const glm::vec2 hi = glm::max(lo, free.max - gap - size);
        // The nearest free place lies where the panel's edges meet those of the area or of a
        // placed panel, or straight along one axis from where it belongs: these are enough.
        xs_.assign({panel.natural.min.x, lo.x, hi.x});
        ys_.assign({panel.natural.min.y, lo.y, hi.y});
        for (const engine::Rect& p : placed_) {
            xs_.insert(xs_.end(), {p.min.x - gap - size.x, p.max.x + gap});
            ys_.insert(ys_.end(), {p.min.y - gap - size.y, p.max.y + gap});
        }
        glm::vec2 best = glm::clamp(panel.natural.min, lo, hi);
        float bestOverlap = std::numeric_limits<float>::max();
        float bestCost = std::numeric_limits<float>::max();
        for (float x : xs_) {
            for (float y : ys_) {
                const glm::vec2 at = glm::clamp(glm::vec2{x, y}, lo, hi);
                // With no free place left, the least covered one.
                const float covered = overlap({at, at + size}, gap);
                const float c = cost(panel, at);
                if (covered < bestOverlap || (covered == bestOverlap && c < bestCost)) {
                    best = at;
                    bestOverlap = covered;
                    bestCost = c;
                }
            }
        }
        panel.offset = best - panel.natural.min;
        placed_.push_back({best, best + size});
    }
}

}  // namespace game
