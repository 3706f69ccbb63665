/*
 * Pushes hand-made SDL events into the queue and checks the InputEvents that the window's
 * pollEvents makes of them. The queue belongs to the whole process, so the test empties it first
 * and later filters out event types that the window system may add by itself. A second test checks
 * that hasDisplay gives the same answer as an actual attempt to get a window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "support/gl_test_context.h"

// Under the address sanitizer: memory the system libraries below keep until exit is theirs, not
// a leak of ours (D-Bus, reached by SDL, and the Mesa driver).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libX11.so\n";
}

namespace engine {
namespace {

// Positions are in window coordinates; `which` names the device, and SDL_TOUCH_MOUSEID there marks
// a mouse event that SDL derived from a touch.
void pushMouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Unlike the mouse, a finger's position is given as a fraction of the window, from 0 to 1.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void pushKey(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

TEST(WindowEventsTest, TranslatesPointersKeysAndQuit) {
    REQUIRE_GL_WINDOW(window);
    std::vector<InputEvent> drained;
    window->pollEvents(drained);  // whatever the window system queued on its own

    const glm::ivec2 size = window->size();
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 0, 54, 96);
    pushMouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 10, 10);  // echo of a touch: dropped
    pushFinger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 42, 0.1f, 0.1f);
    pushFinger(SDL_FINGERUP, 987654321, 0.5f, 0.3f);
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    pushKey(SDL_KEYDOWN, SDLK_LEFT, true);
    pushKey(SDL_KEYUP, SDLK_F1);
    pushKey(SDL_KEYDOWN, SDLK_w);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    std::vector<InputEvent> events;
    window->pollEvents(events);
    // A stray resize or move would shift the fixed indices used below.
    std::erase_if(events, [](const InputEvent& e) {
        return e.type == InputEvent::Type::Resized || e.type == InputEvent::Type::PointerMove;
    });
    // Ten events were pushed and the touch echo is dropped, which leaves nine.
    ASSERT_EQ(events.size(), 9u);
    using T = InputEvent::Type;

    EXPECT_EQ(events[0].type, T::PointerDown);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_FLOAT_EQ(events[0].x, 54.0f);
    EXPECT_FLOAT_EQ(events[0].normalizedY, 96.0f / static_cast<float>(size.y));

    // Fingers get small ids of their own, the first is kept until it lifts.
    EXPECT_EQ(events[1].type, T::PointerDown);
    // Finger 987654321 becomes 1 and finger 42 becomes 2, while 0 is the mouse. The lift in
    // events[3] must carry 1 again, although another finger came down in between.
    EXPECT_EQ(events[1].pointerId, 1);
    EXPECT_FLOAT_EQ(events[1].x, 0.5f * static_cast<float>(size.x));
    EXPECT_FLOAT_EQ(events[1].normalizedY, 0.25f);
    EXPECT_EQ(events[2].pointerId, 2);
    EXPECT_EQ(events[3].type, T::PointerUp);
    EXPECT_EQ(events[3].pointerId, 1);

    const std::pair<T, const char*> keys[] = {
        {T::KeyDown, "Space"}, {T::KeyDown, "Left"}, {T::KeyUp, "F1"}, {T::KeyDown, "W"}};
    // The four pointer events take indices 0 to 3, so the keys are at 4 to 7 and the quit is at 8.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events[4 + i].type, keys[i].first);
        EXPECT_EQ(events[4 + i].key, keys[i].second);
    }
    EXPECT_FALSE(events[4].repeat);
    EXPECT_TRUE(events[5].repeat);
    EXPECT_EQ(events[8].type, T::Quit);
    EXPECT_TRUE(window->quitRequested());
}

TEST(WindowEventsTest, HasDisplayAgreesWithWindowCreation) {
    std::string error;
    // The window is tried first so that error can explain a mismatch in the message below.
    const bool windowOpened = testing::sharedWindow(&error) != nullptr;
    EXPECT_EQ(hasDisplay(), windowOpened) << error;
}

}  // namespace
}  // namespace engine
