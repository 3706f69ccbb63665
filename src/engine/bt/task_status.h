#pragma once

namespace engine::bt {

// What a node answers when it is ticked. Continue means "not finished": the next tick resumes at
// this node instead of starting from the root.
enum class TaskStatus { Success, Failure, Continue };

const char* toString(TaskStatus status);

}  // namespace engine::bt
