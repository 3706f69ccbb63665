#include "engine/core/component_index.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {

bool byOrder(std::uint64_t order, std::uint64_t other) { return order < other; }

}  // namespace

std::uint64_t ComponentIndex::orderOf(const Component& c) {
    return (static_cast<std::uint64_t>(c.gameObject().instanceId()) << 32) | c.instanceId();
}

bool ComponentIndex::pendingDestroy(const Component& c) {
    return c.gameObject().isDestroyPending();
}

const Component* ComponentIndex::Kind::sample() const {
    for (const Entry& e : entries)
        if (e.component) return e.component;
    return nullptr;
}

ComponentIndex::Kind& ComponentIndex::kindOf(Component& c) {
    if (c.indexKind_ < 0) {
        auto [it, fresh] = kindByType_.try_emplace(std::type_index(typeid(c)),
                                                   static_cast<std::int32_t>(kinds_.size()));
        if (fresh) kinds_.emplace_back();
        c.indexKind_ = it->second;
    }
    return kinds_[static_cast<std::size_t>(c.indexKind_)];
}

void ComponentIndex::sync(Component& c) {
    // Every object has a transform; nothing looks them up by kind.
    if (&c == &c.transform()) return;
    if (!c.isActiveAndEnabled()) return remove(c);
    if (c.indexed_) return;
    c.indexed_ = true;
    std::vector<Entry>& entries = kindOf(c).entries;
    const std::uint64_t order = orderOf(c);
    // New objects come last, so this is nearly always an append.
    auto at = entries.end();
    if (!entries.empty() && entries.back().order >= order)
        at = std::lower_bound(entries.begin(), entries.end(), order,
                              [](const Entry& e, std::uint64_t o) { return byOrder(e.order, o); });
    if (at != entries.end() && at->order == order) {
        // Removed and added again before a compaction: its emptied entry is still in place.
        at->component = &c;
        --kindOf(c).removed;
        return;
    }
    entries.insert(at, Entry{order, &c});
}

void ComponentIndex::remove(Component& c) {
    if (!c.indexed_) return;
    c.indexed_ = false;
    Kind& kind = kindOf(c);
    const std::uint64_t order = orderOf(c);
    auto at = std::lower_bound(kind.entries.begin(), kind.entries.end(), order,
                               [](const Entry& e, std::uint64_t o) { return byOrder(e.order, o); });
    if (at == kind.entries.end() || at->component != &c) return;
    // Emptied, not erased: a burst of destroys would otherwise shift the list once per entry.
    at->component = nullptr;
    ++kind.removed;
}

void ComponentIndex::compact() {
    for (Kind& kind : kinds_) {
        if (kind.removed == 0) continue;
        std::erase_if(kind.entries, [](const Entry& e) { return e.component == nullptr; });
        kind.removed = 0;
    }
}

void ComponentIndex::keepRoom(std::size_t factor) {
    for (Kind& kind : kinds_) kind.entries.reserve(factor * kind.entries.size());
}

void ComponentIndex::clear() {
    // The kinds stay: components keep the number of theirs.
    for (Kind& kind : kinds_) {
        for (Entry& e : kind.entries)
            if (e.component) e.component->indexed_ = false;
        kind.entries.clear();
        kind.removed = 0;
    }
}

void ComponentIndex::refine(Query& query) const {
    if (query.kinds.size() < kinds_.size()) {
        query.unknown += kinds_.size() - query.kinds.size();
        query.kinds.resize(kinds_.size(), kUnknown);
    }
    if (query.unknown == 0) return;  // every kind judged: the common case, once a level runs
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        if (query.kinds[k] != kUnknown) continue;
        if (const Component* sample = kinds_[k].sample()) {
            query.kinds[k] = query.matches(*sample) ? kMatches : kOther;
            --query.unknown;
        }
    }
}

}  // namespace engine
