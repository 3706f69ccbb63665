#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One input happening as the window reports it, already stripped of SDL types so the game side
// and the input scripts can build the same records without a window.
struct InputEvent {
    enum class Type : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        Resized,
        Quit,
    };

    Type type = Type::Quit;

    // Pointers: 0 is the mouse, fingers count from 1. Coordinates are in window pixels with the
    // origin at the top left, and normalised to 0..1 of the window size with the same origin.
    int pointerId = 0;
    float x = 0.0f;
    float y = 0.0f;
    float normalizedX = 0.0f;
    float normalizedY = 0.0f;

    // Keys: SDL key names ("Space", "Left", "W", "Escape", "F1"); repeat is true for the
    // auto-repeat presses the OS sends while a key is held.
    std::string key;
    bool repeat = false;

    // Resized: the new window size in window pixels.
    int width = 0;
    int height = 0;
};

}  // namespace engine
