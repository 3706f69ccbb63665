#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_slots.h"

namespace engine {

// The components of one scene that are enabled on active objects, by kind (concrete class), each
// kind in creation order. Lookups made every frame (the main camera, the light, the canvases, the
// stick, a button) read the few entries of their kind instead of searching the whole scene. The
// scene keeps it current as components come, go, and are enabled or disabled.
class ComponentIndex {
  public:
    // Adds `c` or drops it, to match whether it is enabled on an active object and not destroyed.
    void sync(Component& c);
    void remove(Component& c);
    // Drops the emptied entries, keeping every list's capacity; the scene calls it when it
    // compacts its own lists.
    void compact();
    // Empties every kind (the scene is torn down).
    void clear();
    // Every kind gets room for `factor` times the entries it has.
    void keepRoom(std::size_t factor);

    // The earliest-created indexed T (or subclass of T) that `accept` takes, skipping objects
    // about to be destroyed.
    template <class T, class Accept>
    T* first(Accept&& accept) const {
        static_assert(std::is_base_of_v<Component, T>);
        T* best = nullptr;
        std::uint64_t bestOrder = std::numeric_limits<std::uint64_t>::max();
        const std::vector<std::uint8_t>& kinds = matching<T>();
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            if (kinds[k] != kMatches) continue;
            for (const Entry& e : kinds_[k].entries) {
                if (e.order >= bestOrder) break;
                if (!e.component || pendingDestroy(*e.component)) continue;
                T& t = static_cast<T&>(*e.component);
                if (!accept(t)) continue;
                best = &t;
                bestOrder = e.order;
                break;
            }
        }
        return best;
    }
    template <class T>
    T* first() const {
        return first<T>([](const T&) { return true; });
    }

    // Every indexed T (or subclass), in creation order, into `out` (emptied first; a list kept
    // by the caller stops allocating once it has grown).
    template <class T>
    void collect(std::vector<T*>& out) const {
        static_assert(std::is_base_of_v<Component, T>);
        out.clear();
        const std::vector<std::uint8_t>& kinds = matching<T>();
        int kindsSeen = 0;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            if (kinds[k] != kMatches) continue;
            const std::size_t before = out.size();
            for (const Entry& e : kinds_[k].entries)
                if (e.component && !pendingDestroy(*e.component))
                    out.push_back(static_cast<T*>(e.component));
            if (out.size() > before) ++kindsSeen;
        }
        if (kindsSeen > 1)
            std::sort(out.begin(), out.end(),
                      [](const T* a, const T* b) { return orderOf(*a) < orderOf(*b); });
    }

    // Visits every indexed T (or subclass) that is not about to be destroyed: kind after kind,
    // each in creation order. `visit` only looks; it must not add, remove, enable or disable
    // components, as the lists it walks would move under it.
    template <class T, class Visit>
    void forEach(Visit&& visit) const {
        static_assert(std::is_base_of_v<Component, T>);
        const std::vector<std::uint8_t>& kinds = matching<T>();
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            if (kinds[k] != kMatches) continue;
            for (const Entry& e : kinds_[k].entries)
                if (e.component && !pendingDestroy(*e.component))
                    visit(static_cast<T&>(*e.component));
        }
    }

  private:
    static constexpr std::uint8_t kUnknown = 0, kMatches = 1, kOther = 2;
    struct Entry {
        std::uint64_t order;
        Component* component;  // null once removed, until the next compaction
    };
    struct Kind {
        std::vector<Entry> entries;
        std::size_t removed = 0;
        const Component* sample() const;
    };
    // For one type asked about: which kinds are that type or derive from it. A kind is judged
    // on one of its members, so it stays unknown while it has none.
    struct Query {
        bool (*matches)(const Component&) = nullptr;
        std::vector<std::uint8_t> kinds;
        std::size_t unknown = 0;  // entries of `kinds` still kUnknown
    };

    // Object creation order first, then the component's place on its object.
    static std::uint64_t orderOf(const Component& c);
    static bool pendingDestroy(const Component& c);
    Kind& kindOf(Component& c);
    void refine(Query& query) const;
    // By the type's slot, so a query asked every frame (the main camera, by every billboard)
    // costs no hashing of type names.
    template <class T>
    const std::vector<std::uint8_t>& matching() const {
        const std::size_t slot = TypeSlots<ComponentIndex>::of<T>();
        if (slot >= queries_.size()) queries_.resize(slot + 1);
        Query& query = queries_[slot];
        if (!query.matches)
            query.matches = [](const Component& c) {
                return dynamic_cast<const T*>(&c) != nullptr;
            };
        refine(query);
        return query.kinds;
    }

    std::vector<Kind> kinds_;
    std::unordered_map<std::type_index, std::int32_t> kindByType_;
    // A deque: growing it keeps the queries in place, and a caller may be walking one while an
    // `accept` asks about another type.
    mutable std::deque<Query> queries_;
};

}  // namespace engine
