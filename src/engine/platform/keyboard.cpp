/*
 * Compares the keys the drivers hold with those held after the previous input stage, and so fills
 * the pressed and released sets that last until the next stage.
 */
#include "engine/platform/keyboard.h"

#include <stdexcept>

#include "engine/core/world.h"

namespace engine {

namespace {
const ModuleRegistration keyboardModule("keyboard",
                                        [](World&) { return std::make_unique<Keyboard>(); });
}  // namespace

void Keyboard::setHeld(const std::string& name, bool held) {
    if (held)
        driven_.insert(name);
    else
        driven_.erase(name);
}

void Keyboard::input() {
    down_.clear();
    up_.clear();
    for (auto& k : driven_)
        if (!held_.count(k)) down_.insert(k);
    for (auto& k : held_)
        if (!driven_.count(k)) up_.insert(k);
    // Comes last because both loops need the previous stage's set.
    held_ = driven_;
}

Keyboard& Keyboard::of(const World& world) {
    Keyboard* k = world.module<Keyboard>();
    if (!k) throw std::logic_error("the world has no keyboard");
    return *k;
}

}  // namespace engine
