#include "engine/core/frame_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world_module.h"

namespace {

using engine::Stage;
using engine::stageBit;

// The frame as it must run. A module added to a stage, moved within one or a stage reordered
// changes the game's behaviour: update this table in the same change, knowingly.
TEST(FrameOrderTest, StagesAndTheirModulesRunInThisOrder) {
    struct Expected {
        std::string stage;
        std::vector<std::string> modules;
    };
    const std::vector<Expected> expected = {
        {"physics step", {"physics"}},
        {"after the physics step", {"routines"}},
        {"input", {"keyboard", "ui-input"}},
        {"after update", {"audio", "routines"}},
        {"animate", {"navigation", "tween", "animator"}},
        {"scene loaded", {"physics", "navigation", "animator", "weapon room"}},
        {"scene unloading", {"animator", "navigation", "physics", "tween"}},
        {"scene torn down", {"navigation", "routines"}},
        {"component disabled", {"routines"}},
    };
    std::vector<Expected> actual;
    for (const engine::StageOrder& s : engine::frameOrder()) {
        Expected e{std::string(s.name), {}};
        for (std::string_view m : s.modules) e.modules.emplace_back(m);
        actual.push_back(e);
    }
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].stage, expected[i].stage) << "stage " << i;
        EXPECT_EQ(actual[i].modules, expected[i].modules) << expected[i].stage;
        EXPECT_EQ(static_cast<std::size_t>(engine::frameOrder()[i].stage), i)
            << "the stages are listed in the order they run";
    }
}

// Every module the order places is one the engine registers, with a hook for that stage: a module
// renamed or a hook removed must not leave a stale place behind.
TEST(FrameOrderTest, EveryRegisteredModuleFitsTheOrder) {
    const auto& entries = engine::ModuleRegistry::instance().entries();
    for (const auto& e : entries) EXPECT_EQ(engine::misplacedModule(e.name, e.stages), "");
    for (const engine::StageOrder& s : engine::frameOrder())
        for (std::string_view m : s.modules)
            EXPECT_TRUE(std::ranges::any_of(entries, [&](const auto& e) { return e.name == m; }))
                << m << " is placed but not registered";
}

TEST(FrameOrderTest, AModuleMustBePlacedInEveryStageItHasAHookForAndNoOther) {
    struct Case {
        const char* module;
        engine::StageSet stages;
        const char* problem;  // a part of the complaint, or empty when the module fits
    };
    const Case cases[] = {
        {"keyboard", stageBit(Stage::Input), ""},
        {"a-service", 0, ""},
        {"a-newcomer", stageBit(Stage::Animate),
         "a-newcomer runs in the animate stage but the frame order does not place it there"},
        {"keyboard", stageBit(Stage::Input) | stageBit(Stage::AfterUpdate),
         "keyboard runs in the after update stage"},
        {"keyboard", 0, "keyboard is placed in the input stage but has no hook for it"},
    };
    for (const Case& c : cases) {
        const std::string problem = engine::misplacedModule(c.module, c.stages);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.module;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

}  // namespace
