// Frame cost of the GL renderer for a crowd of identical cubes: the draw calls must stay a
// handful (one per mesh and pass) however many cubes there are.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "engine/mesh/mesh_registry.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_target.h"

namespace {

using namespace engine;

// Members are destroyed in reverse order, so the target and the renderer go before the window they
// were created under.
struct BenchContext {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<RenderTarget> target;
    std::string error;
};

// Built on the first call and shared by every later run, failures included: an early return leaves
// the remaining pointers null and the reason in `error`, and nothing is retried.
BenchContext& context() {
    static BenchContext ctx = [] {
        BenchContext c;
        if (!hasDisplay()) {
            c.error = "no display (run under xvfb-run -a)";
            return c;
        }
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        c.window = Window::create(options, &c.error);
        if (!c.window) return c;
        c.renderer = GlRenderer::create(MeshRegistry::global(), c.window->glslVersion(), &c.error);
        if (!c.renderer) return c;
        c.target = RenderTarget::create(540, 960, &c.error);
        // The renderer gets a raw pointer; moving the context out of the lambda moves only the
        // unique_ptr, so the target's address stays the same.
        if (c.target) c.renderer->setTarget(c.target.get());
        return c;
    }();
    return ctx;
}

RenderFrame cubeCrowd(int count) {
    RenderFrame frame;
    const glm::vec3 eye{0.0f, 45.0f, -35.0f};
    frame.camera.position = eye;
    frame.camera.view = glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    // The aspect ratio repeats the 540 x 960 of the render target, so change both together.
    frame.camera.projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 300.0f);
    const MeshHandle cube = MeshRegistry::global().find("cube");
    const int side = 50;
    for (int i = 0; i < count; ++i) {
        DrawItem item;
        item.mesh = cube;
        item.model =
            glm::translate(glm::mat4(1.0f), {static_cast<float>(i % side) * 0.8f - 20.0f, 0.5f,
                                             static_cast<float>(i / side) * 0.8f - 16.0f});
        // Red cycles through seven values from 0.3 to 0.9, so neighbours in a row differ in colour
        // while sharing one mesh.
        item.color = {0.3f + 0.7f * static_cast<float>(i % 7) / 7.0f, 0.6f, 0.4f, 1.0f};
        frame.items.push_back(item);
    }
    return frame;
}

void BM_InstancedCubes(benchmark::State& state) {
    BenchContext& ctx = context();
    // A missing window leaves both pointers null, so it needs no test of its own.
    if (!ctx.renderer || !ctx.target) {
        state.SkipWithError(ctx.error.c_str());
        return;
    }
    // Built ahead of the timed loop, so filling the item list is not measured.
    const RenderFrame frame = cubeCrowd(static_cast<int>(state.range(0)));
    const bool shadows = state.range(1) != 0;
    RenderFrame f = frame;
    f.light.shadows = shadows;
    double cpuMs = 0.0;
    for (auto _ : state) {
        ctx.renderer->render(f);
        // Waiting for the GPU makes each iteration one whole frame, not just queued commands.
        glFinish();
        cpuMs += ctx.renderer->stats().cpuMs;
    }
    const FrameStats& stats = ctx.renderer->stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["render_cpu_ms"] =
        state.iterations() > 0 ? cpuMs / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_InstancedCubes)
    ->ArgNames({"cubes", "shadows"})
    ->Args({2000, 1})
    ->Args({2000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
