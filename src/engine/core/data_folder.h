#pragma once

#include <string>

namespace engine {

// The game's own data folder: the one the program was built from, or, when that checkout has
// moved or gone, a `data` folder beside the program (or its parent) or under the working folder.
const std::string& defaultDataDir();

}  // namespace engine
