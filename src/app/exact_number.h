#pragma once

#include <nlohmann/json.hpp>

namespace app {

// The shortest decimal that reads back as the same float: "1.0166667" rather than the seventeen
// digits of the double it widens to. A replay must read every number back to the very float the
// game had, or its events land on other frames and its frames step by other times.
nlohmann::json exactNumber(float f);

}  // namespace app
