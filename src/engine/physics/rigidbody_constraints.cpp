/*
 * Converts constraint flags to and from a JSON list of member names. Reading, writing and the
 * schema share one name table, so they agree on the spelling. "None" stands outside that table: it
 * is accepted and offered, but an empty list is what gets written for it.
 */
#include "engine/physics/rigidbody_constraints.h"

#include <array>
#include <string_view>

namespace engine {

namespace {
struct Member {
    std::string_view name;
    RigidbodyConstraints value;
};
// Composite members first so that writing picks the shortest list.
constexpr std::array<Member, 9> kMembers{{
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
}};
}  // namespace

// All or nothing: v keeps its old value if any entry is bad, yet the loop carries on so that every
// bad entry is reported. An empty list gives None, and repeated names are harmless.
void Codec<RigidbodyConstraints>::read(RigidbodyConstraints& v, const json& j, ReadContext& c) {
    if (!j.is_array()) return c.error("expected a list of RigidbodyConstraints member names");
    RigidbodyConstraints out = RigidbodyConstraints::None;
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        if (!j[i].is_string()) {
            c.error("expected a member name of RigidbodyConstraints");
            ok = false;
            continue;
        }
        const std::string name = j[i].get<std::string>();
        bool found = name == "None";
        for (const Member& m : kMembers)
            if (m.name == name) {
                out |= m.value;
                found = true;
            }
        if (!found) {
            c.error("\"" + name + "\" is not a member of RigidbodyConstraints");
            ok = false;
        }
    }
    if (ok) v = out;
}

json Codec<RigidbodyConstraints>::write(RigidbodyConstraints v, const WriteContext&) {
    json out = json::array();
    // Bits outside FreezeAll have no name to be written under.
    RigidbodyConstraints left = v & RigidbodyConstraints::FreezeAll;
    for (const Member& m : kMembers)
        if (hasAll(left, m.value)) {
            out.push_back(std::string(m.name));
            // Clearing the written bits stops a composite's parts from being listed again:
            // FreezePosition with FreezeRotationY gives just those two names, without the three
            // position axes.
            left &= ~m.value;
        }
    return out;
}

json Codec<RigidbodyConstraints>::schema() {
    json names = json::array({"None"});
    for (const Member& m : kMembers) names.push_back(std::string(m.name));
    return {{"type", "array"}, {"items", {{"enum", names}}}};
}

}  // namespace engine
