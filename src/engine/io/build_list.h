#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class AssetCache;

// The level scenes by build index (data/build.json).
class BuildList {
  public:
    // Reads build.json; false with errors when it is missing or malformed.
    bool load(const std::string& dataDir, std::vector<std::string>& errors);
    const std::vector<std::string>& scenes() const { return scenes_; }
    int indexOf(const std::string& scenePath) const;

  private:
    std::vector<std::string> scenes_;
};

// Builds a scene from a scene file; null with every problem of the file in `errors`. Required
// references left empty go to `warnings` with their pointers when it is given (validation);
// otherwise each is logged as one error line naming the object, component and field.
std::unique_ptr<Scene> loadSceneFile(const std::string& path, bool pathIsDataRelative,
                                     int buildIndex, AssetCache& assets,
                                     std::vector<std::string>& errors,
                                     std::vector<std::string>* warnings = nullptr);

}  // namespace engine
