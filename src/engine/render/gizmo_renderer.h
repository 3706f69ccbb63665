#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/gizmos.h"
#include "engine/render/shader_program.h"

namespace engine {

// Draws collected gizmo shapes into the bound framebuffer over a scene already drawn there:
// translucent solids and lines, depth-tested against the scene, with the hidden parts shown
// faintly so a box around a model still shows where it is. Needs a current GL context.
class GizmoRenderer {
public:
    static std::unique_ptr<GizmoRenderer> create(const std::string& glslVersion, std::string* error = nullptr);
    ~GizmoRenderer();
    GizmoRenderer(const GizmoRenderer&) = delete;
    GizmoRenderer& operator=(const GizmoRenderer&) = delete;

    void draw(const std::vector<GizmoShape>& shapes, const glm::mat4& view, const glm::mat4& projection);
    int drawCalls() const { return drawCalls_; }

private:
    struct Mesh {
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };
    GizmoRenderer() = default;
    bool init(const std::string& glslVersion, std::string* error);
    static Mesh upload(const std::vector<float>& interleaved, const std::vector<unsigned>& indices);
    void drawPass(const std::vector<GizmoShape>& shapes, const glm::mat4& viewProj, float alphaScale);

    std::unique_ptr<ShaderProgram> program_;
    int uViewProj_ = -1, uModel_ = -1, uColor_ = -1, uLit_ = -1;
    Mesh cube_, sphere_, wireCube_, wireSphere_;
    int drawCalls_ = 0;
};

}  // namespace engine
