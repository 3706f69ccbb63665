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

struct StackFields {
    static void describe(engine::TypeBuilder<Stack>& t) {
        t.field("_resourceName", &Stack::_resourceName)
            .field("_resourceData", &Stack::_resourceData)
            .field("_resourceCount", &Stack::_resourceCount)
            .field("_resourceMaxCount", &Stack::_resourceMaxCount)
            .field("_resourceBuildRequiredCount", &Stack::_resourceBuildRequiredCount)
            .field("_resourceWorkRequiredCount", &Stack::_resourceWorkRequiredCount);
    }
};

namespace {
const engine::TypeRegistration<Stack> stackType("Stack", [](engine::TypeBuilder<Stack>& t) {
    StackFields::describe(t);
});
const engine::TypeRegistration<ResourceData> resourceType(
    "ResourceData", [](engine::TypeBuilder<ResourceData>& t) {
        t.field("resourceName", &ResourceData::resourceName)
            .field("resourceIcon", &ResourceData::resourceIcon)
            .field("resourceModel", &ResourceData::resourceModel)
            .field("resourceStackModel", &ResourceData::resourceStackModel)
            .field("resourceCenterBuildModel", &ResourceData::resourceCenterBuildModel);
    });
}  // namespace

}  // namespace game
