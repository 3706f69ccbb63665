#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/mesh/mesh_registry.h"

namespace engine {

// Everything a renderer needs for one frame, as plain values: the scene side fills it in and no
// scene object is ever seen by a renderer.

struct CameraData {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec4 clearColor{0.53f, 0.76f, 0.93f, 1.0f};
};

struct DirectionalLight {
    // The way the light travels (from the sun towards the ground); need not be normalised.
    glm::vec3 direction{-0.35f, -1.0f, -0.45f};
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;
    bool shadows = true;
    // How dark a fully shadowed surface gets relative to a lit one (0 = no visible shadow).
    float shadowStrength = 0.55f;
};

struct Environment {
    // Hemisphere ambient: what surfaces facing up and facing down receive besides the sun.
    glm::vec3 skyAmbient{0.50f, 0.53f, 0.60f};
    glm::vec3 groundAmbient{0.38f, 0.35f, 0.32f};
    // Share of the sun's colour a face turned straight to it receives at intensity 1: with the
    // ambient added this leaves such a face at about its own colour, bright but not blown out.
    float sunScale = 0.6f;
    bool fog = false;
    glm::vec3 fogColor{0.75f, 0.85f, 0.95f};
    float fogStart = 30.0f;
    float fogEnd = 120.0f;
    // Shadows cover the view out to this distance from the camera.
    float shadowDistance = 60.0f;
};

struct DrawItem {
    MeshHandle mesh;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    bool castShadows = true;
};

struct RenderFrame {
    CameraData camera;
    DirectionalLight light;
    Environment environment;
    std::vector<DrawItem> items;
    // Size in pixels of what is drawn into; with a render target set, its size wins.
    glm::ivec2 viewport{0, 0};
};

struct FrameStats {
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;
    int culled = 0;
    // Time spent on the CPU inside render(), in milliseconds.
    double cpuMs = 0.0;
};

}  // namespace engine
