#pragma once

class btConvexShape;
class btTransform;

namespace engine {

// Whether two convex shapes at their world poses touch or overlap: the yes or no trigger pairs
// need, without contact points or depths.
bool convexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb);

}  // namespace engine
