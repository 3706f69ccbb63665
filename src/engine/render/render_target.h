#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An offscreen colour + depth framebuffer: screenshots and render tests draw here, so they work
// with a hidden window whose own framebuffer may never be presented.
class RenderTarget {
  public:
    static std::unique_ptr<RenderTarget> create(int width, int height,
                                                std::string* error = nullptr);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void bind() const;
    glm::ivec2 size() const { return {width_, height_}; }
    unsigned framebuffer() const { return framebuffer_; }

    // RGBA8, rows from the top, as image files want them.
    std::vector<std::uint8_t> readPixels() const;

    // The same read-back from whatever framebuffer is bound (the window's after a frame).
    static std::vector<std::uint8_t> readBoundPixels(int width, int height);
    // Binds the window's own framebuffer again.
    static void bindDefault();

  private:
    RenderTarget() = default;
    int width_ = 0;
    int height_ = 0;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
};

}  // namespace engine
