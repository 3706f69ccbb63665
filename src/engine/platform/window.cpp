/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into InputEvent records.
 * Creation tries a desktop context first where the platform has one, then ES, and leaves the
 * working one current. Each poll empties the queue, shows every event to the raw hook and appends
 * the translated ones in arrival order. Finger numbers live in one table for the whole process, so
 * a finger keeps its number from one poll to the next.
 */
#include "engine/platform/window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// A cheap test made before SDL is touched. On desktop Linux an empty variable counts as unset;
// platforms without a test of their own answer yes, and hasDisplay then asks SDL.
bool desktopDisplayVariablesSet() {
#if defined(__EMSCRIPTEN__)
    // Under node (the command line in wasm) there is no page to draw in.
    // clang-format off
    return EM_ASM_INT({ return typeof document !== 'undefined'; }) != 0;
    // clang-format on
#elif defined(__linux__) && !defined(__ANDROID__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
#else
    return true;
#endif
}

// Pointer ids are small and stable while a finger is down, whatever SDL's finger ids look like.
struct FingerIds {
    std::vector<std::pair<SDL_FingerID, int>> active;

    bool isTaken(int id) const {
        for (const auto& entry : active) {
            if (entry.second == id) return true;
        }
        return false;
    }

    // Returns the number the finger already has, or gives it a new one, so it serves both
    // finger-down and finger-move events.
    int acquire(SDL_FingerID finger) {
        for (const auto& [f, id] : active) {
            if (f == finger) return id;
        }
        // Takes the lowest free number from 1 up, as 0 is the mouse. With fingers 1 and 2 down,
        // lifting 1 means the next new finger is 1 again while the other stays 2.
        int id = 1;
        while (isTaken(id)) ++id;
        active.emplace_back(finger, id);
        return id;
    }

    int release(SDL_FingerID finger) {
        for (auto it = active.begin(); it != active.end(); ++it) {
            if (it->first == finger) {
                // Copied out first, because erase invalidates the iterator.
                int id = it->second;
                active.erase(it);
                return id;
            }
        }
        return acquire(finger);
    }
};

FingerIds& fingerIds() {
    static FingerIds ids;
    return ids;
}

// SDL reads these attributes when it creates the context, so all are set beforehand. ES asks for
// version 3.0 without flags, desktop for a forward-compatible 3.3 core profile. On failure
// *context is null.
bool createContext(SDL_Window* window, bool gles, void** context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, gles ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    *context = SDL_GL_CreateContext(window);
    return *context != nullptr;
}

}  // namespace

bool hasDisplay() {
    // The probe runs once and its answer holds for the rest of the process, so a display that
    // appears later goes unnoticed.
    static const bool available = [] {
        if (!desktopDisplayVariablesSet()) return false;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        const bool haveDisplay = SDL_GetNumVideoDisplays() > 0;
        // SDL counts subsystem starts, so this undoes only the probe's own and leaves video
        // running for anyone else who started it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return haveDisplay;
    }();
    return available;
}

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        // SDL keeps only its latest error, so the text is copied here, before the half-built
        // window is destroyed on the way out.
        if (error != nullptr) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (!desktopDisplayVariablesSet()) {
        if (error != nullptr) *error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    // Touch input is read from finger events; mouse clicks must not come back as fake fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video init failed");

    std::unique_ptr<Window> self(new Window());
    // Buffer attributes shape the window's pixel format, so they must be set before
    // SDL_CreateWindow. They stay in force for both tries of the loop below.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // The profile must be chosen before the window exists on some drivers (EGL), so a failed
    // desktop context means starting again with a new window for ES.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    // Phones and browsers (WebGL2) offer only ES 3.0.
    const bool tryOrder[] = {true};
#else
    const bool tryOrder[] = {false, true};
#endif
    for (bool gles : tryOrder) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        self->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        // Ends the whole attempt at once; only a failed context leads to a try with ES.
        if (self->window_ == nullptr) return fail("cannot create window");
        if (createContext(self->window_, gles, &self->context_)) {
            self->gles_ = gles;
            break;
        }
        // Each try needs its own window, and clearing the pointer keeps the destructor from
        // destroying this one a second time if no try succeeds.
        SDL_DestroyWindow(self->window_);
        self->window_ = nullptr;
    }
    if (self->context_ == nullptr)
        return fail("cannot create an OpenGL 3.3 core or ES 3.0 context");

    SDL_GL_MakeCurrent(self->window_, self->context_);
    // With interval 1 a swap waits for the display's refresh, with 0 it returns without waiting.
    // The setting applies to the current context, hence the call above comes first.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return self;
}

