#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"

// This folder registers no types of its own, so the registry holds exactly the game's and the
// engine's.
namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += "\n  " + n;
    return out;
}

// The schema, validate and the inspector all show these lines; a field without one shows nothing.
TEST(RegistryDescriptionsTest, EveryFieldAndOperationSaysWhatItDoes) {
    std::vector<std::string> missing;
    for (const engine::TypeInfo* t : engine::TypeRegistry::instance().all()) {
        for (const auto& f : t->fields)
            if (f.description.empty()) missing.push_back(t->name + "." + f.name);
        for (const auto& m : t->methods)
            if (m.description.empty()) missing.push_back(t->name + "." + m.name + "()");
    }
    EXPECT_EQ(joined(missing), "");
}

// Defaults are read from a freshly made instance: components (some fields read through their
// object), assets and records alike, for every field of every type that can be made.
TEST(RegistryDescriptionsTest, DefaultsComeFromAFreshInstance) {
    struct Row {
        const char* type;
        const char* field;
        engine::json expected;
    };
    const Row rows[] = {
        {"Health", "_maxHitPoints", 100},
        {"ResourceController", "collectTime", 0.5},
        {"NavAgent", "speed", 3.5},
        {"NavAgent", "destination", {0, 0, 0}},
        {"GameSettingsData", "showAnimSpeed", 1},
        {"Stack", "_resourceMaxCount", 0},
        {"Health", "hpBarSlider", nullptr},
    };
    auto& registry = engine::TypeRegistry::instance();
    for (const Row& r : rows) {
        const engine::TypeInfo* t = registry.find(r.type);
        ASSERT_NE(t, nullptr) << r.type;
        EXPECT_EQ(t->defaults().value(r.field, engine::json("missing")), r.expected)
            << r.type << "." << r.field;
    }
    std::vector<std::string> withoutDefault;
    for (const engine::TypeInfo* t : registry.all()) {
        const bool made =
            t->createComponent || t->createAsset || t->kind == engine::TypeKind::Record;
        if (!made) continue;
        for (const auto& f : t->fields)
            if (!t->defaults().contains(f.name)) withoutDefault.push_back(t->name + "." + f.name);
    }
    EXPECT_EQ(joined(withoutDefault), "");
}

}  // namespace
