#include "engine/core/fault.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

void reportFault(const Component* component, std::string_view callback, std::exception_ptr error) {
    std::string where = component ? component->gameObject().path() + " " + component->typeName()
                                  : std::string("(no component)");
    Log::error(where + "." + std::string(callback) + ": " + describe(error));
}

void reportRoutineFault(const Component* owner, std::exception_ptr error) {
    reportFault(owner, "routine", error);
}

}  // namespace engine
