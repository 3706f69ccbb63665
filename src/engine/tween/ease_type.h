#pragma once

#include <string_view>

namespace engine {

// The standard named easing curves. Member names are written as-is in settings files
// ("easeInOutCirc"), so they must not be renamed.
enum class EaseType {
    linear,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
};

// Eased progress for t in 0..1. t = 0 gives exactly 0 and t = 1 exactly 1 for every curve, so a
// tween always starts and lands on its end values; Back and Elastic overshoot in between.
float evaluateEase(EaseType type, float t);

// The curve named `name`; an unknown name logs an error and gives linear.
EaseType easeTypeFromName(std::string_view name);
std::string_view easeTypeName(EaseType type);

}  // namespace engine
