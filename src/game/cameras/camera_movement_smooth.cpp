/*
 * Runs a third-person camera in two steps per frame: place it, then aim it. Placement uses either
 * the ordinary damping, which keeps the current bearing, or a snap, which swings the yaw round to
 * the target's own; both pass their result through lineOfSight before moving. Aiming comes last
 * because it works from the position just set. The two placement modes share velocity but give its
 * components different meanings, so it is zeroed whenever one hands over to the other.
 */
#include "game/cameras/camera_movement_smooth.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"

namespace game {

namespace {

using engine::Mathf;

// A vector too short to have a direction has none, rather than a NaN one.
glm::vec3 normalizedOrZero(const glm::vec3& v) {
    // The threshold also covers the zero vector, where dividing by the length would give NaN and
    // spread into the camera's position.
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.f);
}

glm::quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f));
}

// The snap ends this close to the target's yaw, degrees.
constexpr float kSnapDone = 3.f;

}  // namespace

void CameraMovementSmooth::SetTarget(const engine::Ref<engine::Transform>& t) { target = t; }

float CameraMovementSmooth::AngleDistance(float a, float b) const {
    return std::abs(Mathf::repeat(b, 360.f) - Mathf::repeat(a, 360.f));
}

void CameraMovementSmooth::lateUpdate() {
    if (!target) return;
    const glm::vec3 centre = target->position() + centerOffset;
    targetHeight = centre.y + height;
    // A snap, once begun, runs until applySnapping ends it, even if fire2 goes off. If fire2 is
    // still on then, the next frame begins another.
    if (fire2 && !isSnapping) {
        velocity = glm::vec3(0.f);
        isSnapping = true;
    }
    if (isSnapping) {
        applySnapping(centre);
        // The snap's springs start from rest every frame.
        velocity = glm::vec3(0.f);
    } else {
        applyPositionDamping(glm::vec3(centre.x, targetHeight, centre.z));
    }
    setUpRotation(centre);
}

// Works in polar form round the target: yaw and horizontal distance are damped separately and then
// recombined, so the camera travels along an arc instead of cutting straight past the target.
void CameraMovementSmooth::applySnapping(const glm::vec3& centre) {
    const glm::vec3 position = transform().position();
    const glm::vec3 flat(position.x - centre.x, 0.f, position.z - centre.z);
    const float targetYaw = target->eulerAngles().y;
    const float angle = Mathf::smoothDampAngle(transform().eulerAngles().y, targetYaw, velocity.x,
                                               snapLag, Mathf::kInfinity, clock().deltaTime);
    // Neither the turn nor the distance has a speed limit here; only the height below obeys
    // maxSpeed, and it uses smoothLag instead of snapLag.
    const float dist = Mathf::smoothDamp(glm::length(flat), distance, velocity.z, snapLag,
                                         Mathf::kInfinity, clock().deltaTime);
    // The arm points along -z before turning, which puts the camera behind a target facing +z. At
    // yaw 0 and distance 4 it stands at centre.z - 4; at yaw 90 it stands at centre.x - 4.
    glm::vec3 next = centre + yaw(angle) * glm::vec3(0.f, 0.f, -1.f) * dist;
    next.y = Mathf::smoothDamp(position.y, centre.y + height, velocity.y, smoothLag, maxSpeed,
                               clock().deltaTime);
    transform().setPosition(lineOfSight(centre, next));
    if (AngleDistance(angle, targetYaw) < kSnapDone) {
        isSnapping = false;
        velocity = glm::vec3(0.f);
    }
}

// Expects goal.y to hold the wanted camera height already, while goal.x and goal.z are the
// target's centre.
void CameraMovementSmooth::applyPositionDamping(const glm::vec3& goal) {
    const glm::vec3 position = transform().position();
    // The direction from target to camera is kept and only its length corrected. With the goal at
    // x = z = 0, the camera at z = -10 and distance 4, the springs aim for z = -4. A camera
    // straight above the target has no direction and aims for the centre.
    const glm::vec3 away =
        normalizedOrZero(glm::vec3(position.x - goal.x, 0.f, position.z - goal.z));
    glm::vec3 next;
    next.x = Mathf::smoothDamp(position.x, goal.x + away.x * distance, velocity.x, smoothLag,
                               maxSpeed, clock().deltaTime);
    next.z = Mathf::smoothDamp(position.z, goal.z + away.z * distance, velocity.z, smoothLag,
                               maxSpeed, clock().deltaTime);
    next.y =
        Mathf::smoothDamp(position.y, goal.y, velocity.y, smoothLag, maxSpeed, clock().deltaTime);
    transform().setPosition(lineOfSight(goal, next));
}

