#pragma once

#include <optional>

class btConvexShape;
class btTransform;

namespace engine {

// Whether two convex shapes at their world poses touch or overlap: the yes or no trigger pairs
// need, without contact points or depths.
bool convexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb);

// How far a sphere's centre is from the core of a sphere, a box or a capsule (squared), and the
// two margins: they touch when that distance is within the reach. Nothing for other shapes.
struct SphereReach {
    float squaredDistance;
    float reach;
    bool touching() const { return squaredDistance <= reach * reach; }
};
std::optional<SphereReach> sphereReach(const btConvexShape* sphere, const btTransform& ts,
                                       const btConvexShape* other, const btTransform& to);

}  // namespace engine
