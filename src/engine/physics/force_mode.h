#pragma once

namespace engine {

// How Rigidbody::addForce reads its vector. Force and Acceleration act over one physics step
// (the first divided by the mass); Impulse and VelocityChange act at once (Impulse divided by
// the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether a query reports trigger colliders. Triggers are reported unless asked otherwise.
enum class QueryTriggerInteraction { Collide, Ignore };

}  // namespace engine
