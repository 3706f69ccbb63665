/*
 * Turns a launch point, a target and either a fixed launch speed or a fixed horizontal speed into
 * launch velocities. With a fixed launch speed, a resting target is answered from the angle
 * formula in float, while a moving one becomes a quartic in flight time, which SolveQuartic
 * reduces to a cubic and quadratics in double. The lateral solvers get the flight time from the
 * horizontal motion alone, then fit gravity and vertical speed to three heights. No state is kept
 * between calls: results leave through reference parameters, and the return value tells whether
 * they hold a solution.
 */
#include "game/weapons/ballistic_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace game {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Unit vector, or zero for a vector too short to have a direction worth trusting.
glm::vec3 directionOf(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.f);
}

glm::vec3 horizontal(const glm::vec3& v) { return {v.x, 0.f, v.z}; }

// Splits the speed by elevation angle in radians. A zero `dir` leaves only the vertical part, as
// for a target straight overhead.
glm::vec3 launchAt(const glm::vec3& dir, float angle, float speed) {
    return dir * std::cos(angle) * speed + glm::vec3(0.f, 1.f, 0.f) * std::sin(angle) * speed;
}

}  // namespace

int BallisticSolver::solve_ballistic_arc(const glm::vec3& proj_pos, float proj_speed,
                                         const glm::vec3& target, float gravity, glm::vec3& s0,
                                         glm::vec3& s1) {
    s0 = glm::vec3(0.f);
    s1 = glm::vec3(0.f);

    const glm::vec3 diffXZ = horizontal(target - proj_pos);
    const float x = glm::length(diffXZ);
    const float y = target.y - proj_pos.y;
    const float speed2 = proj_speed * proj_speed;
    const float speed4 = speed2 * speed2;
    const float g = gravity;

    // Negative when the target is out of reach at this speed. With speed 10, gravity 10 and a
    // level target 8 away it is 10000 - 6400 = 3600, so the root is 60 and the angles are
    // atan2(40, 80), about 27 degrees, and atan2(160, 80), about 63.
    float root = speed4 - g * (g * x * x + 2.f * y * speed2);
    if (root < 0.f) return 0;
    root = std::sqrt(root);

    const float lowAngle = std::atan2(speed2 - root, g * x);
    const float highAngle = std::atan2(speed2 + root, g * x);
    // At the edge of reach the root is 0 and both angles coincide, so only `s0` is filled. In the
    // example above that happens at distance 10, with 45 degrees.
    const int count = lowAngle != highAngle ? 2 : 1;

    const glm::vec3 dir = directionOf(diffXZ);
    s0 = launchAt(dir, lowAngle, proj_speed);
    if (count > 1) s1 = launchAt(dir, highAngle, proj_speed);
    return count;
}

int BallisticSolver::solve_ballistic_arc(const glm::vec3& proj_pos, float proj_speed,
                                         const glm::vec3& target_pos,
                                         const glm::vec3& target_velocity, float gravity,
                                         glm::vec3& s0, glm::vec3& s1) {
    s0 = glm::vec3(0.f);
    s1 = glm::vec3(0.f);

    const double G = gravity;
    const double A = proj_pos.x, B = proj_pos.y, C = proj_pos.z;
    const double M = target_pos.x, N = target_pos.y, O = target_pos.z;
    const double P = target_velocity.x, Q = target_velocity.y, R = target_velocity.z;
    const double S = proj_speed;
    const double H = M - A, J = O - C, K = N - B, L = -0.5 * G;

    std::array<double, 4> times{};
    // The velocity that meets the target after time t is (H + P*t, K + Q*t - L*t^2, J + R*t) / t.
    // Setting its length to S and multiplying by t^2 gives this quartic in t. Its leading
    // coefficient is L * L, so gravity must not be zero.
    SolveQuartic(L * L, -2.0 * Q * L, Q * Q - 2.0 * K * L - S * S + P * P + R * R,
                 2.0 * K * Q + 2.0 * H * P + 2.0 * J * R, K * K + H * H + J * J, times[0], times[1],
                 times[2], times[3]);
    // Unfilled outputs are NaN; they go first and are skipped with the non-positive times.
    std::sort(times.begin(), times.end(), [](double a, double b) {
        // Two NaNs must compare as equivalent: std::sort needs a strict weak ordering, which a
        // plain `<` does not give once NaN is among the values.
        if (std::isnan(a)) return !std::isnan(b);
        if (std::isnan(b)) return false;
        return a < b;
    });

    std::array<glm::vec3, 2> solutions{};
    int count = 0;
    for (double t : times) {
        if (count == 2) break;
        if (std::isnan(t) || t <= 0.0) continue;
        // Displacement over time, plus half of gravity times t to make up for the fall. With
        // gravity 10, t = 2 and a level resting target, the vertical part is 20 / 2 = 10.
        solutions[count++] = glm::vec3(static_cast<float>((H + P * t) / t),
                                       static_cast<float>((K + Q * t - L * t * t) / t),
                                       static_cast<float>((J + R * t) / t));
    }
    if (count > 0) s0 = solutions[0];
    if (count > 1) s1 = solutions[1];
    return count;
}

