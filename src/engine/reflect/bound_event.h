#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/codec.h"
#include "engine/reflect/field_copy.h"

namespace engine {

// An editor-bound event: a list of parameterless operations on other components, resolved when
// the scene loads and raised in list order. A call whose target was destroyed is skipped.
class BoundEvent {
  public:
    struct Call {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
    };

    void raise() const;
    void add(Component& target, const MethodInfo& method) {
        calls_.push_back({Ref<Component>(&target), &method});
    }
    bool add(Component& target, std::string_view methodName);
    void clear() { calls_.clear(); }
    const std::vector<Call>& calls() const { return calls_; }
    std::size_t size() const { return calls_.size(); }

  private:
    std::vector<Call> calls_;
};

template <>
struct Codec<BoundEvent> {
    static void read(BoundEvent& v, const json& j, ReadContext& c);
    static json write(const BoundEvent& v, const WriteContext& w);
    static json schema();
};

// A copy's calls go to the copies of targets inside the copied hierarchy; destroyed targets drop.
template <>
struct FieldCopy<BoundEvent> {
    static void copy(const BoundEvent& from, BoundEvent& to, const ObjectRemap& remap) {
        to.clear();
        for (const BoundEvent::Call& call : from.calls()) {
            Ref<Component> target;
            FieldCopy<Ref<Component>>::copy(call.target, target, remap);
            if (target) to.add(*target.get(), *call.method);
        }
    }
};

}  // namespace engine
