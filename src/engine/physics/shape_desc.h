#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

namespace engine {

// The world-scaled shape a collider asks for. Equal descriptions share one Bullet shape.
struct ShapeDesc {
    enum class Kind : std::uint8_t { None, Box, Sphere, Capsule, Hull };
    Kind kind = Kind::None;
    int axis = 1;         // capsule: 0, 1, 2 for x, y, z
    glm::vec3 size{0.f};  // box: half extents; sphere: x = radius; capsule: x = radius, y = total
                          // height; hull: the scale applied to the mesh's points
    std::uint32_t mesh = 0;  // hull: mesh handle and the revision its points were taken from
    std::uint32_t revision = 0;

    bool operator==(const ShapeDesc& o) const {
        return kind == o.kind && axis == o.axis && size == o.size && mesh == o.mesh &&
               revision == o.revision;
    }
};

struct ShapeDescHash {
    std::size_t operator()(const ShapeDesc& d) const {
        std::size_t h = static_cast<std::size_t>(d.kind) * 31u + static_cast<std::size_t>(d.axis);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::hash<float>{}(d.size.x));
        mix(std::hash<float>{}(d.size.y));
        mix(std::hash<float>{}(d.size.z));
        mix(d.mesh);
        mix(d.revision);
        return h;
    }
};

}  // namespace engine