bool BallisticSolver::solve_ballistic_arc_lateral(const glm::vec3& proj_pos, float lateral_speed,
                                                  const glm::vec3& target,
                                                  const glm::vec3& target_velocity,
                                                  float max_height_offset, glm::vec3& fire_velocity,
                                                  float& gravity, glm::vec3& impact_point) {
    fire_velocity = glm::vec3(0.f);
    gravity = 0.f;
    impact_point = glm::vec3(0.f);

    const glm::dvec3 diffXZ(horizontal(target - proj_pos));
    const glm::dvec3 velocityXZ(horizontal(target_velocity));
    const double speed = lateral_speed;

    double t0 = kNaN, t1 = kNaN;
    // Solves |diffXZ + velocityXZ * t| = speed * t. A target 10 away that recedes at 1 from a shot
    // at 3 gives -8t^2 + 20t + 100 = 0, so t is 5 or -2.5, and the shot lands 15 away.
    SolveQuadric(glm::dot(velocityXZ, velocityXZ) - speed * speed,
                 2.0 * glm::dot(diffXZ, velocityXZ), glm::dot(diffXZ, diffXZ), t0, t1);
    // Comparisons with NaN are false, so a root that was not found is rejected here together with
    // zero and negative times.
    const bool valid0 = t0 > 0.0;
    const bool valid1 = t1 > 0.0;
    if (!valid0 && !valid1) return false;
    const float t = static_cast<float>(valid0 && valid1 ? std::min(t0, t1) : (valid0 ? t0 : t1));

    impact_point = target + target_velocity * t;
    fire_velocity = directionOf(horizontal(impact_point - proj_pos)) * lateral_speed;

    const float a = proj_pos.y;
    const float c = impact_point.y;
    const float b = std::max(a, c) + max_height_offset;
    // The parabola through height a at the start, b at half the flight time and c at the end. For
    // a = c = 0, b = 2 and t = 2, gravity is 4 and the vertical speed 4, which gives height 2
    // after 1 s and 0 after 2 s.
    gravity = -4.f * (a - 2.f * b + c) / (t * t);
    fire_velocity.y = -(3.f * a - 4.f * b + c) / t;
    return true;
}

bool BallisticSolver::solve_ballistic_arc_lateral(const glm::vec3& proj_pos, float lateral_speed,
                                                  const glm::vec3& target_pos, float max_height,
                                                  glm::vec3& fire_velocity, float& gravity) {
    fire_velocity = glm::vec3(0.f);
    gravity = std::numeric_limits<float>::quiet_NaN();

    const glm::vec3 diffXZ = horizontal(target_pos - proj_pos);
    const float distance = glm::length(diffXZ);
    // A zero distance would make t zero, and t is a divisor below.
    if (distance == 0.f) return false;

    const float t = distance / lateral_speed;
    fire_velocity = directionOf(diffXZ) * lateral_speed;

    const float a = proj_pos.y;
    // An absolute height, not raised above the two ends as in the other overload. Gravity comes
    // out positive only if it lies above the mean of a and c.
    const float b = max_height;
    const float c = target_pos.y;
    gravity = -4.f * (a - 2.f * b + c) / (t * t);
    fire_velocity.y = -(3.f * a - 4.f * b + c) / t;
    return true;
}

float BallisticSolver::ballistic_range(float speed, float gravity, float initial_height) {
    const float cos45 = 0.70710677f;
    const float along = speed * cos45;
    // Horizontal speed times the time to fall to the lower level; at 45 degrees both speed
    // components equal `along`. Speed 10 and gravity 10 on level ground give about 10.
    return (along / gravity) * (along + std::sqrt(along * along + 2.f * gravity * initial_height));
}

double BallisticSolver::GetCubicRoot(double value) {
    // std::pow returns NaN for a negative base with a fractional exponent, so the sign is handled
    // apart: -8 gives -2.
    if (value > 0.0) return std::pow(value, 1.0 / 3.0);
    if (value < 0.0) return -std::pow(-value, 1.0 / 3.0);
    return 0.0;
}

int BallisticSolver::SolveQuadric(double c0, double c1, double c2, double& s0, double& s1) {
    s0 = kNaN;
    s1 = kNaN;

    // Normal form x^2 + 2p*x + q = 0. For x^2 - 5x + 6, p = -2.5 and D = 0.25, so `s0` is 3 and
    // `s1` is 2.
    const double p = c1 / (2.0 * c0);
    const double q = c2 / c0;
    const double D = p * p - q;

    // Tested before the sign, so a double root that rounding pushed slightly below zero is still
    // found. It is reported once.
    if (IsZero(D)) {
        s0 = -p;
        return 1;
    }
    if (D < 0.0) return 0;
    const double sqrtD = std::sqrt(D);
    s0 = sqrtD - p;
    s1 = -sqrtD - p;
    return 2;
}

