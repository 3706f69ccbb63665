#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/type_builder_fwd.h"

namespace game {

class ResourceData;

// What a holder keeps of one resource kind: how many it holds and the limits that apply.
class Stack {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<Stack>& t);

    std::string _resourceName;
    std::shared_ptr<ResourceData> _resourceData;

    Stack() = default;
    Stack(std::shared_ptr<ResourceData> resourcedata, int resourcecount)
        : _resourceData(std::move(resourcedata)), _resourceCount(resourcecount) {}

    int resourceCount() const { return _resourceCount; }
    void setResourceCount(int v) { _resourceCount = v; }
    int resourceMaxCount() const { return _resourceMaxCount; }
    void setResourceMaxCount(int v) { _resourceMaxCount = v; }
    int resourceBuildRequiredCount() const { return _resourceBuildRequiredCount; }
    void setResourceBuildRequiredCount(int v) { _resourceBuildRequiredCount = v; }
    int resourceWorkRequiredCount() const { return _resourceWorkRequiredCount; }
    void setResourceWorkRequiredCount(int v) { _resourceWorkRequiredCount = v; }

    // The holder's first record whose name equals `name` exactly; null when there is none.
    static Stack* find(std::vector<Stack>& records, const std::string& name);
    static const Stack* find(const std::vector<Stack>& records, const std::string& name);

  private:
    int _resourceCount = 0;
    int _resourceMaxCount = 0;
    int _resourceBuildRequiredCount = 0;
    int _resourceWorkRequiredCount = 0;
};

}  // namespace game
