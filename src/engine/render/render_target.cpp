/*
 * Creates an offscreen framebuffer from two renderbuffers and reads its pixels back in image
 * order. Creation and read-back put the caller's framebuffer binding back, while bind() and
 * bindDefault() change it for the draws that follow. Every call that reaches GL needs a current
 * context, the destructor included.
 */
#include "engine/render/render_target.h"

#include <cstring>

#include "engine/platform/gl.h"

namespace engine {

std::unique_ptr<RenderTarget> RenderTarget::create(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error != nullptr)
            *error = "render target size " + std::to_string(width) + "x" + std::to_string(height) +
                     " is empty";
        return nullptr;
    }
    // Owned from here on, so the early return below frees whatever GL objects exist through the
    // destructor.
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->width_ = width;
    t->height_ = height;

    // Remembered so that creating a target in the middle of a frame does not redirect the caller's
    // drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    glGenRenderbuffers(1, &t->color_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &t->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
    // Depth and stencil share one buffer, hence the combined attachment point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &t->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t->depth_);
    // The status belongs to the bound framebuffer, so it is read before the old binding returns;
    // both outcomes then leave with that binding restored.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error != nullptr)
            *error = "offscreen framebuffer incomplete (status " + std::to_string(status) + ")";
        return nullptr;
    }
    return t;
}

RenderTarget::~RenderTarget() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0) glDeleteRenderbuffers(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The viewport is separate GL state that does not follow the framebuffer, so it is set to
    // cover the whole target.
    glViewport(0, 0, width_, height_);
}

void RenderTarget::bindDefault() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<std::uint8_t> RenderTarget::readPixels() const {
    GLint previous = 0;
    // Only the read binding is saved and changed; the framebuffer being drawn into stays bound.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    std::vector<std::uint8_t> pixels = readBoundPixels(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

std::vector<std::uint8_t> RenderTarget::readBoundPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Bytes per row at four per pixel: a width of 3 gives 12.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    // Rows are packed without padding, which the row offsets below rely on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 then 1 and 3 trade places,
    // and the middle row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return pixels;
}

}  // namespace engine
