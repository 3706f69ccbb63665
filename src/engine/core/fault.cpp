/*
 * Turns a caught exception into one error line in the log, joining where it happened to its
 * message; routine faults take the same route with "routine" as the callback.
 */
#include "engine/core/fault.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

std::string describeException(std::exception_ptr error) {
    try {
        // An exception_ptr can't be inspected directly, so it is rethrown to let the catch clauses
        // sort it by type.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void reportFault(const Component* component, std::string_view callback, std::exception_ptr error) {
    std::string where = component ? component->gameObject().path() + " " + component->typeName()
                                  : std::string("(no component)");
    Log::error(where + "." + std::string(callback) + ": " + describeException(error));
}

void reportRoutineFault(const Component* owner, std::exception_ptr error) {
    reportFault(owner, "routine", error);
}

}  // namespace engine
