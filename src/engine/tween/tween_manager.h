#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world_module.h"
#include "engine/reflect/values.h"
#include "engine/tween/ease_type.h"
#include "engine/tween/tween_callback.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class Component;
class GameObject;
struct Clock;

// A cubic Bézier curve in curve order: start, the control point near the start, the control
// point near the end, end. The curve leaves the start toward the first control point and
// arrives at the end from the direction of the second.
using BezierPoints = std::array<glm::vec3, 4>;

// Runs every tween of the world in the tween stage of the frame, on the game clock (so timeScale
// stretches them). A tween started during a frame reads its start values and applies them in
// that frame's tween stage, and advances from the next frame on: a 1 s tween started at game
// time T lands at the first tween stage at or after T + 1.
//
// Tweens are kept in a pool and run in the order they were started. A steady frame allocates
// nothing; the callbacks are stored when a tween starts. Tweens run whether or not their object
// is active, and end silently (no completion) once it is destroyed, or once the component that
// owns them is disabled or destroyed. Everything is dropped when
// the scene is replaced, because callbacks may point into the old scene.
class TweenManager final : public WorldModule {
  public:
    explicit TweenManager(World& world);
    ~TweenManager() override;

    // To a world position (from the world position at start).
    TweenHandle move(GameObject& object, const glm::vec3& worldPosition, float seconds);
    TweenHandle moveLocal(GameObject& object, const glm::vec3& localPosition, float seconds);
    // Along a curve in the parent's space; the ease drives the curve parameter, so the speed
    // along the curve varies with its shape.
    TweenHandle moveLocalBezier(GameObject& object, const BezierPoints& localPoints, float seconds);
    // Only the local y; x and z stay free for other motion.
    TweenHandle moveLocalY(GameObject& object, float y, float seconds);
    TweenHandle scale(GameObject& object, const glm::vec3& localScale, float seconds);
    TweenHandle scaleZ(GameObject& object, float z, float seconds);
    // A number or a colour ramp; `onUpdate` receives the value at every step, start and end
    // values included.
    TweenHandle value(GameObject& object, float from, float to, float seconds,
                      TweenCallback<void(float)> onUpdate);
    TweenHandle value(GameObject& object, const Color& from, const Color& to, float seconds,
                      TweenCallback<void(const Color&)> onUpdate);
    // Turns by `degrees` about `localAxis`, relative to the local rotation at start.
    TweenHandle rotateAroundLocal(GameObject& object, const glm::vec3& localAxis, float degrees,
                                  float seconds);
    // `fn` after `seconds` of game time. With an owner, the call is dropped if the owner is
    // destroyed first.
    TweenHandle delayedCall(GameObject* owner, float seconds, TweenCallback<void()> fn);

    // Silently: no completion call. Unknown or finished ids are ignored.
    void cancel(int id);
    void cancel(GameObject& object);
    void cancelAll();
    // Waiting for its delay or running, with its object alive.
    bool isTweening(int id) const;
    bool isTweening(const GameObject& object) const;
    int runningCount() const;

    // Options, reached through TweenHandle.
    void setEase(int id, EaseType ease);
    void setDelay(int id, float seconds);
    void setLoopPingPong(int id, int count);
    void setOnStart(int id, TweenCallback<void()> fn);
    void setOnComplete(int id, TweenCallback<void()> fn);
    void setOwner(int id, const Component& owner);

    void animate(float dt) override;
    void sceneUnloading(Scene&) override { cancelAll(); }

  private:
    enum class Kind : std::uint8_t {
        Move,
        MoveLocal,
        MoveLocalBezier,
        MoveLocalY,
        Scale,
        ScaleZ,
        Value,
        ColorValue,
        RotateAroundLocal,
        DelayedCall
    };
    enum class State : std::uint8_t { Free, Waiting, Running, Dead };

    struct Record {
        int id = 0;
        Kind kind = Kind::DelayedCall;
        State state = State::Free;
        EaseType ease = EaseType::linear;
        bool hasTarget = false;
        int pingPong = 0;
        long startFrame = 0;
        float delay = 0.f;
        float duration = 0.f;
        double elapsed = 0.0;  // since the tween was started, delay included
        Ref<GameObject> target;
        Lease owner;
        glm::vec4 from{0.f};
        glm::vec4 to{0.f};
        BezierPoints curve{};
        glm::quat baseRotation{1.f, 0.f, 0.f, 0.f};
        TweenCallback<void()> onStart;
        TweenCallback<void()> onComplete;
        TweenCallback<void(float)> onFloat;
        TweenCallback<void(const Color&)> onColor;
    };
    // Ids grow with every start, so this list, kept in start order, is also sorted by id.
    struct Entry {
        int id;
        std::uint32_t slot;
    };

    Record& start(Kind kind, GameObject* target, float seconds, TweenHandle& handle);
    Record* find(int id);
    const Record* find(int id) const;
    bool alive(const Record& r) const;
    void begin(Record& r);
    void apply(Record& r, float eased);
    void step(Record& r, float dt, long frame);
    template <class F>
    bool invoke(Record& r, const char* callback, F&& f);
    void sweep();

    const Clock& clock_;          // the world's: a tween counts frames from the one it started in
    std::deque<Record> records_;  // a deque so that a callback's own record never moves under it
    std::vector<std::uint32_t> free_;
    std::vector<Entry> order_;
    int nextId_ = 1;
    bool animating_ = false;
};

}  // namespace engine
