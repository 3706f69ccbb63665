#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace engine {

class Random;

// Scalar, vector and rotation helpers with the conventions the game's tuning was made with:
// angles in degrees, +z forward, y up, left-handed look rotations (as Transform::lookAt).
class Mathf {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kDeg2Rad = 0.017453292519943295f;
    static constexpr float kRad2Deg = 57.29577951308232f;

    static float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
    static float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    // 0 when a == b rather than a division by zero.
    static float inverseLerp(float a, float b, float v);
    static bool approximately(float a, float b);

    // t wrapped into [0, length).
    static float repeat(float t, float length);
    // Shortest signed turn from a to b, in degrees, in (-180, 180].
    static float deltaAngle(float a, float b);
    // Interpolates the short way round; t clamped to 0..1.
    static float lerpAngle(float a, float b, float t);

    static float moveTowards(float current, float target, float maxDelta);
    static glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target,
                                 float maxDistanceDelta);

    // Critically damped follow toward `target` that never overshoots it. `smoothTime` sets the
    // pace (about 60% of the gap is closed after it); `velocity` carries the motion between calls
    // and must be kept by the caller; `deltaTime` is the step, the caller's world's frame time.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target,
                                glm::vec3& velocity, float smoothTime, float maxSpeed,
                                float deltaTime);
    // As smoothDamp on degrees, taking the short way round.
    static float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    // Angle between two directions in degrees (0..180); 0 when either is (near) zero.
    static float angle(const glm::vec3& from, const glm::vec3& to);
    // Angle between two rotations in degrees (0..180).
    static float angle(const glm::quat& a, const glm::quat& b);

    // Shortest-path spherical interpolation, t clamped to 0..1.
    static glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
    // Turns `from` toward `to` by at most `maxDegrees`, never past `to`.
    static glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
    // Rotation whose +z is `forward` and whose y leans toward `up`. Identity for a zero forward.
    static glm::quat lookRotation(const glm::vec3& forward,
                                  const glm::vec3& up = glm::vec3(0, 1, 0));
    // The smallest rotation taking direction `from` onto `to`.
    static glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);

    // Uniform over the volume of the unit ball (length <= 1).
    static glm::vec3 randomInsideUnitSphere(Random& random);

    // Smooth 2-D noise in 0..1; whole-number coordinates give 0.5.
    static float perlinNoise(float x, float y);
};

}  // namespace engine
