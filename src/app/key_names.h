#pragma once

#include <string>
#include <vector>

namespace app {

// The key names the window reports (SDL's names): what a script's "key" may hold.
const std::vector<std::string>& keyNames();
bool isKeyName(const std::string& name);

}  // namespace app
