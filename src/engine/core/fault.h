#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace engine {

class Component;

// Game code never takes the game down: a fault inside a callback is logged with the object path,
// the component and the callback, and the frame goes on.
void reportFault(const Component* component, std::string_view callback, std::exception_ptr error);
// The message of a caught exception, for fault lines.
std::string describeException(std::exception_ptr error);
void reportRoutineFault(const Component* owner, std::exception_ptr error);

template <class F>
void guarded(const Component* component, std::string_view callback, F&& f) {
    try {
        f();
    } catch (...) {
        reportFault(component, callback, std::current_exception());
    }
}

}  // namespace engine
