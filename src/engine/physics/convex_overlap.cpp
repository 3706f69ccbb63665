#include "engine/physics/convex_overlap.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/physics/bullet.h"

namespace engine {

// Bullet's convex shapes are a core grown by their margin (a sphere is a point grown by its
// radius), so two shapes touch when their cores are no further apart than the two margins.

namespace {
// The squared distance from a point (in the shape's frame) to the core of a sphere, a box or a
// capsule: a sphere's core is its centre, a box's is its extents less its margin, a capsule's is
// the segment between its caps' centres. Negative for other shapes.
btScalar squaredDistanceToCore(const btConvexShape* shape, const btVector3& p) {
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) return p.length2();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3& half =
            static_cast<const btBoxShape*>(shape)->getHalfExtentsWithoutMargin();
        const btVector3 nearest(std::clamp(p.x(), -half.x(), half.x()),
                                std::clamp(p.y(), -half.y(), half.y()),
                                std::clamp(p.z(), -half.z(), half.z()));
        return (p - nearest).length2();
    }
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const int axis = capsule->getUpAxis();
        const btScalar half = capsule->getHalfHeight();
        btVector3 nearest(0, 0, 0);
        nearest[axis] = std::clamp(p[axis], -half, half);
        return (p - nearest).length2();
    }
    return -1;
}

// Whether the boxes the two shapes fill in their own frames are apart, by the separating axis
// test of two turned boxes: if they are, so are the shapes. Most pairs a trigger test sees are
// plainly apart or plainly in; this settles the first kind without the iterations of GJK. A hair
// of slack keeps a touch for GJK to decide.
bool boundsApart(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                 const btTransform& tb) {
    constexpr btScalar kSlack = 1e-4f;
    constexpr btScalar kParallel = 1e-6f;  // edges nearly parallel make a cross axis of nothing
    btVector3 loA, hiA, loB, hiB;
    a->getAabb(btTransform::getIdentity(), loA, hiA);
    b->getAabb(btTransform::getIdentity(), loB, hiB);
    const btVector3 ea = 0.5f * (hiA - loA);
    const btVector3 eb = 0.5f * (hiB - loB);
    // B's box in A's frame: its axes as columns of r, its centre at t.
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3 r = ra.transposeTimes(tb.getBasis());
    const btVector3 t = (tb(0.5f * (loB + hiB)) - ta(0.5f * (loA + hiA))) * ra;
    btScalar abs[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) abs[i][j] = std::abs(r[i][j]) + kParallel;
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = eb[0] * abs[i][0] + eb[1] * abs[i][1] + eb[2] * abs[i][2];
        if (std::abs(t[i]) > ea[i] + rb + kSlack) return true;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra2 = ea[0] * abs[0][j] + ea[1] * abs[1][j] + ea[2] * abs[2][j];
        const btScalar d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(d) > ra2 + eb[j] + kSlack) return true;
    }
    // The axes across an edge of each.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra2 = ea[i1] * abs[i2][j] + ea[i2] * abs[i1][j];
            const btScalar rb = eb[j1] * abs[i][j2] + eb[j2] * abs[i][j1];
            const btScalar d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(d) > ra2 + rb + kSlack) return true;
        }
    }
    return false;
}

// Whether a capsule's core (the segment between its caps' centres) passes through a box's core:
// then the shapes overlap, as GJK would find the cores inside one another, without its
// iterations. A unit standing in a box trigger is the common case.
bool capsuleCoreInBoxCore(const btConvexShape* capsule, const btTransform& tc,
                          const btConvexShape* box, const btTransform& tb) {
    const auto* c = static_cast<const btCapsuleShape*>(capsule);
    btVector3 offset(0, 0, 0);
    offset[c->getUpAxis()] = c->getHalfHeight();
    const btTransform toBox = tb.inverseTimes(tc);
    const btVector3 from = toBox(-offset);
    const btVector3 along = toBox(offset) - from;
    const btVector3& half = static_cast<const btBoxShape*>(box)->getHalfExtentsWithoutMargin();
    // The part of the segment within each pair of faces, narrowed axis by axis.
    btScalar enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(along[i]) < 1e-9f) {
            if (std::abs(from[i]) > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - from[i]) / along[i];
        btScalar t1 = (half[i] - from[i]) / along[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

bool isCapsuleAndBox(const btConvexShape* a, const btConvexShape* b) {
    return a->getShapeType() == CAPSULE_SHAPE_PROXYTYPE && b->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

}  // namespace

// A sphere meets a sphere, a box or a capsule when its centre is within the two margins of the
// other's core: the answer of the general test, without its iterations. Shots and units against
// such shapes are most of the trigger pairs and of the sphere queries.
std::optional<SphereReach> sphereReach(const btConvexShape* sphere, const btTransform& ts,
                                       const btConvexShape* other, const btTransform& to) {
    const btScalar d2 = squaredDistanceToCore(other, to.invXform(ts.getOrigin()));
    if (d2 < 0) return std::nullopt;
    return SphereReach{d2, sphere->getMargin() + other->getMargin()};
}

bool convexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb) {
    if (a->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        if (const auto met = sphereReach(a, ta, b, tb)) return met->touching();
    if (b->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        if (const auto met = sphereReach(b, tb, a, ta)) return met->touching();
    if (boundsApart(a, ta, b, tb)) return false;
    if (isCapsuleAndBox(a, b) && capsuleCoreInBoxCore(a, ta, b, tb)) return true;
    if (isCapsuleAndBox(b, a) && capsuleCoreInBoxCore(b, tb, a, ta)) return true;
    const btVector3 between = tb.getOrigin() - ta.getOrigin();
    const btScalar reach = a->getMargin() + b->getMargin();
    btGjkEpaSolver2::sResults r;
    const btVector3 guess = between.fuzzyZero() ? btVector3(1, 0, 0) : between;
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) return true;  // the cores overlap
    return r.distance <= reach;
}

}  // namespace engine
