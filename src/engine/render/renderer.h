#pragma once

#include "engine/render/render_frame.h"

namespace engine {

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void render(const RenderFrame& frame) = 0;
    // Stats of the last render() call.
    virtual const FrameStats& stats() const = 0;
    // False for the headless renderer: nothing reaches pixels, so screenshots are impossible.
    virtual bool drawsPixels() const = 0;
};

}  // namespace engine
