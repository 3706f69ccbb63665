#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class AssetCache;
class Scene;

// A check of one kind's fields as a file writes them: a warning text when they look wrong, ""
// when not. Registered by the kind's own code (a record whose name and asset disagree).
using FieldsCheck = std::function<std::string(const nlohmann::json& fields, AssetCache& assets)>;
// A check of a built scene: appends a warning for each thing that cannot work as placed (a
// turret with no target in reach).
using SceneCheck = std::function<void(const Scene& scene, std::vector<std::string>& warnings)>;

struct FieldsCheckRegistration {
    FieldsCheckRegistration(std::string typeName, FieldsCheck check);
};
struct SceneCheckRegistration {
    explicit SceneCheckRegistration(SceneCheck check);
};

// Every number outside its field's range (an error each, "FILE: /pointer: field -4 is outside
// the allowed range (0 or more)") and every registered fields check's warning, over the
// components, assets, overrides and the records inside their fields of one file.
void checkFieldValues(const std::string& file, const nlohmann::json& document, AssetCache& assets,
                      std::vector<std::string>& errors, std::vector<std::string>& warnings);

// Every registered scene check's warnings for `scene`.
void checkScene(const Scene& scene, std::vector<std::string>& warnings);

}  // namespace engine
