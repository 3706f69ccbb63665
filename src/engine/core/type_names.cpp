/*
 * Keeps type names in a function-local table, built on first use so that static initialisers can
 * register safely.
 */
#include "engine/core/type_names.h"

#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::type_index, std::string>& names() {
    static std::unordered_map<std::type_index, std::string> table;
    return table;
}
}  // namespace

// Registering a type again replaces its name.
void TypeNames::add(std::type_index type, std::string name) {
    names().insert_or_assign(type, std::move(name));
}

const std::string* TypeNames::find(std::type_index type) {
    auto it = names().find(type);
    return it == names().end() ? nullptr : &it->second;
}

}  // namespace engine
