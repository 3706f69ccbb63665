#pragma once

#include <glm/glm.hpp>

namespace game {

// Closed-form launch solutions for lobbed shots, cheap enough to ask every frame while aiming.
// Gravity is a positive magnitude pulling along -y; outputs are zeroed on entry, so an output that
// receives no solution stays zero. The root solvers leave unused outputs at NaN instead.
class BallisticSolver {
  public:
    BallisticSolver() = delete;

    // Fixed speed, resting target: up to two launch velocities of length `proj_speed`, the low
    // (flatter, shorter) arc in `s0` and the high one in `s1`.
    static int solve_ballistic_arc(const glm::vec3& proj_pos, float proj_speed,
                                   const glm::vec3& target, float gravity, glm::vec3& s0,
                                   glm::vec3& s1);
    // Fixed speed, target moving at constant velocity: solved for the time of flight, shortest
    // flight in `s0`.
    static int solve_ballistic_arc(const glm::vec3& proj_pos, float proj_speed,
                                   const glm::vec3& target_pos, const glm::vec3& target_velocity,
                                   float gravity, glm::vec3& s0, glm::vec3& s1);
    // Fixed horizontal speed and a peak `max_height_offset` above the higher end: the launch
    // velocity and the gravity that make the shot land where the moving target will be.
    static bool solve_ballistic_arc_lateral(const glm::vec3& proj_pos, float lateral_speed,
                                            const glm::vec3& target,
                                            const glm::vec3& target_velocity,
                                            float max_height_offset, glm::vec3& fire_velocity,
                                            float& gravity, glm::vec3& impact_point);
    // Resting target, absolute peak height. Fails (gravity NaN) when there is no horizontal
    // distance to cover.
    static bool solve_ballistic_arc_lateral(const glm::vec3& proj_pos, float lateral_speed,
                                            const glm::vec3& target_pos, float max_height,
                                            glm::vec3& fire_velocity, float& gravity);
    // Horizontal distance of a 45-degree shot until it has fallen `initial_height` below its start.
    static float ballistic_range(float speed, float gravity, float initial_height);

    // Real roots of c0*x^2 + c1*x + c2 and its cubic and quartic kin (coefficients from the highest
    // power down, c0 != 0). Returns how many roots were written.
    static int SolveQuadric(double c0, double c1, double c2, double& s0, double& s1);
    static int SolveCubic(double c0, double c1, double c2, double c3, double& s0, double& s1,
                          double& s2);
    static int SolveQuartic(double c0, double c1, double c2, double c3, double c4, double& s0,
                            double& s1, double& s2, double& s3);

    static bool IsZero(double d) { return d > -kEpsilon && d < kEpsilon; }
    static double GetCubicRoot(double value);

  private:
    static constexpr double kEpsilon = 1e-9;
};

}  // namespace game