int BallisticSolver::SolveCubic(double c0, double c1, double c2, double c3, double& s0, double& s1,
                                double& s2) {
    s0 = kNaN;
    s1 = kNaN;
    s2 = kNaN;

    const double A = c1 / c0;
    const double B = c2 / c0;
    const double C = c3 / c0;

    // x = y - A/3 removes the square term: y^3 + 3p*y + 2q = 0.
    const double sqA = A * A;
    const double p = (-sqA / 3.0 + B) / 3.0;
    const double q = (2.0 / 27.0 * A * sqA - A * B / 3.0 + C) / 2.0;
    const double cbp = p * p * p;
    const double D = q * q + cbp;

    int num;
    if (IsZero(D)) {
        // A triple root if q vanishes too; otherwise a single root 2u and a double root -u, which
        // is reported once.
        if (IsZero(q)) {
            s0 = 0.0;
            num = 1;
        } else {
            const double u = GetCubicRoot(-q);
            s0 = 2.0 * u;
            s1 = -u;
            num = 2;
        }
    } else if (D < 0.0) {
        // Three real roots: the trigonometric form avoids complex intermediates.
        const double phi = std::acos(-q / std::sqrt(-cbp)) / 3.0;
        const double t = 2.0 * std::sqrt(-p);
        s0 = t * std::cos(phi);
        s1 = -t * std::cos(phi + std::numbers::pi / 3.0);
        s2 = -t * std::cos(phi - std::numbers::pi / 3.0);
        num = 3;
    } else {
        // Cardano's formula: D > 0 leaves one real root.
        const double sqrtD = std::sqrt(D);
        const double u = GetCubicRoot(sqrtD - q);
        const double v = -GetCubicRoot(sqrtD + q);
        s0 = u + v;
        num = 1;
    }

    const double sub = A / 3.0;
    if (num > 0) s0 -= sub;
    if (num > 1) s1 -= sub;
    if (num > 2) s2 -= sub;
    return num;
}

int BallisticSolver::SolveQuartic(double c0, double c1, double c2, double c3, double c4, double& s0,
                                  double& s1, double& s2, double& s3) {
    s0 = kNaN;
    s1 = kNaN;
    s2 = kNaN;
    s3 = kNaN;

    const double A = c1 / c0;
    const double B = c2 / c0;
    const double C = c3 / c0;
    const double D = c4 / c0;

    // x = y - A/4 removes the cubic term: y^4 + p*y^2 + q*y + r = 0.
    const double sqA = A * A;
    const double p = -3.0 / 8.0 * sqA + B;
    const double q = 1.0 / 8.0 * sqA * A - 1.0 / 2.0 * A * B + C;
    const double r = -3.0 / 256.0 * sqA * sqA + 1.0 / 16.0 * sqA * B - 1.0 / 4.0 * A * C + D;

    std::array<double, 4> roots{kNaN, kNaN, kNaN, kNaN};
    int num;
    if (IsZero(r)) {
        // y(y^3 + p*y + q) = 0; the root y = 0 of the first factor is not reported.
        num = SolveCubic(1.0, 0.0, p, q, roots[0], roots[1], roots[2]);
    } else {
        // Ferrari: one root of the resolvent cubic splits the quartic into two quadratics.
        double z, unused1, unused2;
        // SolveCubic sets its first output in each branch, so `z` has a value whatever the root
        // count.
        SolveCubic(1.0, -0.5 * p, -r, 0.5 * r * p - 1.0 / 8.0 * q * q, z, unused1, unused2);

        // With z, the quartic factors into (y^2 + v*y + z - u)(y^2 - v*y + z + u), where u and v
        // are the square roots of these two values. A clearly negative one ends the search with
        // all outputs still NaN.
        double u = z * z - r;
        double v = 2.0 * z - p;
        if (IsZero(u))
            u = 0.0;
        else if (u > 0.0)
            u = std::sqrt(u);
        else
            return 0;
        if (IsZero(v))
            v = 0.0;
        else if (v > 0.0)
            v = std::sqrt(v);
        else
            return 0;

        // Both square roots are non-negative, so the sign of q decides which factor gets +v. For
        // y^4 - 5y^2 + 4, z = 2, u = 0 and v = 3, giving -1, -2 and then 2, 1: the roots are not
        // sorted.
        num = SolveQuadric(1.0, q < 0.0 ? -v : v, z - u, roots[0], roots[1]);
        double second0, second1;
        const int more = SolveQuadric(1.0, q < 0.0 ? v : -v, z + u, second0, second1);
        // Packed directly behind the first pair's roots, so the first `num` slots are the filled
        // ones.
        if (more > 0) roots[num] = second0;
        if (more > 1) roots[num + 1] = second1;
        num += more;
    }

    const double sub = A / 4.0;
    for (int i = 0; i < num; ++i) roots[i] -= sub;
    s0 = roots[0];
    s1 = roots[1];
    s2 = roots[2];
    s3 = roots[3];
    return num;
}

}  // namespace game
