/*
 * Finds a holder's record by kind name and registers Stack and ResourceData with the reflection
 * system. The lookups compare names only and never look at the linked asset, so a check registered
 * beside the types compares the two from a record's fields and reports a mismatch as text.
 */
#include "game/resources/stack.h"

#include "engine/io/asset_cache.h"
#include "engine/io/field_checks.h"
#include "engine/reflect/type_builder.h"
#include "game/resources/resource_data.h"

namespace game {

// Returns a pointer into the caller's vector, so it goes stale once the vector reallocates or is
// destroyed. With duplicate names the later records are never reached.
Stack* Stack::find(std::vector<Stack>& records, const std::string& name) {
    for (Stack& s : records)
        if (s._resourceName == name) return &s;
    return nullptr;
}

const Stack* Stack::find(const std::vector<Stack>& records, const std::string& name) {
    for (const Stack& s : records)
        if (s._resourceName == name) return &s;
    return nullptr;
}

void Stack::describe(engine::TypeBuilder<Stack>& t) {
    // Each atLeast applies to the field named just before it, so the last count has no lower
    // bound.
    t.field<&Stack::_resourceName>("Name of the resource kind the record counts")
        .field<&Stack::_resourceData>("Resource kind the record counts")
        .field<&Stack::_resourceCount>("How many the holder has now")
        .atLeast(0)
        .field<&Stack::_resourceMaxCount>("Most the player may carry of the kind")
        .atLeast(0)
        .field<&Stack::_resourceBuildRequiredCount>("How many a station needs of the kind")
        .atLeast(0)
        .field<&Stack::_resourceWorkRequiredCount>("Kept for old scenes; has no effect");
}

namespace {

// Records are matched by name, so a name that is not its asset's never takes or gives an item.
std::string nameAgreesWithAsset(const nlohmann::json& fields, engine::AssetCache& assets) {
    const auto name = fields.find("_resourceName");
    const auto data = fields.find("_resourceData");
    // A comparison needs both a string name and an asset path; a record without them gets no
    // message here.
    if (name == fields.end() || !name->is_string() || data == fields.end() || !data->is_object() ||
        !data->contains("asset") || !(*data)["asset"].is_string())
        return "";
    std::vector<std::string> errors;  // a missing asset is reported where it is read
    const auto kind = std::dynamic_pointer_cast<ResourceData>(
        assets.load((*data)["asset"].get<std::string>(), errors));
    // The cast gives null for a failed load and for an asset of another type alike, and neither is
    // reported here. The comparison is exact: "wood" against an asset named "Wood" gives the
    // message.
    if (!kind || kind->resourceName == name->get<std::string>()) return "";
    return "_resourceName \"" + name->get<std::string>() + "\" is not the name of its " +
           "_resourceData (did you mean \"" + kind->resourceName +
           "\"?): the record never matches those items";
}

const engine::FieldsCheckRegistration stackNames("Stack", nameAgreesWithAsset);
const engine::TypeRegistration<Stack> stackType("Stack");
const engine::TypeRegistration<ResourceData> resourceType(
    "ResourceData", [](engine::TypeBuilder<ResourceData>& t) {
        t.field<&ResourceData::resourceName>(
             "Name of the kind, used to find it and to name its items")
            .field<&ResourceData::resourceIcon>("Icon of the kind on station labels")
            .field<&ResourceData::resourceModel>("Template of one item of the kind")
            .field<&ResourceData::resourceStackModel>("Stacked variant of the item (not used yet)")
            .field<&ResourceData::resourceCenterBuildModel>(
                "Building model of a resource centre that produces the kind");
    });
}  // namespace

}  // namespace game
