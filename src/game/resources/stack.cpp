#include "game/resources/stack.h"

#include "engine/reflect/type_builder.h"
#include "game/resources/resource_data.h"

namespace game {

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
    t.field<&Stack::_resourceName>("Name of the resource kind the record counts")
        .field<&Stack::_resourceData>("Resource kind the record counts")
        .field<&Stack::_resourceCount>("How many the holder has now")
        .field<&Stack::_resourceMaxCount>("Most the player may carry of the kind")
        .field<&Stack::_resourceBuildRequiredCount>("How many a station needs of the kind")
        .field<&Stack::_resourceWorkRequiredCount>("Kept for old scenes; has no effect");
}

namespace {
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
