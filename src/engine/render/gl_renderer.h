#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/shader_program.h"

namespace engine {

class MeshRegistry;
class RenderTarget;

// The OpenGL 3.3 core / ES 3.0 renderer: lambert plus hemisphere ambient, one directional light
// with a PCF-filtered shadow map, optional distance fog, and one instanced draw per distinct mesh
// and pass. Needs a current GL context for its whole life.
class GlRenderer final : public Renderer {
  public:
    static std::unique_ptr<GlRenderer> create(const MeshRegistry& meshes,
                                              const std::string& glslVersion,
                                              std::string* error = nullptr);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void render(const RenderFrame& frame) override;
    const FrameStats& stats() const override { return stats_; }
    bool drawsPixels() const override { return true; }

    // Null draws to the window's framebuffer.
    void setTarget(const RenderTarget* target) { target_ = target; }

    static constexpr int kShadowMapSize = 2048;

  private:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        std::uint32_t revision = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
    };
    struct Batch {
        std::uint32_t mesh;
        int first;
        int count;
    };

    explicit GlRenderer(const MeshRegistry& meshes) : meshes_(meshes) {}
    bool init(const std::string& glslVersion, std::string* error);
    const GpuMesh* gpuMesh(std::uint32_t id);
    void buildBatches(const RenderFrame& frame);
    void appendBatches(const std::vector<std::uint64_t>& keys, const RenderFrame& frame,
                       std::vector<Batch>& out);
    void uploadInstances();
    void drawBatches(const std::vector<Batch>& batches);
    glm::mat4 lightViewProjection(const RenderFrame& frame, float* texelWorldSize) const;

    const MeshRegistry& meshes_;
    const RenderTarget* target_ = nullptr;
    std::unique_ptr<ShaderProgram> litProgram_;
    std::unique_ptr<ShaderProgram> depthProgram_;
    std::vector<GpuMesh> gpuMeshes_;  // by mesh handle id
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    unsigned shadowFramebuffer_ = 0;
    unsigned shadowTexture_ = 0;

    // Reused every frame so a steady frame allocates nothing.
    std::vector<std::uint64_t> opaqueKeys_;
    std::vector<std::uint64_t> transparentKeys_;
    std::vector<std::uint64_t> casterKeys_;
    std::vector<Instance> instances_;
    std::vector<Batch> opaqueBatches_;
    std::vector<Batch> transparentBatches_;
    std::vector<Batch> casterBatches_;

    struct LitUniforms {
        int viewProj, lightViewProj, cameraPos, lightDir, lightColor, skyAmbient, groundAmbient,
            shadowsOn, shadowMap, shadowTexel, shadowStrength, normalOffset, fogOn, fogColor,
            fogRange;
    } lit_{};
    int depthViewProj_ = -1;
    FrameStats stats_;
};

}  // namespace engine
