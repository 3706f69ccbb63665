#include "engine/core/mathf.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include "engine/core/random.h"

namespace engine {

float Mathf::inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.f;
}

bool Mathf::approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                      std::numeric_limits<float>::epsilon() * 8.f);
}

float Mathf::repeat(float t, float length) {
    if (length <= 0.f) return 0.f;
    const float r = t - std::floor(t / length) * length;
    // A tiny negative t rounds up to `length` itself; that is the same place as 0.
    return r >= length ? 0.f : std::max(r, 0.f);
}

float Mathf::deltaAngle(float a, float b) {
    float d = repeat(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

float Mathf::lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float Mathf::moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 Mathf::moveTowards(const glm::vec3& current, const glm::vec3& target,
                             float maxDistanceDelta) {
    const glm::vec3 d = target - current;
    const float sq = glm::dot(d, d);
    if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

namespace {

// The critically damped spring x'' = -w^2 x - 2w x' has the exact step
//   x1 = (x0 + (v0 + w x0) dt) e^(-w dt),  v1 = (v0 - w (v0 + w x0) dt) e^(-w dt);
// e^(-x) is replaced by a cheap rational fit that stays accurate for the dt/smoothTime ratios of
// a game frame. w = 2 / smoothTime puts the follow about at the goal after smoothTime.
struct Spring {
    float omega;
    float decay;
    Spring(float smoothTime, float dt) {
        omega = 2.f / smoothTime;
        const float x = omega * dt;
        decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    }
};

}  // namespace

float Mathf::smoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const Spring s(smoothTime, deltaTime);
    const float goal = target;
    // Limiting the distance the spring sees limits its speed.
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + s.omega * change) * deltaTime;
    velocity = (velocity - s.omega * temp) * s.decay;
    float out = target + (change + temp) * s.decay;
    // The approximation can step past the goal; land on it instead.
    if ((goal - current > 0.f) == (out > goal)) {
        out = goal;
        velocity = 0.f;
    }
    return out;
}

glm::vec3 Mathf::smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const Spring s(smoothTime, deltaTime);
    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sq = glm::dot(change, change);
    if (sq > maxChange * maxChange) change *= maxChange / std::sqrt(sq);
    const glm::vec3 shifted = current - change;
    const glm::vec3 temp = (velocity + s.omega * change) * deltaTime;
    velocity = (velocity - s.omega * temp) * s.decay;
    glm::vec3 out = shifted + (change + temp) * s.decay;
    if (glm::dot(target - current, out - target) > 0.f) {
        out = target;
        velocity = glm::vec3(0.f);
    }
    return out;
}

float Mathf::smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime,
                      maxSpeed, deltaTime);
}

float Mathf::angle(const glm::vec3& from, const glm::vec3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    const float c = std::clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(c) * kRad2Deg;
}

float Mathf::angle(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    // Rotations this close count as equal: acos is too steep near 1 to be trusted in float.
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * kRad2Deg;
}

glm::quat Mathf::slerp(const glm::quat& a, const glm::quat& b, float t) {
    // glm::slerp flips b when the dot is negative, so this is the short way round.
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

glm::quat Mathf::rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float a = angle(from, to);
    if (a == 0.f) return to;
    return glm::normalize(glm::slerp(from, to, std::min(1.f, maxDegrees / a)));
}

glm::quat Mathf::fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return glm::quat(1.f, 0.f, 0.f, 0.f);
    return glm::rotation(from / lf, to / lt);
}

glm::quat Mathf::lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-9f) return glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 f = forward / len;
    const glm::vec3 side = glm::cross(up, f);
    // With `up` along the view there is no roll to honour; any rotation onto forward will do.
    if (glm::dot(side, side) < 1e-12f) return fromToRotation(glm::vec3(0, 0, 1), f);
    return glm::normalize(glm::quatLookAtLH(f, up));
}

glm::vec3 Mathf::randomInsideUnitSphere(Random& random) {
    // Rejection keeps the density even and consumes the seeded stream deterministically.
    for (;;) {
        const glm::vec3 p(random.range(-1.f, 1.f), random.range(-1.f, 1.f),
                          random.range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

float Mathf::perlinNoise(float x, float y) {
    const float n = stb_perlin_noise3(x, y, 0.f, 0, 0, 0);
    return clamp01(n * 0.5f + 0.5f);
}

}  // namespace engine
