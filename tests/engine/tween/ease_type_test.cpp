/*
 * Checks the easing curves by value, by name and at their ends. A table of hand-computed points
 * pins the shape of selected curves. A walk over the type registry then holds all registered
 * curves to the same rules: 0 maps to 0, 1 maps to 1, and progress outside that range is clamped.
 * The last test covers the fallback for an unknown name.
 */
#include "engine/tween/ease_type.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/reflect/type_registry.h"
#include "support/test_support.h"

namespace {

using engine::EaseType;

struct EaseCase {
    const char* name;
    float at;
    float expected;
};

// Reference values worked out from the closed forms of each curve.
const EaseCase kCases[] = {
    {"linear", 0.5f, 0.5f},
    {"easeInQuad", 0.5f, 0.25f},
    {"easeOutQuad", 0.5f, 0.75f},
    {"easeInOutCubic", 0.25f, 0.0625f},  // 4 t^3
    {"easeInOutCubic", 0.5f, 0.5f},
    {"easeOutQuart", 0.5f, 0.9375f},
    {"easeInSine", 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
    {"easeOutExpo", 0.5f, 1.f - std::pow(2.f, -5.f)},
    {"easeInOutCirc", 0.5f, 0.5f},
    {"easeInOutCirc", 0.25f, (1.f - std::sqrt(0.75f)) / 2.f},
    {"easeInOutBack", 0.5f, 0.5f},
    {"easeInBack", 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},  // dips below 0 before rising
    {"easeOutBounce", 0.5f, 0.765625f},
    {"easeOutElastic", 0.5f, 1.015625f},  // overshoots: 1 + 2^-5 sin(...) with the sine at 1/2
};

// As an example of the table's numbers, easeOutQuart at 0.5 is 1 - 0.5^4 = 0.9375.
TEST(EaseType, NamedCurvesMatchTheirClosedForms) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.at));
        testing_support::LogCapture log;
        const EaseType type = engine::easeTypeFromName(c.name);
        // An unknown name also returns a usable curve, linear, so a misspelt table entry is caught
        // by the error it logs.
        EXPECT_TRUE(log.errors().empty());
        EXPECT_EQ(engine::easeTypeName(type), c.name);
        EXPECT_NEAR(engine::evaluateEase(type, c.at), c.expected, 1e-4f);
    }
}

TEST(EaseType, EveryRegisteredCurveStartsAtZeroAndLandsOnOne) {
    // Settings files name curves through the registry, so walk what it offers.
    const engine::EnumInfo* info = engine::TypeRegistry::instance().findEnum("EaseType");
    ASSERT_NE(info, nullptr);
    // The exact count makes this test fail when a curve is registered or removed, so the number
    // has to change along with the enum.
    EXPECT_EQ(info->members.size(), 31u);
    for (auto& [name, value] : info->members) {
        SCOPED_TRACE(name);
        const auto type = static_cast<EaseType>(value);
        EXPECT_EQ(engine::easeTypeName(type), name);
        // The ends are compared exactly, without a tolerance, because a finished tween has to land
        // on its goal and not merely near it.
        EXPECT_EQ(engine::evaluateEase(type, 0.f), 0.f);
        EXPECT_EQ(engine::evaluateEase(type, 1.f), 1.f);
        // Out of range progress is held at the ends rather than extrapolated.
        EXPECT_EQ(engine::evaluateEase(type, -0.5f), 0.f);
        EXPECT_EQ(engine::evaluateEase(type, 1.5f), 1.f);
    }
    ASSERT_NE(info->valueOf("easeOutElastic"), nullptr);
    EXPECT_EQ(static_cast<EaseType>(*info->valueOf("easeOutElastic")), EaseType::easeOutElastic);
}

TEST(EaseType, UnknownNameFallsBackToLinearWithAnError) {
    testing_support::LogCapture log;
    EXPECT_EQ(engine::easeTypeFromName("easeInOutWobble"), EaseType::linear);
    EXPECT_TRUE(log.hasError("easeInOutWobble"));
}

}  // namespace
