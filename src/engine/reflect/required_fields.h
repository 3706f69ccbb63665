#pragma once

#include <vector>

namespace engine {

class Component;
class GameObject;
struct FieldInfo;

// The fields of `component` its type marks required that are empty now, in field order.
std::vector<const FieldInfo*> emptyRequiredFields(const Component& component);

// Switches off every component under `root` (the object itself included) that has an empty
// required field, before it is enabled or started: its start would otherwise run on a
// reference that is not there, and a missing asset is no Ref to catch it. With `log`, one error
// line for each such field, naming the object, the component and the field; the rest of the
// level runs.
void switchOffWhereRequiredIsEmpty(GameObject& root, bool log);

}  // namespace engine
