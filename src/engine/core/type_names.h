#pragma once

#include <string>
#include <typeindex>

namespace engine {

// The names files and dumps give component types. The reflection registry fills it as types
// register, so that the object model can name a component in a fault line without depending on
// the reflection layer above it.
class TypeNames {
  public:
    static void add(std::type_index type, std::string name);
    // Null for a type nobody registered.
    static const std::string* find(std::type_index type);
};

}  // namespace engine
