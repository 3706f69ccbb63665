/*
 * Tries six to nine significant digits and returns the first decimal that converts back to the
 * same float.
 */
#include "app/exact_number.h"

#include <cstdio>
#include <cstdlib>

namespace app {

nlohmann::json exactNumber(float f) {
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        const double read = std::strtod(text, nullptr);
        if (static_cast<float>(read) == f) return read;
    }
    // Nine digits are enough for every finite float; NaN, which equals nothing, ends here.
    return static_cast<double>(f);
}

}  // namespace app
