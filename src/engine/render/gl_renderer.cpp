/*
 * Draws a RenderFrame with instancing: an optional depth pass from the light, then opaque items,
 * then transparent ones. Items are first sorted into batches, one per mesh and list, whose
 * per-item data lies in the single array instances_. That array is uploaded once a frame, and each
 * batch points its mesh's vertex array at its own stretch of it. Mesh buffers are made on first
 * use and refreshed when the registry's revision changes. Batches must be built before the upload,
 * and the upload must come before the first draw. Everything here, destruction included, needs the
 * GL context to be current.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/mesh/mesh_registry.h"
#include "engine/platform/gl.h"
#include "engine/render/render_target.h"

namespace engine {

namespace {

// Attribute slots shared by both programs and the mesh vertex arrays.
constexpr GLuint kPositionSlot = 0;
constexpr GLuint kNormalSlot = 1;
constexpr GLuint kModelSlot = 2;  // four slots, one per matrix column
// The matrix takes slots 2 to 5, so the colour follows at 6. The layout locations in the shaders
// must agree with these numbers.
constexpr GLuint kColorSlot = 6;
constexpr GLint kShadowTextureUnit = 1;

// The sources here have no version line; the GLSL version goes to ShaderProgram::build as a
// separate argument. The model matrix arrives as four vec4 columns because one attribute slot
// holds at most four floats.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightPos;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse transpose keeps normals right under the squashed scales tweens like to use.
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vWorldPos = world.xyz;
    vNormal = n;
    vColor = aColor;
    // Looking the shadow up a little off the surface removes acne without a large depth bias.
    vLightPos = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightPos;

uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uShadowsOn;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowStrength;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

out vec4 fragColor;

float shadowVisibility(float ndl) {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0005 + 0.0015 * (1.0 - ndl);
    // 3x3 taps, each already a bilinear 2x2 compare: soft edges at nine fetches.
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            vec2 offset = vec2(float(x), float(y)) * uShadowTexel * 1.5;
            sum += texture(uShadowMap, vec3(p.xy + offset, p.z - bias));
        }
    }
    return sum / 9.0;
}

void main() {
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uLightDir), 0.0);
    float visibility = 1.0;
    if (uShadowsOn != 0 && ndl > 0.0) visibility = shadowVisibility(ndl);
    float direct = ndl * (1.0 - uShadowStrength * (1.0 - visibility));
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 color = vColor.rgb * (ambient + uLightColor * direct);
    if (uFogOn != 0) {
        float d = distance(uCameraPos, vWorldPos);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, vColor.a);
}
)";

// Builds the world position from the same instance slots as the lit shader, so casters land where
// they are drawn. Normal and colour are not needed for depth.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;

uniform mat4 uViewProj;

void main() {
    gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The colour goes nowhere, since the shadow framebuffer has no colour buffer; only the depth
// written by the rasteriser matters.
constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Six planes with normals pointing inwards, taken from the rows of the view-projection matrix. A
// point is inside when -w <= x <= w in clip space, and likewise for y and z; w + x >= 0 is the dot
// product of the point with r3 + r0, which gives the left plane.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& viewProj) {
        const glm::vec4 r0 = glm::row(viewProj, 0);
        const glm::vec4 r1 = glm::row(viewProj, 1);
        const glm::vec4 r2 = glm::row(viewProj, 2);
        const glm::vec4 r3 = glm::row(viewProj, 3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (glm::vec4& p : planes) {
            const float len = glm::length(glm::vec3(p));
            // With unit normals the plane equation yields a distance in world units, which
            // outside() needs to compare it with a radius.
            if (len > 0.0f) p /= len;
        }
    }

    // True only if the sphere lies wholly behind one plane: a distance of -3 rejects radius 2 but
    // keeps radius 4. A sphere near a corner of the frustum can pass without being visible, which
    // costs a draw but never loses an item.
    bool outside(const glm::vec3& center, float radius) const {
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return true;
        }
        return false;
    }
};

// Mesh id in the high half and item index in the low half, so a plain integer sort orders by mesh
// first. Mesh 2 with item 5 gives 0x0000000200000005. Item indices must fit in 32 bits.
std::uint64_t batchKey(std::uint32_t mesh, std::size_t item) {
    return (static_cast<std::uint64_t>(mesh) << 32) | static_cast<std::uint64_t>(item);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(const MeshRegistry& meshes,
                                               const std::string& glslVersion, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(meshes));
    // If init fails, the unique_ptr runs the destructor, which deletes the GL objects made so far.
    if (!r->init(glslVersion, error)) return nullptr;
    return r;
}

bool GlRenderer::init(const std::string& glslVersion, std::string* error) {
    litProgram_ = ShaderProgram::build(glslVersion, kLitVertex, kLitFragment, error);
    if (!litProgram_) return false;
    depthProgram_ = ShaderProgram::build(glslVersion, kDepthVertex, kDepthFragment, error);
    if (!depthProgram_) return false;

    const ShaderProgram& p = *litProgram_;
    // The values are matched by position, so their order must follow the members of LitUniforms.
    lit_ = LitUniforms{
        p.uniform("uViewProj"),      p.uniform("uLightViewProj"),  p.uniform("uCameraPos"),
        p.uniform("uLightDir"),      p.uniform("uLightColor"),     p.uniform("uSkyAmbient"),
        p.uniform("uGroundAmbient"), p.uniform("uShadowsOn"),      p.uniform("uShadowMap"),
        p.uniform("uShadowTexel"),   p.uniform("uShadowStrength"), p.uniform("uNormalOffset"),
        p.uniform("uFogOn"),         p.uniform("uFogColor"),       p.uniform("uFogRange")};
    depthViewProj_ = depthProgram_->uniform("uViewProj");

    glGenBuffers(1, &instanceBuffer_);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Storage only, with no data; the shadow pass clears and fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup compare against the stored depth and return the result, as sampler2DShadow
    // requires. With linear filtering on top, a fetch can blend four comparisons.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    // Remembers the caller's framebuffer, which is bound again before the status is examined, so a
    // failure leaves the binding as it was too.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    // A depth-only framebuffer has no colour attachment, so drawing and reading colour are
    // switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error != nullptr)
            *error = "shadow map framebuffer incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

GlRenderer::~GlRenderer() {
    for (GpuMesh& m : gpuMeshes_) {
        if (m.vao != 0) glDeleteVertexArrays(1, &m.vao);
        if (m.vertexBuffer != 0) glDeleteBuffers(1, &m.vertexBuffer);
        if (m.indexBuffer != 0) glDeleteBuffers(1, &m.indexBuffer);
    }
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
    if (shadowFramebuffer_ != 0) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
}

// Returns the GPU copy of a mesh, uploading it if it is new or its revision has changed, and null
// when the mesh is unknown or has no indices. Use the pointer at once: a later call with a higher
// id may resize gpuMeshes_.
const GlRenderer::GpuMesh* GlRenderer::gpuMesh(std::uint32_t id) {
    const MeshHandle handle{id};
    const MeshData* data = meshes_.data(handle);
    if (data == nullptr || data->indices.empty()) return nullptr;
    // The table is indexed by mesh id, so id 4 needs five entries; ids not yet used stay as empty
    // entries.
    if (id >= gpuMeshes_.size()) gpuMeshes_.resize(id + 1);
    GpuMesh& m = gpuMeshes_[id];
    const std::uint32_t revision = meshes_.revision(handle);
    if (m.vao != 0 && m.revision == revision) return &m;

    // A changed mesh keeps its GL names and only has its contents replaced.
    if (m.vao == 0) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertexBuffer);
        glGenBuffers(1, &m.indexBuffer);
    }
    std::vector<float> interleaved;
    interleaved.reserve(data->positions.size() * 6);
    for (std::size_t i = 0; i < data->positions.size(); ++i) {
        const glm::vec3 p = data->positions[i];
        // Vertices without a normal get one pointing up, so that the shader has a direction to
        // normalise.
        const glm::vec3 n = i < data->normals.size() ? data->normals[i] : glm::vec3(0, 1, 0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPositionSlot);
    // Each vertex is six floats, 24 bytes with the normal at byte 12. The call records the buffer
    // bound at that moment, so vertexBuffer must be bound first.
    glVertexAttribPointer(kPositionSlot, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kNormalSlot);
    glVertexAttribPointer(kNormalSlot, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // The index buffer binding is stored in the vertex array, so this has to happen while m.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data->indices.size() * sizeof(std::uint32_t)),
                 data->indices.data(), GL_STATIC_DRAW);
    // Per-instance slots; their pointers are set per batch, into the shared instance buffer.
    for (GLuint slot = kModelSlot; slot <= kColorSlot; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(data->indices.size());
    // Stored after the upload, so the next call for the same revision returns early.
    m.revision = revision;
    return &m;
}

// Turns sorted keys into batches, starting a new one whenever the mesh changes. out is emptied but
// instances_ is not: the three lists are laid end to end in it. With 10 instances already there,
// keys for meshes 2, 2, 7 give a batch of 2 from index 10 and a batch of 1 from index 12. Unsorted
// keys would split a mesh over several batches.
void GlRenderer::appendBatches(const std::vector<std::uint64_t>& keys, const RenderFrame& frame,
                               std::vector<Batch>& out) {
    out.clear();
    for (std::uint64_t key : keys) {
        const auto mesh = static_cast<std::uint32_t>(key >> 32);
        const DrawItem& item = frame.items[static_cast<std::size_t>(key & 0xffffffffu)];
        Instance inst;
        std::memcpy(inst.model, glm::value_ptr(item.model), sizeof inst.model);
        std::memcpy(inst.color, glm::value_ptr(item.color), sizeof inst.color);
        if (out.empty() || out.back().mesh != mesh) {
            // first is the index the instance is about to take, so the batch must be opened before
            // the push below.
            out.push_back(Batch{mesh, static_cast<int>(instances_.size()), 0});
        }
        instances_.push_back(inst);
        ++out.back().count;
    }
}

// Sorts the frame's items into opaque, transparent and caster lists and fills instances_ from
// them. An item that is both seen and casting is stored twice, once for each pass.
void GlRenderer::buildBatches(const RenderFrame& frame) {
    opaqueKeys_.clear();
    transparentKeys_.clear();
    casterKeys_.clear();
    instances_.clear();
    const Frustum frustum(frame.camera.projection * frame.camera.view);

    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (item.color.w <= 0.0f) continue;  // fully faded out: neither seen nor shadowing
        const Bounds* bounds = meshes_.bounds(item.mesh);
        // The gpuMesh call also does the upload, which is why drawBatches can index gpuMeshes_
        // without checking.
        if (bounds == nullptr || gpuMesh(item.mesh.id) == nullptr) continue;
        const std::uint64_t key = batchKey(item.mesh.id, i);
        // Casters are not culled by the view: something behind the camera can shadow the view.
        if (item.castShadows) casterKeys_.push_back(key);

        const glm::vec3 center = glm::vec3(item.model * glm::vec4(bounds->center(), 1.0f));
        const float scale =
            std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                      glm::length(glm::vec3(item.model[2]))});
        // Half the diagonal of the bounds times the largest axis scale, so the sphere covers the
        // item under uneven scaling. A unit cube scaled by (1, 4, 2) gets 0.866 * 4, about 3.46.
        const float radius = glm::length(bounds->size()) * 0.5f * scale;
        if (frustum.outside(center, radius)) {
            // Counts items left out of the view; such an item may already be in the caster list
            // and still throw a shadow.
            ++stats_.culled;
            continue;
        }
        (item.color.w < 1.0f ? transparentKeys_ : opaqueKeys_).push_back(key);
    }
    // Sorting by key groups the items of one mesh together and keeps them in frame order.
    std::sort(opaqueKeys_.begin(), opaqueKeys_.end());
    std::sort(transparentKeys_.begin(), transparentKeys_.end());
    std::sort(casterKeys_.begin(), casterKeys_.end());
    appendBatches(opaqueKeys_, frame, opaqueBatches_);
    appendBatches(transparentKeys_, frame, transparentBatches_);
    appendBatches(casterKeys_, frame, casterBatches_);
    // Casters are left out, so an item that is seen and also casts counts once.
    stats_.instances = static_cast<int>(opaqueKeys_.size() + transparentKeys_.size());
}

void GlRenderer::uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(Instance);
    // Capacity is in bytes and never shrinks. It at least doubles when exceeded, so a slowly
    // growing scene seldom needs a larger buffer: from 8000, a need of 8080 gives 16000 and a need
    // of 20000 gives 20000.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Still zero only if no frame so far has had an instance; there is nothing to allocate.
    if (instanceCapacity_ == 0) return;
    // Orphaning the old storage lets the driver keep drawing last frame's data without a stall.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Draws each batch with one instanced call. The caller sets the program, framebuffer and blend
// state beforehand, and the batches must come from the instances uploaded last.
void GlRenderer::drawBatches(const std::vector<Batch>& batches) {
    for (const Batch& batch : batches) {
        const GpuMesh& mesh = gpuMeshes_[batch.mesh];
        glBindVertexArray(mesh.vao);
        // Attribute pointers capture the buffer bound now, and they live in the mesh's vertex
        // array. Another batch of the same mesh may have left them at a different offset, so they
        // are set again every time.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column) {
            // A matrix column is four floats, so the columns start at bytes 0, 16, 32 and 48 of an
            // instance.
            glVertexAttribPointer(kModelSlot + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
        }
        glVertexAttribPointer(kColorSlot, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offsetof(Instance, color)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                batch.count);
        ++stats_.drawCalls;
        // 36 indices and 10 instances add 12 * 10 = 120 triangles. The shadow pass comes through
        // here as well, so its draws are part of the totals.
        stats_.triangles += static_cast<long long>(mesh.indexCount / 3) * batch.count;
    }
}

// Fits an orthographic light projection around the part of the view that receives shadows.
// texelWorldSize is written without a test, so it must not be null; it receives the width of one
// shadow texel in world units.
glm::mat4 GlRenderer::lightViewProjection(const RenderFrame& frame, float* texelWorldSize) const {
    glm::vec3 dir = frame.light.direction;
    dir = glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0, -1, 0);
    const glm::mat4& proj = frame.camera.projection;
    const glm::mat4 invViewProj = glm::inverse(proj * frame.camera.view);

    // The slice of the view frustum out to the shadow distance, as a bounding sphere. Its radius
    // depends only on the projection, so the shadow map's footprint does not breathe as the
    // camera moves.
    const glm::vec4 farClip = proj * glm::vec4(0.0f, 0.0f, -frame.environment.shadowDistance, 1.0f);
    // Depth of the shadow distance in clip space, limited to the far plane. With near 1 and far 3,
    // a distance of 2 gives (2 * 2 - 3) / 2 = 0.5, while a distance of 6 gives 1.5 and is cut to
    // 1. A zero w falls back to the far plane.
    const float zFar = std::clamp(farClip.w != 0.0f ? farClip.z / farClip.w : 1.0f, -1.0f, 1.0f);
    glm::vec3 corners[8];
    glm::vec3 center(0.0f);
    int n = 0;
    for (float z : {-1.0f, zFar}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float x : {-1.0f, 1.0f}) {
                const glm::vec4 p = invViewProj * glm::vec4(x, y, z, 1.0f);
                // Undoing a perspective projection leaves w different from 1, so the division is
                // needed to get world positions.
                corners[n] = glm::vec3(p) / p.w;
                center += corners[n];
                ++n;
            }
        }
    }
    center /= 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::distance(c, center));
    // Rounding up absorbs the small float differences between frames that would otherwise change
    // the texel size: 17.3 and 17.4 both become 18. The minimum of 1 keeps the texel size above
    // zero.
    radius = std::max(1.0f, std::ceil(radius));

    // lookAt needs an up vector that is not parallel to the direction, so a nearly vertical light
    // uses Z instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stays at the origin, so this matrix only rotates. Following the camera is left to
    // the bounds of the projection, where it can be snapped.
    const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 lc = glm::vec3(lightView * glm::vec4(center, 1.0f));
    // Moving the map in whole texels stops shadow edges crawling while the camera follows.
    const float texel = 2.0f * radius / static_cast<float>(kShadowMapSize);
    // With texels of 0.05, a centre at 1.23 is 24.6 texels, snapped down to 24, or 1.20.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // Casters up-light of the covered region still need to land in the map.
    const float reach = std::max(radius, 50.0f);
    // The light looks down -Z, so the centre's depth is -lc.z. At depth 100 with radius 20 the
    // reach is 50, and the range runs from 30 to 120.
    const glm::mat4 lightProj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius,
                                           lc.y + radius, -lc.z - radius - reach, -lc.z + radius);
    *texelWorldSize = texel;
    return lightProj * lightView;
}

// Draws the frame into the target, or into the default framebuffer when none is set. Apart from
// the bindings cleared at the end, it leaves GL state changed, including the framebuffer,
// viewport, culling and depth test, so later drawing must set what it needs.
void GlRenderer::render(const RenderFrame& frame) {
    const auto start = std::chrono::steady_clock::now();
    // Reset before buildBatches, which already counts culled items.
    stats_ = FrameStats{};

    glm::ivec2 viewport = target_ != nullptr ? target_->size() : frame.viewport;
    if (viewport.x <= 0 || viewport.y <= 0) {
        // With neither a target nor a frame size, the viewport in force is used. It has to be read
        // before the shadow pass sets its own.
        GLint current[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, current);
        viewport = {current[2], current[3]};
    }

    buildBatches(frame);
    uploadInstances();

    // Code that ran earlier may have left other state behind. Scissor and the write masks matter
    // even before the first draw, since they also limit glClear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    const bool shadows =
        frame.light.shadows && frame.light.shadowStrength > 0.0f && !casterBatches_.empty();
    // With shadows off, the identity matrix and zero texel size still go to the uniforms, and
    // uShadowsOn keeps the shader from using the map.
    glm::mat4 lightViewProj(1.0f);
    float texelWorld = 0.0f;
    if (shadows) {
        lightViewProj = lightViewProjection(frame, &texelWorld);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Both faces: planes and open meshes must cast too.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more so on slopes, so that a surface does
        // not shadow itself. It is switched off after the pass, or the visible geometry would be
        // shifted too.
        glPolygonOffset(1.5f, 3.0f);
        depthProgram_->use();
        glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        drawBatches(casterBatches_);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // The shadow pass changed the framebuffer and viewport, so both are set again before clearing.
    glBindFramebuffer(GL_FRAMEBUFFER, target_ != nullptr ? target_->framebuffer() : 0);
    glViewport(0, 0, viewport.x, viewport.y);
    const glm::vec4 clear = frame.camera.clearColor;
    glClearColor(clear.x, clear.y, clear.z, clear.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A view that mirrors (the game camera's, which looks down +Z) turns every winding around.
    glFrontFace(glm::determinant(glm::mat3(frame.camera.view)) < 0.0f ? GL_CW : GL_CCW);

    const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
    glm::vec3 lightDir = frame.light.direction;
    // Same fallback as in lightViewProjection, so shading and shadows agree on the direction when
    // it is zero.
    lightDir = glm::length(lightDir) > 0.0f ? glm::normalize(lightDir) : glm::vec3(0, -1, 0);
    const glm::vec3 lightColor =
        frame.light.color * frame.light.intensity * frame.environment.sunScale;
    const Environment& env = frame.environment;

    litProgram_->use();
    glUniformMatrix4fv(lit_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(lit_.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(lit_.cameraPos, 1, glm::value_ptr(frame.camera.position));
    glUniform3fv(lit_.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(lit_.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(lit_.skyAmbient, 1, glm::value_ptr(env.skyAmbient));
    glUniform3fv(lit_.groundAmbient, 1, glm::value_ptr(env.groundAmbient));
    glUniform1i(lit_.shadowsOn, shadows ? 1 : 0);
    // A sampler uniform takes the number of the texture unit, not the texture's name.
    glUniform1i(lit_.shadowMap, kShadowTextureUnit);
    const float texelUv = 1.0f / static_cast<float>(kShadowMapSize);
    glUniform2f(lit_.shadowTexel, texelUv, texelUv);
    glUniform1f(lit_.shadowStrength, frame.light.shadowStrength);
    // Offset in world units, one and a half texels: 0.075 for texels of 0.05. It follows the map's
    // resolution and coverage.
    glUniform1f(lit_.normalOffset, texelWorld * 1.5f);
    glUniform1i(lit_.fogOn, env.fog ? 1 : 0);
    glUniform3fv(lit_.fogColor, 1, glm::value_ptr(env.fogColor));
    glUniform2f(lit_.fogRange, env.fogStart, env.fogEnd);
    glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);

    drawBatches(opaqueBatches_);
    // Transparent items come after the opaque ones so they blend over them. They are tested
    // against depth but do not write it, so one cannot hide another drawn later.
    if (!transparentBatches_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawBatches(transparentBatches_);
        // Depth writes must be back on, because a depth clear does nothing while they are off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    glBindVertexArray(0);
    // The shadow unit is still the active one here, so this must come before switching back to
    // unit 0.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);

    // Covers preparing and issuing the commands; the GPU may still be working on them.
    stats_.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
