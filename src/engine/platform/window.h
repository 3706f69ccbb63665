#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/input_event.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Stackfort";
    // Portrait phone proportions by default.
    int width = 540;
    int height = 960;
    bool resizable = true;
    // A hidden window still has a working GL context: screenshots and render tests draw into an
    // offscreen framebuffer through it.
    bool hidden = false;
    bool vsync = true;
};

// Says whether a window can be opened at all, so the app can fall back to running headless.
// Cheap after the first call.
bool hasDisplay();

// An SDL2 window with an OpenGL 3.3 core (or OpenGL ES 3.0) context made current on creation.
class Window {
  public:
    // Returns null and fills `error` when SDL or the GL context cannot be brought up.
    static std::unique_ptr<Window> create(const WindowOptions& options,
                                          std::string* error = nullptr);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the SDL queue. Events are appended to `out`; also remembers a quit request.
    void pollEvents(std::vector<InputEvent>& out);
    void swapBuffers();
    void makeCurrent();

    // Window size in window pixels (what pointer coordinates and the UI use) and the size of the
    // drawable in real pixels; they differ on high-DPI screens.
    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;

    bool quitRequested() const { return quitRequested_; }
    bool isGles() const { return gles_; }
    // The `#version` line shaders for this context start with.
    const char* glslVersion() const { return gles_ ? "300 es" : "330 core"; }

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

    // Lets another layer (the ImGui backend) see raw SDL events before they are translated.
    // The hook receives a `const SDL_Event*` as void* so this header needs no SDL include.
    using RawEventHook = void (*)(const void* sdlEvent, void* user);
    void setRawEventHook(RawEventHook hook, void* user);

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool quitRequested_ = false;
    RawEventHook rawHook_ = nullptr;
    void* rawHookUser_ = nullptr;
};

}  // namespace engine
