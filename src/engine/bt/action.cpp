/*
 * Calls the stored function; an empty one throws std::bad_function_call.
 */
#include "engine/bt/action.h"

namespace engine::bt {

TaskStatus Action::onUpdate() { return run_(); }

}  // namespace engine::bt
