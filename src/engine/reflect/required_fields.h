#pragma once

#include <vector>

namespace engine {

class Component;
class GameObject;
struct FieldInfo;

// The fields of `component` its type marks required that are empty now, in field order.
std::vector<const FieldInfo*> emptyRequiredFields(const Component& component);

// One error line for every empty required field under `root` (the object itself included),
// naming the object, the component and the field. Nothing else changes: the game goes on as
// it would with the reference empty.
void reportEmptyRequired(const GameObject& root);

}  // namespace engine
