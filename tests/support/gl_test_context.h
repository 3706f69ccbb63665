#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/window.h"
#include "engine/render/imgui_layer.h"

namespace engine::testing {

// One hidden window for the whole test program: creating GL contexts is the slow part, and the
// tests all draw into offscreen targets anyway. It is deliberately never closed: closing the last
// window unloads the GL driver before the leak checker runs, and the driver's own leftovers then
// cannot be told apart from ours (see the suppressions in window_events_test.cpp).
inline Window* sharedWindow(std::string* error) {
    static std::string failure;
    static Window* window = [] {
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        return Window::create(options, &failure).release();
    }();
    if (error != nullptr) *error = failure;
    return window;
}

inline ImGuiLayer* sharedImGui(std::string* error) {
    Window* window = sharedWindow(error);
    if (window == nullptr) return nullptr;
    static std::string failure;
    static ImGuiLayer* layer = ImGuiLayer::create(*window, &failure).release();
    if (layer == nullptr && error != nullptr) *error = failure;
    return layer;
}

// These tests need a display; `make test` provides one through Xvfb.
#define REQUIRE_GL_WINDOW(var)                                               \
    std::string var##Error;                                                  \
    ::engine::Window* var = ::engine::testing::sharedWindow(&var##Error);    \
    ASSERT_NE(var, nullptr) << "no GL window (" << var##Error                \
                            << "); run under xvfb-run -a or with a display"; \
    var->makeCurrent()

struct Rgba {
    int r, g, b, a;
};

inline Rgba pixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

inline Rgba toRgba8(glm::vec4 c) {
    auto q = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return {q(c.x), q(c.y), q(c.z), q(c.w)};
}

inline bool near(Rgba a, Rgba b, int tolerance = 2) {
    auto close = [&](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

inline std::ostream& operator<<(std::ostream& os, Rgba c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

}  // namespace engine::testing
