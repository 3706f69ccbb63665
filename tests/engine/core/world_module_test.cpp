/*
 * Checks that a world builds its modules from the registrations below and finds them by type:
 * separate ones for each world, null for a type nobody registered, and a right answer even after
 * an earlier lookup came too soon.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"

namespace {

class LaterModule : public engine::WorldModule {};

// Registered before LaterModule: while it is made, the later one does not exist yet.
class EarlyModule : public engine::WorldModule {
  public:
    // Kept as a flag, because by the time a test can ask, the later module exists.
    explicit EarlyModule(engine::World& w)
        : world(&w), sawLaterWhileBuilding(w.module<LaterModule>() != nullptr) {}
    engine::World* world;
    bool sawLaterWhileBuilding;
};

class NeverRegistered : public engine::WorldModule {};

// Objects in one file are initialised top to bottom, so this registers before the next one; the
// second test relies on that order.
const engine::ModuleRegistration early("test-early", [](engine::World& w) {
    return std::make_unique<EarlyModule>(w);
});
const engine::ModuleRegistration later("test-later", [](engine::World&) {
    return std::make_unique<LaterModule>();
});

TEST(WorldModuleTest, EachWorldFindsItsOwnModulesAndOnlyThose) {
    engine::World first, second;
    for (engine::World* w : {&first, &second}) {
        EarlyModule* m = w->module<EarlyModule>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->world, w);
        EXPECT_EQ(w->module<EarlyModule>(), m);  // asked again, the same one
    }
    EXPECT_NE(first.module<LaterModule>(), second.module<LaterModule>());
    EXPECT_EQ(first.module<NeverRegistered>(), nullptr);
    EXPECT_EQ(first.module<NeverRegistered>(), nullptr);
}

TEST(WorldModuleTest, AModuleMissingWhileTheWorldIsBuiltIsFoundOnceItExists) {
    engine::World world;
    EXPECT_FALSE(world.module<EarlyModule>()->sawLaterWhileBuilding);
    EXPECT_NE(world.module<LaterModule>(), nullptr);
}

}  // namespace
