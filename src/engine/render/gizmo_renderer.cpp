/*
 * Draws gizmo shapes with its own small shader and four static meshes, a solid and a wire version
 * of cube and sphere. create() compiles the program and uploads the meshes once; each draw() then
 * sets the GL state and runs drawPass() twice, first for the parts behind the scene and then for
 * the rest. The meshes share one vertex layout, and a shape's centre and size become its model
 * matrix. The scene's depth must already be in the bound framebuffer.
 */
#include "engine/render/gizmo_renderer.h"

#include <epoxy/gl.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/mesh_data.h"

namespace engine {

namespace {

// The attribute locations match the slots that upload() sets up. The normal is not transformed:
// the model matrix holds no rotation, and a box's face normals keep their direction under positive
// scales.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    vNormal = aNormal;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// A fixed light from above keeps spheres reading as round without the scene's light setup.
constexpr const char* kFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform float uLit;
out vec4 fragColor;
void main() {
    float shade = 1.0;
    if (uLit > 0.5) shade = 0.6 + 0.4 * max(dot(normalize(vNormal), normalize(vec3(0.3, 0.8, -0.5))), 0.0);
    fragColor = vec4(uColor.rgb * shade, uColor.a);
}
)";

// Solids let the scene show through; lines stay as strong as the colour asks.
constexpr float kSolidAlpha = 0.6f;
// Parts behind scene geometry.
constexpr float kHiddenAlpha = 0.25f;

// Writes six floats per vertex, position then normal. A vertex without a normal gets straight up,
// so short normal data still fills the layout.
void interleave(const MeshData& data, std::vector<float>& out) {
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        const glm::vec3 p = data.positions[i];
        const glm::vec3 n = i < data.normals.size() ? data.normals[i] : glm::vec3(0, 1, 0);
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
}

// Unit box edges and three great circles of a unit-diameter sphere, as line lists.
void wireCube(std::vector<float>& vertices, std::vector<unsigned>& indices) {
    // Bits 0, 1 and 2 of i choose the side on x, y and z, so vertex 6 sits at (-0.5, 0.5, 0.5).
    // The up normal is filler for the shared layout, as lines are drawn unlit.
    for (int i = 0; i < 8; ++i) {
        vertices.insert(vertices.end(), {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 0, 1, 0});
    }
    for (unsigned a = 0; a < 8; ++a) {
        for (unsigned bit = 1; bit < 8; bit <<= 1) {
            if ((a & bit) == 0) indices.insert(indices.end(), {a, a | bit});
        }
    }
}

void wireSphere(std::vector<float>& vertices, std::vector<unsigned>& indices) {
    constexpr int kSegments = 48;
    for (int axis = 0; axis < 3; ++axis) {
        // Six floats make one vertex, so the second circle starts at 288 / 6 = 48.
        const unsigned first = static_cast<unsigned>(vertices.size() / 6);
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSegments;
            const float u = std::cos(a) * 0.5f, v = std::sin(a) * 0.5f;
            glm::vec3 p = axis == 0 ? glm::vec3(0, u, v) : axis == 1 ? glm::vec3(u, 0, v) : glm::vec3(u, v, 0);
            vertices.insert(vertices.end(), {p.x, p.y, p.z, 0, 1, 0});
            // The modulo joins the last vertex back to the first: i = 47 links to first + 0.
            const unsigned next = first + static_cast<unsigned>((i + 1) % kSegments);
            indices.insert(indices.end(), {first + static_cast<unsigned>(i), next});
        }
    }
}

}  // namespace

std::unique_ptr<GizmoRenderer> GizmoRenderer::create(const std::string& glslVersion, std::string* error) {
    std::unique_ptr<GizmoRenderer> r(new GizmoRenderer());
    if (!r->init(glslVersion, error)) return nullptr;
    return r;
}

GizmoRenderer::~GizmoRenderer() {
    for (Mesh* m : {&cube_, &sphere_, &wireCube_, &wireSphere_}) {
        // If init() failed at the shader, no mesh was uploaded and the names are still zero.
        if (m->vao == 0) continue;
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vertexBuffer);
        glDeleteBuffers(1, &m->indexBuffer);
    }
}

GizmoRenderer::Mesh GizmoRenderer::upload(const std::vector<float>& interleaved, const std::vector<unsigned>& indices) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(), GL_STATIC_DRAW);
    // The vertex array records the index buffer binding, so it is unbound only after that buffer
    // is in place.
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(indices.size());
    return m;
}

bool GizmoRenderer::init(const std::string& glslVersion, std::string* error) {
    program_ = ShaderProgram::build(glslVersion, kVertex, kFragment, error);
    if (!program_) return false;
    uViewProj_ = program_->uniform("uViewProj");
    uModel_ = program_->uniform("uModel");
    uColor_ = program_->uniform("uColor");
    uLit_ = program_->uniform("uLit");

    auto solid = [](const MeshData& data) {
        std::vector<float> v;
        interleave(data, v);
        return upload(v, std::vector<unsigned>(data.indices.begin(), data.indices.end()));
    };
    cube_ = solid(MeshData::cube());
    sphere_ = solid(MeshData::sphere());
    std::vector<float> v;
    std::vector<unsigned> i;
    wireCube(v, i);
    wireCube_ = upload(v, i);
    // The builders append, so leftovers would put the cube's edges into the sphere mesh.
    v.clear();
    i.clear();
    wireSphere(v, i);
    wireSphere_ = upload(v, i);
    return true;
}

void GizmoRenderer::drawPass(const std::vector<GizmoShape>& shapes, const glm::mat4& viewProj, float alphaScale) {
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    for (const GizmoShape& s : shapes) {
        const bool wire = s.kind == GizmoShape::Kind::WireCube || s.kind == GizmoShape::Kind::WireSphere;
        const bool box = s.kind == GizmoShape::Kind::Cube || s.kind == GizmoShape::Kind::WireCube;
        const Mesh& mesh = wire ? (box ? wireCube_ : wireSphere_) : (box ? cube_ : sphere_);
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), s.center), s.size);
        // A solid of alpha 1 comes out at 0.6 in the visible pass and 0.6 * 0.25 = 0.15 in the
        // hidden one; a line at 1 and 0.25.
        const float alpha = s.color.a * alphaScale * (wire ? 1.0f : kSolidAlpha);
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
        glUniform4f(uColor_, s.color.r, s.color.g, s.color.b, alpha);
        glUniform1f(uLit_, wire ? 0.0f : 1.0f);
        glBindVertexArray(mesh.vao);
        glDrawElements(wire ? GL_LINES : GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
}

void GizmoRenderer::draw(const std::vector<GizmoShape>& shapes, const glm::mat4& view, const glm::mat4& projection) {
    // Reset before the early return, so an empty list reports zero calls and leaves the GL state
    // alone.
    drawCalls_ = 0;
    if (shapes.empty()) return;
    program_->use();
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // Gizmos test against the scene's depth but write none of their own. Otherwise the first pass
    // would change what the second compares with.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The game camera's view mirrors (it looks down +Z), which turns the windings around.
    glFrontFace(glm::determinant(glm::mat3(view)) < 0.0f ? GL_CW : GL_CCW);
    const glm::mat4 viewProj = projection * view;
    // GL_GREATER and GL_LEQUAL are complements, so a fragment passes in just one of the two
    // passes, and one level with a surface counts as visible.
    glDepthFunc(GL_GREATER);
    drawPass(shapes, viewProj, kHiddenAlpha);
    glDepthFunc(GL_LEQUAL);
    drawPass(shapes, viewProj, 1.0f);

    // Leaves fixed values behind, not whatever state the caller had.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
