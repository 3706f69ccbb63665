/*
 * Advances pooled animations once per pass and writes their values to transforms or hands them to
 * callbacks. The public creation methods go through start(), which fills a record, appends its id
 * to order_ and hands back a handle; the option setters find the record again by that id.
 * animate() walks the entries present when it began, and step() carries a record through its
 * delay, begin(), apply() and completion. Finishing or cancelling marks a record Dead, and sweep()
 * later puts its slot on the free list.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

const ModuleRegistration reg("tween", [](World& w) { return std::make_unique<TweenManager>(w); });

// Frames land on a tween's end a hair early or late in float; a microsecond of slack keeps a
// 1 s tween at 60 fps ending on frame 60 rather than 61.
constexpr double kSlack = 1e-6;

// The four weights add up to 1, so t = 0 gives p[0], t = 1 gives p[3], and t = 0.5 mixes the
// points 1/8, 3/8, 3/8, 1/8. A t outside 0..1 is not clamped and runs past the ends of the curve.
glm::vec3 bezier(const BezierPoints& p, float t) {
    const float u = 1.f - t;
    return u * u * u * p[0] + 3.f * u * u * t * p[1] + 3.f * u * t * t * p[2] + t * t * t * p[3];
}

}  // namespace

TweenManager::TweenManager(World& world) : clock_(world.clock()) {}
TweenManager::~TweenManager() = default;

// Resets what all kinds share. from, to and curve keep whatever the slot's previous tween left in
// them, so the caller or begin() must write the ones apply() uses for that kind.
TweenManager::Record& TweenManager::start(Kind kind, GameObject* target, float seconds,
                                          TweenHandle& handle) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
        free_.reserve(records_.size());  // so that recycling a slot never allocates
    }
    Record& r = records_[slot];
    // 2^31 starts is years of play at any sane rate; ids are never reused.
    r.id = nextId_++;
    r.kind = kind;
    r.state = State::Waiting;
    r.ease = EaseType::linear;
    // Remembered apart from the reference, so that an empty reference later means "destroyed" and
    // not "started without an object".
    r.hasTarget = target != nullptr;
    r.target.reset(target);
    // alive() asks the lease of each record, so a recycled slot must not keep the lease of its
    // previous owner.
    r.owner = Lease();
    r.pingPong = 0;
    r.startFrame = clock_.frameCount;
    r.delay = 0.f;
    // A negative length counts as zero, and such a tween finishes in its first step after the
    // delay.
    r.duration = std::max(0.f, seconds);
    r.elapsed = 0.0;
    // Appending is enough to keep the list sorted, since the new id is larger than those before
    // it; find() depends on that.
    order_.push_back({r.id, slot});
    handle = TweenHandle(this, r.id);
    return r;
}

TweenHandle TweenManager::move(GameObject& object, const glm::vec3& worldPosition, float seconds) {
    TweenHandle h;
    start(Kind::Move, &object, seconds, h).to = glm::vec4(worldPosition, 0.f);
    return h;
}

TweenHandle TweenManager::moveLocal(GameObject& object, const glm::vec3& localPosition,
                                    float seconds) {
    TweenHandle h;
    start(Kind::MoveLocal, &object, seconds, h).to = glm::vec4(localPosition, 0.f);
    return h;
}

TweenHandle TweenManager::moveLocalBezier(GameObject& object, const BezierPoints& localPoints,
                                          float seconds) {
    TweenHandle h;
    start(Kind::MoveLocalBezier, &object, seconds, h).curve = localPoints;
    return h;
}

TweenHandle TweenManager::moveLocalY(GameObject& object, float y, float seconds) {
    TweenHandle h;
    // Kinds that drive a single number keep it in x whichever axis they move; begin() and apply()
    // pick the matching component of the transform.
    start(Kind::MoveLocalY, &object, seconds, h).to.x = y;
    return h;
}

TweenHandle TweenManager::scale(GameObject& object, const glm::vec3& localScale, float seconds) {
    TweenHandle h;
    start(Kind::Scale, &object, seconds, h).to = glm::vec4(localScale, 0.f);
    return h;
}

TweenHandle TweenManager::scaleZ(GameObject& object, float z, float seconds) {
    TweenHandle h;
    start(Kind::ScaleZ, &object, seconds, h).to.x = z;
    return h;
}

TweenHandle TweenManager::value(GameObject& object, float from, float to, float seconds,
                                TweenCallback<void(float)> onUpdate) {
    TweenHandle h;
    // The start value comes from the caller, so begin() has no case for this kind.
    Record& r = start(Kind::Value, &object, seconds, h);
    r.from.x = from;
    r.to.x = to;
    r.onFloat = std::move(onUpdate);
    return h;
}

TweenHandle TweenManager::value(GameObject& object, const Color& from, const Color& to,
                                float seconds, TweenCallback<void(const Color&)> onUpdate) {
    TweenHandle h;
    Record& r = start(Kind::ColorValue, &object, seconds, h);
    r.from = glm::vec4(from.r, from.g, from.b, from.a);
    r.to = glm::vec4(to.r, to.g, to.b, to.a);
    r.onColor = std::move(onUpdate);
    return h;
}

TweenHandle TweenManager::rotateAroundLocal(GameObject& object, const glm::vec3& localAxis,
                                            float degrees, float seconds) {
    TweenHandle h;
    // to holds the unit axis in xyz and the full angle in w: axis (0, 0, 2) with 90 degrees is
    // stored as (0, 0, 1, 90).
    Record& r = start(Kind::RotateAroundLocal, &object, seconds, h);
    const float len = glm::length(localAxis);
    // A zero axis turns nothing rather than filling the rotation with NaNs.
    r.to = len > 1e-9f ? glm::vec4(localAxis / len, degrees) : glm::vec4(0.f, 1.f, 0.f, 0.f);
    return h;
}

// fn takes the place of the completion callback, so calling setOnComplete() on this tween replaces
// it. A null owner is allowed; begin() and apply() then leave transforms alone.
TweenHandle TweenManager::delayedCall(GameObject* owner, float seconds, TweenCallback<void()> fn) {
    TweenHandle h;
    start(Kind::DelayedCall, owner, seconds, h).onComplete = std::move(fn);
    return h;
}

TweenManager::Record* TweenManager::find(int id) {
    return const_cast<Record*>(static_cast<const TweenManager*>(this)->find(id));
}

// Binary search by id. Ended tweens stay listed until the next sweep, so the state is checked too:
// from inside its own onComplete a tween is already unknown here, and setters called on it do
// nothing.
const TweenManager::Record* TweenManager::find(int id) const {
    if (id <= 0) return nullptr;
    auto it = std::lower_bound(order_.begin(), order_.end(), id,
                               [](const Entry& e, int value) { return e.id < value; });
    if (it == order_.end() || it->id != id) return nullptr;
    const Record& r = records_[it->slot];
    return (r.id == id && (r.state == State::Waiting || r.state == State::Running)) ? &r : nullptr;
}

// An object or owner can vanish at any moment between steps, so this is asked again after each
// point where game code may have run.
bool TweenManager::alive(const Record& r) const {
    return (r.state == State::Waiting || r.state == State::Running) && (!r.hasTarget || r.target) &&
           r.owner.held();
}

// The record and its callbacks stay in place until the next sweep, which makes this usable from a
// callback of the same tween.
void TweenManager::cancel(int id) {
    if (Record* r = find(id)) r->state = State::Dead;
}

void TweenManager::cancel(GameObject& object) {
    for (const Entry& e : order_) {
        Record& r = records_[e.slot];
        if (r.id == e.id && r.hasTarget && r.target.rawPointer() == &object) r.state = State::Dead;
    }
}

void TweenManager::cancelAll() {
    for (const Entry& e : order_) records_[e.slot].state = State::Dead;
    // Inside a pass the records are still in use by the running callback; the pass recycles them.
    if (!animating_) sweep();
}

// A tween whose object has gone keeps its Waiting or Running state until step() reaches it, so
// finding the record is not enough.
bool TweenManager::isTweening(int id) const {
    const Record* r = find(id);
    return r && alive(*r);
}

bool TweenManager::isTweening(const GameObject& object) const {
    for (const Entry& e : order_) {
        const Record& r = records_[e.slot];
        if (r.id == e.id && r.hasTarget && r.target.get() == &object && alive(r)) return true;
    }
    return false;
}

// Counts tweens still waiting for their delay as well.
int TweenManager::runningCount() const {
    int n = 0;
    for (const Entry& e : order_) {
        const Record& r = records_[e.slot];
        if (r.id == e.id && alive(r)) ++n;
    }
    return n;
}

void TweenManager::setEase(int id, EaseType ease) {
    if (Record* r = find(id)) r->ease = ease;
}

void TweenManager::setDelay(int id, float seconds) {
    // Once running, the phase is elapsed minus delay, so a later change would make the tween jump
    // in time.
    if (Record* r = find(id); r && r->state == State::Waiting) r->delay = std::max(0.f, seconds);
}

// count is in rounds of there and back: 2 with a 1 s duration ends after 4 s, at the start value.
// Zero plays one way, and a negative count loops until cancelled or its object or owner goes.
void TweenManager::setLoopPingPong(int id, int count) {
    if (Record* r = find(id)) r->pingPong = count;
}

void TweenManager::setOnStart(int id, TweenCallback<void()> fn) {
    if (Record* r = find(id)) r->onStart = std::move(fn);
}

void TweenManager::setOnComplete(int id, TweenCallback<void()> fn) {
    if (Record* r = find(id)) r->onComplete = std::move(fn);
}

void TweenManager::setOwner(int id, const Component& owner) {
    if (Record* r = find(id)) r->owner = owner.lease();
}

// Callers in begin() and apply() drop the result; step() learns of a failure because the record is
// Dead and alive() turns false.
template <class F>
bool TweenManager::invoke(Record& r, const char* callback, F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        // Game code must not take the frame down; the tween is stopped so that a failing
        // per-step callback is reported once rather than every frame.
        r.state = State::Dead;
        // The callback may have destroyed the object before it threw, so the reference is tested
        // again.
        std::string where = r.hasTarget && r.target ? r.target->path() : std::string("(no object)");
        Log::error(where + " tween " + std::to_string(r.id) + " " + callback + ": " +
                   describeException(std::current_exception()));
        return false;
    }
}

// Start values are read when the delay has passed, not when the tween was created, so an object
// moved in the meantime starts from where it then is. onStart comes last and cannot alter the
// captured values by moving the object.
void TweenManager::begin(Record& r) {
    r.state = State::Running;
    if (r.hasTarget) {
        Transform& t = r.target->transform();
        switch (r.kind) {
            case Kind::Move:
                r.from = glm::vec4(t.position(), 0.f);
                break;
            case Kind::MoveLocal:
                r.from = glm::vec4(t.localPosition(), 0.f);
                break;
            case Kind::MoveLocalY:
                r.from.x = t.localPosition().y;
                break;
            case Kind::Scale:
                r.from = glm::vec4(t.localScale(), 0.f);
                break;
            case Kind::ScaleZ:
                r.from.x = t.localScale().z;
                break;
            case Kind::RotateAroundLocal:
                r.baseRotation = t.localRotation();
                break;
            default:
                break;
        }
    }
    if (r.onStart) invoke(r, "onStart", [&] { r.onStart(); });
}

void TweenManager::apply(Record& r, float e) {
    // A delayed call may have no object, so this must come before the reference is used.
    if (r.kind == Kind::DelayedCall) return;
    Transform& t = r.target->transform();
    // With from 2, to 10 and e 0.25 this gives 4. e is not clamped, so an ease that overshoots
    // passes beyond the end value.
    const glm::vec4 v = r.from + (r.to - r.from) * e;
    switch (r.kind) {
        case Kind::Move:
            t.setPosition(glm::vec3(v));
            break;
        case Kind::MoveLocal:
            t.setLocalPosition(glm::vec3(v));
            break;
        case Kind::MoveLocalBezier:
            t.setLocalPosition(bezier(r.curve, e));
            break;
        case Kind::MoveLocalY: {
            glm::vec3 p = t.localPosition();
            p.y = v.x;
            t.setLocalPosition(p);
            break;
        }
        case Kind::Scale:
            t.setLocalScale(glm::vec3(v));
            break;
        case Kind::ScaleZ: {
            glm::vec3 s = t.localScale();
            s.z = v.x;
            t.setLocalScale(s);
            break;
        }
        case Kind::Value:
            if (r.onFloat) invoke(r, "onUpdate", [&] { r.onFloat(v.x); });
            break;
        case Kind::ColorValue:
            if (r.onColor) invoke(r, "onUpdate", [&] { r.onColor(Color{v.x, v.y, v.z, v.w}); });
            break;
        case Kind::RotateAroundLocal:
            // Built from the stored base at each step, so rounding does not pile up. Multiplying
            // on the right makes the axis a local one; 90 degrees at e = 0.5 turns 45.
            t.setLocalRotation(r.baseRotation *
                               glm::angleAxis(glm::radians(r.to.w * e), glm::vec3(r.to)));
            break;
        case Kind::DelayedCall:
            break;
    }
}

void TweenManager::step(Record& r, float dt, long frame) {
    if (!alive(r)) {
        r.state = State::Dead;  // its object is gone: no further calls of any kind
        return;
    }
    // No time passes in the frame the tween was started, whatever part of the frame that was.
    if (r.startFrame != frame) r.elapsed += dt;
    if (r.state == State::Waiting) {
        if (r.elapsed < r.delay - kSlack) return;
        begin(r);
        // onStart may have cancelled the tween, destroyed its object or thrown; no value may be
        // applied then.
        if (!alive(r)) {
            r.state = State::Dead;
            return;
        }
    }

    // Time beyond the delay carries over: a delay of 0.5 s passed at 0.51 s starts 0.01 s into the
    // motion.
    const double phase = r.elapsed - r.delay;
    const double d = r.duration;
    bool finished;
    float p;
    if (r.pingPong == 0) {
        // A zero duration is finished here at once, so the division below is not reached.
        finished = phase >= d - kSlack;
        p = finished ? 1.f : static_cast<float>(phase / d);
    } else if (d <= 0.0) {
        // A zero-length leg cannot loop; it ends where it began, even when asked to loop for ever.
        finished = true;
        p = 0.f;
    } else {
        finished = r.pingPong > 0 && phase >= d * 2.0 * r.pingPong - kSlack;
        if (finished) {
            p = 0.f;
        } else {
            // With d = 1, phase 1.25 is in leg 1, which is odd and runs backwards, giving p =
            // 0.75; phase 2.25 is in leg 2 and gives p = 0.25.
            const double legs = phase / d;
            const double leg = std::floor(legs);
            const float frac = static_cast<float>(legs - leg);
            p = std::fmod(leg, 2.0) == 0.0 ? frac : 1.f - frac;
        }
    }

    apply(r, evaluateEase(r.ease, p));
    // An update callback that cancels its tween on the last step also suppresses onComplete.
    if (!finished || !alive(r)) return;
    // Set before the callback, so that code in onComplete already sees this tween as over.
    r.state = State::Dead;
    if (r.onComplete) invoke(r, "onComplete", [&] { r.onComplete(); });
}

void TweenManager::animate(float dt) {
    const long frame = clock_.frameCount;
    // Tweens started by callbacks during this pass join from the next frame on.
    const std::size_t count = order_.size();
    animating_ = true;
    // Indexed on purpose: a callback that starts a tween may reallocate order_. Entries are
    // removed only by sweep(), which does not run inside the pass, so the first count positions
    // stay valid.
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = records_[order_[i].slot];
        if (r.id == order_[i].id && r.state != State::Dead) step(r, dt, frame);
    }
    animating_ = false;
    sweep();
}

// Compacts the list in place and keeps the survivors in order, which keeps it sorted for find().
// Dropping the callbacks also releases what they captured.
void TweenManager::sweep() {
    // Ended records are recycled only here, between passes, so a callback may cancel or start
    // tweens freely without its own record being cleared under it.
    std::size_t out = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Record& r = records_[order_[i].slot];
        if (r.id == order_[i].id && r.state != State::Dead) {
            order_[out++] = order_[i];
            continue;
        }
        if (r.id == order_[i].id) {
            r.state = State::Free;
            r.target.reset();
            r.onStart = nullptr;
            r.onComplete = nullptr;
            r.onFloat = nullptr;
            r.onColor = nullptr;
            free_.push_back(order_[i].slot);
        }
    }
    order_.resize(out);
}

}  // namespace engine