glm::vec3 CameraMovementSmooth::lineOfSight(const glm::vec3& from, const glm::vec3& to) {
    // An empty mask turns the obstacle test off.
    if (lineOfSightMask.bits == 0) return to;
    engine::RaycastHit hit;
    if (!engine::Physics::of(world()).linecast(from, to, lineOfSightMask, &hit)) return to;
    // Stops the springs at the obstacle, so speed gathered before the hit does not carry into the
    // next frame.
    velocity = glm::vec3(0.f);
    return hit.point;
}

void CameraMovementSmooth::setUpRotation(const glm::vec3& centre) {
    const glm::vec3 position = transform().position();
    const glm::quat yawRotation =
        Mathf::lookRotation(glm::vec3(centre.x - position.x, 0.f, centre.z - position.z));
    // The pitch is fixed by height and distance, not by where the camera currently is: 1 over 4
    // looks down about 14 degrees. Yaw is applied outside it, so the tilt stays about the camera's
    // own side axis.
    transform().setRotation(yawRotation * Mathf::lookRotation(glm::vec3(0.f, -height, distance)));

    const engine::Camera* camera = getComponent<engine::Camera>();
    if (!camera) return;
    const engine::Ray middle = camera->viewportPointToRay({0.5f, 0.5f});
    const engine::Ray line = camera->viewportPointToRay({0.5f, clampHeadPositionScreenSpace});
    // Both rays are measured at the same distance, giving the world heights that mid-screen and
    // the limit line correspond to there.
    const float a = middle.getPoint(distance).y;
    const float b = line.getPoint(distance).y;
    const float theta = Mathf::angle(middle.direction, line.direction);
    // Both rays at one height (the line at mid-screen) leave nothing to clamp against.
    if (std::abs(a - b) < 1e-6f) return;
    // Estimates the centre's angle above mid-screen by treating angle as proportional to height.
    // With a = 2, b = 3, theta = 15 and the centre at 4, extra is 30, so the camera tilts up by 15
    // degrees to bring the centre down to the line.
    const float extra = (a - centre.y) * theta / (a - b);
    // A centre below the limit line needs no correction, so the fixed pitch stands.
    if (extra < theta) return;
    transform().setRotation(transform().rotation() *
                            glm::angleAxis(glm::radians(-(extra - theta)), glm::vec3(1, 0, 0)));
}

void CameraMovementSmooth::describe(engine::TypeBuilder<CameraMovementSmooth>& t) {
    using C = CameraMovementSmooth;
    t.base<engine::Component>();
    t.field<&C::target>("Object the camera orbits and follows");
    t.field<&C::distance>("Horizontal distance kept from the target, metres");
    t.field<&C::height>("Height above the target's centre, metres");
    t.field<&C::smoothLag>("Seconds the camera takes to settle behind the target").atLeast(0);
    t.field<&C::maxSpeed>("Fastest the camera may move, metres per second");
    t.field<&C::snapLag>("Seconds a snap behind the target takes").atLeast(0);
    t.field<&C::clampHeadPositionScreenSpace>(
        "Highest the target may appear on screen (0 bottom, 1 top)");
    t.field<&C::lineOfSightMask>("Physics layers that block the view of the target");
    t.field<&C::headOffset>("Kept for old scenes; has no effect");
    t.field<&C::centerOffset>("Offset from the target's position to its centre");
    t.field<&C::isSnapping>("Set by the game: a snap behind the target is running");
    t.field<&C::velocity>("Set by the game: running speeds of the camera's springs");
    t.field<&C::targetHeight>("Set by the game: the height the camera aims for");
    t.field<&C::fire2>("While on, the camera keeps snapping behind the target");
    t.method<&C::SetTarget>("SetTarget", "Follows another object from now on");
    t.method<&C::GetCenterOffset>("GetCenterOffset", "The offset from the target to its centre");
    t.method<&C::AngleDistance>("AngleDistance", "Signed difference between two angles, degrees");
}

namespace {
const engine::TypeRegistration<CameraMovementSmooth> reg("CameraMovementSmooth");
}  // namespace

}  // namespace game
