/*
 * Maps curve names to EaseType values and back, and evaluates a curve by passing the progress to
 * the matching tweeny easing. kNames is the shared table: both lookups scan it, and an initializer
 * at start-up hands it to the TypeRegistry. A new curve needs an enum member, a row in kNames with
 * the array size raised, and a case in evaluateEase.
 */
#include "engine/tween/ease_type.h"

#include <tweeny/easing.h>

#include <array>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

// One row for each of the 31 enum members. The size is written out, so a surplus row does not
// compile, but a missing one goes unnoticed and leaves a blank pair at the end.
constexpr std::array<std::pair<std::string_view, EaseType>, 31> kNames{{
    {"linear", EaseType::linear},
    {"easeInQuad", EaseType::easeInQuad},
    {"easeOutQuad", EaseType::easeOutQuad},
    {"easeInOutQuad", EaseType::easeInOutQuad},
    {"easeInCubic", EaseType::easeInCubic},
    {"easeOutCubic", EaseType::easeOutCubic},
    {"easeInOutCubic", EaseType::easeInOutCubic},
    {"easeInQuart", EaseType::easeInQuart},
    {"easeOutQuart", EaseType::easeOutQuart},
    {"easeInOutQuart", EaseType::easeInOutQuart},
    {"easeInQuint", EaseType::easeInQuint},
    {"easeOutQuint", EaseType::easeOutQuint},
    {"easeInOutQuint", EaseType::easeInOutQuint},
    {"easeInSine", EaseType::easeInSine},
    {"easeOutSine", EaseType::easeOutSine},
    {"easeInOutSine", EaseType::easeInOutSine},
    {"easeInExpo", EaseType::easeInExpo},
    {"easeOutExpo", EaseType::easeOutExpo},
    {"easeInOutExpo", EaseType::easeInOutExpo},
    {"easeInCirc", EaseType::easeInCirc},
    {"easeOutCirc", EaseType::easeOutCirc},
    {"easeInOutCirc", EaseType::easeInOutCirc},
    {"easeInBack", EaseType::easeInBack},
    {"easeOutBack", EaseType::easeOutBack},
    {"easeInOutBack", EaseType::easeInOutBack},
    {"easeInElastic", EaseType::easeInElastic},
    {"easeOutElastic", EaseType::easeOutElastic},
    {"easeInOutElastic", EaseType::easeInOutElastic},
    {"easeInBounce", EaseType::easeInBounce},
    {"easeOutBounce", EaseType::easeOutBounce},
    {"easeInOutBounce", EaseType::easeInOutBounce},
}};

// Settings assets name their curves; register the members so files can.
[[maybe_unused]] const bool registered = [] {
    // The registered numbers are the enum positions, from linear at 0 and easeInQuad at 1 to
    // easeInOutBounce at 30, so inserting or reordering members changes them.
    EnumInfo info{"EaseType", {}};
    for (auto& [name, value] : kNames)
        info.members.emplace_back(std::string(name), static_cast<int>(value));
    // Runs during static initialization. kNames is constexpr and therefore ready by then, whatever
    // order the files are initialized in.
    TypeRegistry::instance().addEnum(typeid(EaseType), std::move(info));
    return true;
}();

// The curve object is passed only so that its type can be deduced; the work is done by the static
// run of that type. Going from 0 to 1 makes the result the eased fraction itself, and the float
// literals keep the calculation in float.
template <class Curve>
float run(const Curve&, float t) {
    return Curve::run(t, 0.f, 1.f);
}

}  // namespace

float evaluateEase(EaseType type, float t) {
    // Snapping the ends matters for the curves whose formula misses them (Expo is 2^-10 off).
    if (t <= 0.f) return 0.f;
    // Progress beyond the end is held too: a long frame that brings t to 1.04 still gives 1
    // instead of running past the target.
    if (t >= 1.f) return 1.f;
    using E = tweeny::easing;
    // There is no default case, which lets the compiler warn about a member without one. A value
    // outside the enum falls through to the last return and behaves as linear.
    switch (type) {
        case EaseType::linear:
            return t;
        case EaseType::easeInQuad:
            // In, Out and InOut differ in where the change is slow: at t 0.5 the quadratic curves
            // give 0.25, 0.75 and 0.5.
            return run(E::quadraticIn, t);
        case EaseType::easeOutQuad:
            return run(E::quadraticOut, t);
        case EaseType::easeInOutQuad:
            return run(E::quadraticInOut, t);
        case EaseType::easeInCubic:
            return run(E::cubicIn, t);
        case EaseType::easeOutCubic:
            return run(E::cubicOut, t);
        case EaseType::easeInOutCubic:
            return run(E::cubicInOut, t);
        case EaseType::easeInQuart:
            return run(E::quarticIn, t);
        case EaseType::easeOutQuart:
            return run(E::quarticOut, t);
        case EaseType::easeInOutQuart:
            return run(E::quarticInOut, t);
        case EaseType::easeInQuint:
            return run(E::quinticIn, t);
        case EaseType::easeOutQuint:
            return run(E::quinticOut, t);
        case EaseType::easeInOutQuint:
            return run(E::quinticInOut, t);
        case EaseType::easeInSine:
            return run(E::sinusoidalIn, t);
        case EaseType::easeOutSine:
            return run(E::sinusoidalOut, t);
        case EaseType::easeInOutSine:
            return run(E::sinusoidalInOut, t);
        case EaseType::easeInExpo:
            return run(E::exponentialIn, t);
        case EaseType::easeOutExpo:
            return run(E::exponentialOut, t);
        case EaseType::easeInOutExpo:
            return run(E::exponentialInOut, t);
        case EaseType::easeInCirc:
            return run(E::circularIn, t);
        case EaseType::easeOutCirc:
            return run(E::circularOut, t);
        case EaseType::easeInOutCirc:
            return run(E::circularInOut, t);
        case EaseType::easeInBack:
            // Back leaves the 0..1 range: at t 0.5 this one gives about -0.088. Code that uses the
            // result as a colour or a fill has to cope with that.
            return run(E::backIn, t);
        case EaseType::easeOutBack:
            return run(E::backOut, t);
        case EaseType::easeInOutBack:
            return run(E::backInOut, t);
        case EaseType::easeInElastic:
            return run(E::elasticIn, t);
        case EaseType::easeOutElastic:
            return run(E::elasticOut, t);
        case EaseType::easeInOutElastic:
            return run(E::elasticInOut, t);
        case EaseType::easeInBounce:
            return run(E::bounceIn, t);
        case EaseType::easeOutBounce:
            // Bounce stays within 0..1 but falls back several times before it lands, so progress
            // does not rise steadily.
            return run(E::bounceOut, t);
        case EaseType::easeInOutBounce:
            return run(E::bounceInOut, t);
    }
    return t;
}

EaseType easeTypeFromName(std::string_view name) {
    // The match is exact and case-sensitive: "easeInQuad" is found, "EaseInQuad" is reported as
    // unknown.
    for (auto& [n, value] : kNames)
        if (n == name) return value;
    Log::error("unknown easing curve \"" + std::string(name) + "\"; using linear");
    return EaseType::linear;
}

// The view points at a string literal in kNames, so it stays valid for the whole run.
std::string_view easeTypeName(EaseType type) {
    for (auto& [n, value] : kNames)
        if (value == type) return n;
    // Reached only for a value outside the table, and consistent with evaluateEase, which treats
    // such a value as linear too.
    return "linear";
}

}  // namespace engine
