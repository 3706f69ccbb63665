/*
 * Runs the visible side of the game: it opens the window and, once a frame, turns a scene into a
 * picture. A frame passes through frame_, which the collector fills and the renderer draws into
 * target_; wires and the overlay then go on top in the ImGui pass. Only a view that is not hidden
 * copies the result to the window and swaps. target_ keeps the finished picture after drawFrame,
 * and the screenshot methods read it from there.
 */
#include "engine/render/game_view.h"

#include "engine/platform/gl.h"
#include "engine/render/camera.h"
#include "engine/render/gizmo_drawer.h"
#include "engine/render/image_writer.h"

namespace engine {

std::unique_ptr<GameView> GameView::open(const WindowOptions& options, std::string* error) {
    // The constructor is private, so make_unique cannot reach it. An early return below destroys
    // the half-built view, which is why the destructor tests window_ first.
    std::unique_ptr<GameView> view(new GameView());
    view->hidden_ = options.hidden;
    view->window_ = Window::create(options, error);
    if (!view->window_) return nullptr;
    view->renderer_ =
        GlRenderer::create(MeshRegistry::global(), view->window_->glslVersion(), error);
    if (!view->renderer_) return nullptr;
    view->imgui_ = ImGuiLayer::create(*view->window_, error);
    if (!view->imgui_) return nullptr;
    if (!view->ensureTarget(error)) return nullptr;
    Camera::setScreenSize(glm::vec2(view->window_->size()));
    return view;
}

GameView::~GameView() {
    // GL objects go while their context is still current.
    if (window_) window_->makeCurrent();
    target_.reset();
    imgui_.reset();
    renderer_.reset();
}

// Makes target_ match the drawable size, so a resize is picked up by the next frame. False means
// there is no target and nothing may be drawn.
bool GameView::ensureTarget(std::string* error) {
    const glm::ivec2 size = window_->drawableSize();
    if (target_ && target_->size() == size) return true;
    target_.reset();
    target_ = RenderTarget::create(size.x, size.y, error);
    // Runs even when create gave nothing: the renderer holds a plain pointer, and this replaces
    // the one to the target freed above.
    renderer_->setTarget(target_.get());
    return target_ != nullptr;
}

void GameView::pollEvents(std::vector<InputEvent>& out) {
    window_->pollEvents(out);
    Camera::setScreenSize(glm::vec2(window_->size()));
}

void GameView::drawFrame(const Scene& scene, const Overlay& overlay) {
    window_->makeCurrent();
    std::string error;
    if (!ensureTarget(&error)) {
        // A minimised window has no drawable; skip the frame rather than fail.
        return;
    }
    collector_.collect(scene, target_->size(), frame_);
    // Solids must join the items before render() so that they are depth-tested with the scene.
    if (showGizmos_)
        GizmoDrawer::appendSolids(Gizmos::shapes(), MeshRegistry::global(), frame_.items);
    renderer_->render(frame_);

    target_->bind();
    imgui_->beginFrame(hidden_ ? glm::vec2(target_->size()) : glm::vec2(0.0f));
    UiPainter painter = imgui_->painter();
    if (showGizmos_) {
        // Same choice as for beginFrame, so wires and UI share one coordinate space.
        const glm::vec2 screen = hidden_ ? glm::vec2(target_->size()) : glm::vec2(window_->size());
        GizmoDrawer::strokeWires(Gizmos::shapes(), frame_.camera.projection * frame_.camera.view,
                                 screen, painter);
    }
    if (overlay) overlay(painter);
    imgui_->endFrame();

    if (!hidden_) {
        const glm::ivec2 size = target_->size();
        // Source and destination rectangles are equal, so pixels are copied one to one and
        // GL_NEAREST loses nothing.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        window_->swapBuffers();
    }
}

std::vector<std::uint8_t> GameView::capture() const {
    window_->makeCurrent();
    return target_ ? target_->readPixels() : std::vector<std::uint8_t>{};
}

bool GameView::saveScreenshot(const std::string& path, std::string& why) const {
    if (!target_) {
        why = "nothing was drawn";
        return false;
    }
    const std::vector<std::uint8_t> pixels = capture();
    const glm::ivec2 size = target_->size();
    // A name whose format is not recognised is written as PNG.
    return writeImage(path, imageFormatOf(path).value_or(ImageFormat::Png), size.x, size.y, pixels,
                      why);
}

}  // namespace engine