Window::~Window() {
    // The context goes before the window it was made for.
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (window_ != nullptr || context_ != nullptr) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::setRawEventHook(RawEventHook hook, void* user) {
    rawHook_ = hook;
    rawHookUser_ = user;
}

void Window::pollEvents(std::vector<InputEvent>& out) {
    const glm::ivec2 windowSize = size();
    // A size of zero is taken as 1 so that the divisions below stay defined.
    const float w = static_cast<float>(windowSize.x > 0 ? windowSize.x : 1);
    const float h = static_cast<float>(windowSize.y > 0 ? windowSize.y : 1);

    // Mouse positions arrive in window pixels and are normalised here: in a 540 by 960 window,
    // (270, 240) becomes (0.5, 0.25).
    auto pointer = [&](InputEvent::Type type, int id, float px, float py) {
        InputEvent e;
        e.type = type;
        e.pointerId = id;
        e.x = px;
        e.y = py;
        e.normalizedX = px / w;
        e.normalizedY = py / h;
        out.push_back(e);
    };
    // SDL gives finger positions already normalised, so this goes the other way: 0.5 across a
    // window 540 wide becomes x = 270.
    auto finger = [&](InputEvent::Type type, const SDL_TouchFingerEvent& f, int id) {
        InputEvent e;
        e.type = type;
        e.pointerId = id;
        e.normalizedX = f.x;
        e.normalizedY = f.y;
        e.x = f.x * w;
        e.y = f.y * h;
        out.push_back(e);
    };
    auto key = [&](InputEvent::Type type, const SDL_KeyboardEvent& k) {
        InputEvent e;
        e.type = type;
        // The name comes from the key code, which follows the user's keyboard layout, not from the
        // key's physical place. SDL gives an empty name for a key it has none for.
        e.key = SDL_GetKeyName(k.keysym.sym);
        e.repeat = k.repeat != 0;
        out.push_back(e);
    };

    SDL_Event ev;
    while (SDL_PollEvent(&ev) != 0) {
        // Runs ahead of the switch, so the hook also sees events that are dropped below.
        if (rawHook_ != nullptr) rawHook_(&ev, rawHookUser_);
        switch (ev.type) {
            case SDL_QUIT: {
                // Stays set once a quit was seen, so quitRequested still tells of it after the
                // caller has used up the events.
                quitRequested_ = true;
                InputEvent e;
                e.type = InputEvent::Type::Quit;
                out.push_back(e);
                break;
            }
            case SDL_WINDOWEVENT:
                // SDL sends this kind for size changes made by the program as well as by the user,
                // unlike SDL_WINDOWEVENT_RESIZED.
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    InputEvent e;
                    e.type = InputEvent::Type::Resized;
                    e.width = ev.window.data1;
                    e.height = ev.window.data2;
                    out.push_back(e);
                }
                break;
            // Mouse events that SDL synthesises from touches are dropped: the finger events
            // already carry them.
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    pointer(InputEvent::Type::PointerDown, 0, static_cast<float>(ev.button.x),
                            static_cast<float>(ev.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    pointer(InputEvent::Type::PointerUp, 0, static_cast<float>(ev.button.x),
                            static_cast<float>(ev.button.y));
                break;
            // Motion is reported whether or not a button is down, so a PointerMove from the mouse
            // can come without a PointerDown before it.
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    pointer(InputEvent::Type::PointerMove, 0, static_cast<float>(ev.motion.x),
                            static_cast<float>(ev.motion.y));
                break;
            case SDL_FINGERDOWN:
                finger(InputEvent::Type::PointerDown, ev.tfinger,
                       fingerIds().acquire(ev.tfinger.fingerId));
                break;
            case SDL_FINGERMOTION:
                finger(InputEvent::Type::PointerMove, ev.tfinger,
                       fingerIds().acquire(ev.tfinger.fingerId));
                break;
            // Release looks up the number and frees it in one step, so the up event still carries
            // the number the finger had while down.
            case SDL_FINGERUP:
                finger(InputEvent::Type::PointerUp, ev.tfinger,
                       fingerIds().release(ev.tfinger.fingerId));
                break;
            case SDL_KEYDOWN:
                key(InputEvent::Type::KeyDown, ev.key);
                break;
            case SDL_KEYUP:
                key(InputEvent::Type::KeyUp, ev.key);
                break;
            default:
                break;
        }
    }
}

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

glm::ivec2 Window::size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// On a screen scaled by two, a 540 by 960 window has a 1080 by 1920 drawable.
glm::ivec2 Window::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

}  // namespace engine
