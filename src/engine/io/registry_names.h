#pragma once

#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"

namespace engine {

// Names the registry knows, for suggesting the one a file meant.
std::vector<std::string> typeNames(TypeKind kind);
std::vector<std::string> fieldNames(const TypeInfo& type);

}  // namespace engine
