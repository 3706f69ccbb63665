#pragma once

#include <string>

#include "engine/io/prefab.h"
#include "engine/reflect/asset.h"
#include "engine/ui/sprite.h"

namespace game {

// One resource kind, authored as a data asset. `resourceName` is the kind's identity for every
// lookup by name; items are matched against required kinds by the identity of this asset.
class ResourceData : public engine::Asset {
  public:
    std::string resourceName;
    engine::AssetRef<engine::Sprite> resourceIcon;
    engine::ObjectTemplate resourceModel;
    engine::ObjectTemplate resourceStackModel;
    engine::ObjectTemplate resourceCenterBuildModel;
};

}  // namespace game
