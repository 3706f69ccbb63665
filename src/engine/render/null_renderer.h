#pragma once

#include "engine/render/renderer.h"

namespace engine {

// Headless runs, tests and the bot: accepts frames and draws nothing, so it needs no GL.
class NullRenderer final : public Renderer {
  public:
    void render(const RenderFrame& frame) override;
    const FrameStats& stats() const override { return stats_; }
    bool drawsPixels() const override { return false; }

    long long framesRendered() const { return frames_; }

  private:
    FrameStats stats_;
    long long frames_ = 0;
};

}  // namespace engine
