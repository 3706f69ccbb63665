#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/reflect/context.h"

namespace engine {

class AssetCache;
class GameObject;
class PathIndex;
class Scene;

// Resolves references while a file is read into a scene: "/A/B" from the scene root, "./A" from
// the root of the prefab being built.
class SceneReadContext : public ReadContext {
  public:
    SceneReadContext(std::string file, std::vector<std::string>& errors, Scene& scene,
                     AssetCache& assets, GameObject* localRoot, std::string basePointer = "")
        : ReadContext(std::move(file), errors, std::move(basePointer)),
          scene_(scene),
          assets_(assets),
          localRoot_(localRoot) {}

    Object* resolveTarget(const json& value) override;
    std::shared_ptr<Asset> resolveAsset(const std::string& path) override;
    std::string suggestion(const std::string& typed,
                           const std::vector<std::string>& candidates) const override;
    // Stand-ins for prefab instances that failed to build: a reference into one is left empty
    // without a problem of its own, since the prefab's failure is the one to fix.
    void setUnbuilt(const std::unordered_set<const GameObject*>* unbuilt) { unbuilt_ = unbuilt; }
    // The index every reference of one load shares; without one, each lookup makes its own.
    void setIndex(const PathIndex* index) { index_ = index; }

  private:
    bool unbuilt(const GameObject& object) const;
    // Why nothing matched: where the path stops ("/Castles has no child ...") or, as empty, a
    // path leading into an unbuilt stand-in.
    std::string whyNoMatch(const PathIndex& index, const std::string& path,
                           bool& intoUnbuilt) const;

    Scene& scene_;
    AssetCache& assets_;
    GameObject* localRoot_;
    const std::unordered_set<const GameObject*>* unbuilt_ = nullptr;
    const PathIndex* index_ = nullptr;
};

}  // namespace engine
