#include "engine/render/null_renderer.h"

namespace engine {

void NullRenderer::render(const RenderFrame& /*frame*/) {
    // Nothing is drawn, so there is nothing to count either: the stats stay at zero.
    ++frames_;
}

}  // namespace engine
