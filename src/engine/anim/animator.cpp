#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/no_arguments.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Gives currentStateName() something with a lasting address to return by reference when there is
// no state.
const std::string kNoState;

// Steps every enabled animator once a frame, after the tweens (order 0), so that a pose set by a
// tween this frame is what the state's offset is added to.
class AnimatorModule : public WorldModule {
  public:
    void add(Animator* a) {
        if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
            animators_.push_back(a);
    }
    void remove(Animator* a) {
        auto it = std::find(animators_.begin(), animators_.end(), a);
        if (it == animators_.end()) return;
        if (iterating_) {
            *it = nullptr;
            dirty_ = true;
        } else {
            animators_.erase(it);
        }
    }
    void animate(float dt) override {
        iterating_ = true;
        // Animators enabled by an event during the pass start next frame.
        const std::size_t count = animators_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Animator* a = animators_[i];
            if (a) guarded(a, "animate", [&] { a->step(dt); });
        }
        iterating_ = false;
        if (dirty_) {
            std::erase(animators_, nullptr);
            dirty_ = false;
        }
    }
    // Every animator of a loaded scene gets room for what it binds, and its controller's routes
    // are compiled, so that objects switched on mid-round (a station as it is built) compile and
    // grow nothing.
    void sceneLoaded(Scene& scene) override {
        std::size_t count = 0;
        for (const auto& object : scene.objects())
            for (const auto& component : object->components())
                if (auto* a = dynamic_cast<Animator*>(component.get())) {
                    ++count;
                    if (a->controller) routesFor(a->controller);
                    a->prepare();
                }
        animators_.reserve(count);
    }
    void sceneUnloading(Scene&) override {
        animators_.clear();
        routes_.clear();
    }
    // One compile per controller, shared by every animator that runs it. The controller is kept
    // with its routes, so its address names no other while they are listed.
    std::shared_ptr<const AnimatorRoutes> routesFor(
        const std::shared_ptr<AnimatorController>& controller) {
        auto it = routes_.find(controller.get());
        if (it == routes_.end())
            it = routes_
                     .emplace(controller.get(),
                              Compiled{controller, AnimatorRoutes::compile(*controller)})
                     .first;
        return it->second.routes;
    }

  private:
    struct Compiled {
        std::shared_ptr<AnimatorController> controller;
        std::shared_ptr<const AnimatorRoutes> routes;
    };
    std::vector<Animator*> animators_;
    std::unordered_map<const AnimatorController*, Compiled> routes_;
    bool iterating_ = false;
    bool dirty_ = false;
};

const ModuleRegistration animatorModule("animator",
                                        [](World&) { return std::make_unique<AnimatorModule>(); });

// The additive offset a pose puts on the rest transform at `phase` (0..1 through the state) for a
// blend weight `w`.
struct PoseOffset {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// Cyclic poses read `phase`, which wraps every cycle; Die and Cast read the clamped `progress`, so
// they play once and hold their end. Each offset scales with `w`, and a weight of 0 leaves the
// model at rest.
PoseOffset poseAt(AnimatorPose pose, float phase, float progress, float w) {
    PoseOffset o;
    auto pitch = [](float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
    };
    switch (pose) {
        case AnimatorPose::None:
            break;
        case AnimatorPose::Idle:
            o.position.y = 0.03f * w * std::sin(kTwoPi * phase);
            break;
        case AnimatorPose::Run:
            // Two steps per cycle: a bob and a forward lean that grow with the stick.
            o.position.y = 0.15f * w * std::abs(std::sin(kTwoPi * phase));
            o.rotation = pitch(12.f * w);
            break;
        case AnimatorPose::Die: {
            // Falls forward over the state and stays down.
            const float t = std::clamp(progress, 0.f, 1.f);
            // Eases out, fast at first and slow at the end: t = 0.5 gives 1 - 0.25 = 0.75, so at
            // full weight the body is already 63.75 of its 85 degrees down halfway through.
            const float eased = 1.f - (1.f - t) * (1.f - t);
            o.rotation = pitch(85.f * w * eased);
            o.position.y = -0.3f * w * eased;
            break;
        }
        case AnimatorPose::Win:
            o.position.y = 0.5f * w * std::abs(std::sin(kTwoPi * phase));
            // At full weight the spin is one whole turn per cycle, so it ends where it began and
            // the loop shows no seam.
            o.rotation = glm::angleAxis(kTwoPi * phase * w, glm::vec3(0, 1, 0));
            break;
        case AnimatorPose::Work:
            o.rotation = pitch(20.f * w * std::abs(std::sin(kTwoPi * phase)));
            break;
        // The capped sine runs half a wave in the first eighth of the cycle (0.125 * 4 = 0.5) and
        // stays at about zero after that, so the model rests until the next cycle.
        case AnimatorPose::Fire:
            // A quick recoil at the start of the cycle.
            o.position.z =
                -0.2f * w * std::exp(-8.f * phase) * std::sin(kTwoPi * std::min(phase * 4.f, 0.5f));
            break;
        case AnimatorPose::Attack:
            // The sine keeps its sign here, so the swing goes 30 degrees one way at phase 0.25 and
            // 30 degrees the other way at 0.75.
            o.rotation = pitch(30.f * w * std::sin(kTwoPi * phase));
            break;
        case AnimatorPose::Cast: {
            // Rises and leans back while gathering, then throws forward at mid-state.
            const float t = std::clamp(progress, 0.f, 1.f);
            // `gather` peaks at t = 0.25 and is back to zero at 0.5, where `thrust` takes over,
            // peaks at 0.75 and fades out at 1. The two never overlap, and the pose ends at rest.
            const float gather = std::sin(kTwoPi * 0.5f * std::min(t * 2.f, 1.f));
            const float thrust = t > 0.5f ? std::sin(kTwoPi * (t - 0.5f)) : 0.f;
            o.position.y = 0.25f * w * gather;
            o.rotation = pitch(w * (35.f * thrust - 20.f * gather)) *
                         glm::angleAxis(glm::radians(25.f * w * gather), glm::vec3(0, 1, 0));
            break;
        }
    }
    return o;
}

}  // namespace

// Parameters are stored and looked up by this value alone, so callers may hash a name once and use
// the int overloads. The result can be negative; only equality means anything.
int Animator::stringToHash(const std::string& name) {
    // FNV-1a: stable across runs and platforms, unlike std::hash.
    std::uint32_t h = 2166136261u;
    // Read as unsigned so that bytes above 127 hash the same whether plain char is signed or not.
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::awake() {
    if (bound_ != controller.get()) bind();
}

void Animator::onEnable() {
    if (AnimatorModule* m = moduleOf<AnimatorModule>(gameObject().scene())) m->add(this);
}

void Animator::onDisable() {
    if (AnimatorModule* m = moduleOf<AnimatorModule>(gameObject().scene())) m->remove(this);
}

void Animator::bind() {
    bound_ = controller.get();
    params_.clear();
    eventCalls_.clear();
    current_ = -1;
    stateTime_ = 0.f;
    routes_ = nullptr;
    if (!bound_) return;
    if (AnimatorModule* m = moduleOf<AnimatorModule>(gameObject().scene()))
        routes_ = m->routesFor(controller);
    else
        routes_ = AnimatorRoutes::compile(*bound_);
    for (const AnimatorParameter& p : bound_->parameters)
        params_.push_back(Param{stringToHash(p.name), p.type, p.defaultFloat, p.defaultBool});
    // Problems in the asset's names are reported once, here, instead of silently never firing.
    auto known = [&](const std::string& s) { return bound_->stateIndex(s) >= 0; };
    for (const AnimatorTransition& t : bound_->transitions) {
        if ((t.from != "Any" && !known(t.from)) || !known(t.to))
            Log::error(bound_->assetPath() + ": transition " + t.from + " -> " + t.to +
                       " names an unknown state");
        if (!t.trigger.empty() && !bound_->parameter(t.trigger))
            Log::error(bound_->assetPath() + ": transition " + t.from + " -> " + t.to +
                       " uses unknown trigger " + t.trigger);
        for (const AnimatorCondition& c : t.conditions)
            if (!bound_->parameter(c.parameter))
                Log::error(bound_->assetPath() + ": transition " + t.from + " -> " + t.to +
                           " tests unknown parameter " + c.parameter);
    }
    std::string first = pendingPlay_.empty() ? bound_->defaultState : pendingPlay_;
    pendingPlay_.clear();
    int index = bound_->stateIndex(first);
    if (index < 0 && !bound_->states.empty()) index = 0;
    if (index >= 0) enter(index);
}

void Animator::prepare() {
    if (!controller) return;
    params_.reserve(controller->parameters.size());
    std::size_t events = 0;
    for (const AnimatorState& state : controller->states)
        events = std::max(events, state.events.size());
    eventCalls_.reserve(events);
}

// The pointer is good only until the next bind(), which rebuilds params_.
Animator::Param* Animator::param(int hash) {
    for (Param& p : params_)
        if (p.hash == hash) return &p;
    return nullptr;
}

const Animator::Param* Animator::param(int hash) const {
    for (const Param& p : params_)
        if (p.hash == hash) return &p;
    return nullptr;
}

void Animator::setFloat(const std::string& name, float value) {
    setFloat(stringToHash(name), value);
}
// Binds first, since a bind after the write would put the default back over the value. An unknown
// name or a parameter of another type is ignored without a message, here and in the other setters.
void Animator::setFloat(int hash, float value) {
    if (bound_ != controller.get()) bind();
    if (Param* p = param(hash); p && p->type == AnimatorParameterType::Float) p->f = value;
}
float Animator::getFloat(const std::string& name) const { return getFloat(stringToHash(name)); }
// Does not bind, being const: after a controller swap it reads the old parameters until a setter,
// play() or step() binds.
float Animator::getFloat(int hash) const {
    const Param* p = param(hash);
    return p && p->type == AnimatorParameterType::Float ? p->f : 0.f;
}

void Animator::setBool(const std::string& name, bool value) { setBool(stringToHash(name), value); }
void Animator::setBool(int hash, bool value) {
    if (bound_ != controller.get()) bind();
    if (Param* p = param(hash); p && p->type == AnimatorParameterType::Bool) p->b = value;
}
bool Animator::getBool(const std::string& name) const { return getBool(stringToHash(name)); }
bool Animator::getBool(int hash) const {
    const Param* p = param(hash);
    return p && p->type == AnimatorParameterType::Bool && p->b;
}

void Animator::setTrigger(const std::string& name) { setTrigger(stringToHash(name)); }
// The trigger stays set across steps until a transition that uses it is taken or resetTrigger()
// clears it.
void Animator::setTrigger(int hash) {
    if (bound_ != controller.get()) bind();
    if (Param* p = param(hash); p && p->type == AnimatorParameterType::Trigger) p->b = true;
}
void Animator::resetTrigger(const std::string& name) { resetTrigger(stringToHash(name)); }
void Animator::resetTrigger(int hash) {
    if (Param* p = param(hash); p && p->type == AnimatorParameterType::Trigger) p->b = false;
}
bool Animator::getTrigger(const std::string& name) const {
    const Param* p = param(stringToHash(name));
    return p && p->type == AnimatorParameterType::Trigger && p->b;
}

// Without a controller the name is kept for the later bind(); with one not yet bound, bind()
// enters the state itself. Once bound, an unknown name changes nothing, and naming the current
// state restarts it.
void Animator::play(const std::string& stateName) {
    if (!controller) {
        pendingPlay_ = stateName;
        return;
    }
    if (bound_ != controller.get()) {
        pendingPlay_ = stateName;
        bind();
        return;
    }
    const int index = bound_->stateIndex(stateName);
    if (index >= 0) enter(index);
}

const std::string& Animator::currentStateName() const {
    if (!bound_ || current_ < 0) return pendingPlay_.empty() ? kNoState : pendingPlay_;
    return bound_->states[static_cast<std::size_t>(current_)].name;
}

// Loops keep counting past 1: with a length of 2 and a time of 5 a loop gives 2.5, a single-shot
// state 1. A state without length counts as finished at once.
float Animator::normalizedTime() const {
    if (!bound_ || current_ < 0) return 0.f;
    const AnimatorState& s = bound_->states[static_cast<std::size_t>(current_)];
    if (s.length <= 0.f) return 1.f;
    const float n = stateTime_ / s.length;
    return s.loop ? n : std::min(n, 1.f);
}

// `stateIndex` must be valid for the bound controller. The call slots are reset to match this
// state's events, so receivers are looked up anew on every entry.
void Animator::enter(int stateIndex) {
    current_ = stateIndex;
    stateTime_ = 0.f;
    const AnimatorState& s = bound_->states[static_cast<std::size_t>(stateIndex)];
    eventCalls_.assign(s.events.size(), BoundEventCall{});
    // Events at time 0 belong to the entry, so they fire in the first step of the state.
    enteredThisStep_ = true;
}

bool Animator::conditionsHold(const Route& r, const AnimatorTransition& t) const {
    if (r.hasTrigger) {
        const Param* p = param(r.triggerHash);
        if (!p || p->type != AnimatorParameterType::Trigger || !p->b) return false;
    }
    for (std::size_t i = 0; i < t.conditions.size(); ++i) {
        const AnimatorCondition& c = t.conditions[i];
        const Param* p = param(routes_->conditionHashes[r.firstCondition + i]);
        if (!p) return false;
        const float value = p->type == AnimatorParameterType::Float ? p->f : (p->b ? 1.f : 0.f);
        switch (c.mode) {
            case AnimatorConditionMode::Greater:
                if (!(value > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(value < c.threshold)) return false;
                break;
            case AnimatorConditionMode::If:
                if (value == 0.f) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (value != 0.f) return false;
                break;
        }
    }
    if (t.exitTime >= 0.f && normalizedTime() < t.exitTime) return false;
    return true;
}

void Animator::step(float dt) {
    if (bound_ != controller.get()) bind();
    if (!bound_ || current_ < 0) return;

    // One transition per step; transitions from "Any" take precedence over the current state's.
    // The current state is always the first of its name (every way in looks the name up), so
    // comparing indices is comparing names.
    const Route* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        for (std::size_t i = 0; i < routes_->routes.size(); ++i) {
            const Route& r = routes_->routes[i];
            const AnimatorTransition& t = bound_->transitions[i];
            const bool fromAny = r.from == Route::kAny;
            if ((pass == 0) != fromAny) continue;
            if (!fromAny && r.from != current_) continue;
            if (fromAny && r.to == current_ && !t.canTransitionToSelf) continue;
            if (r.to < 0) continue;
            if (!conditionsHold(r, t)) continue;
            taken = &r;
            break;
        }
    }
    if (taken) {
        if (taken->hasTrigger) resetTrigger(taken->triggerHash);
        enter(taken->to);
    }

    const AnimatorState& s = bound_->states[static_cast<std::size_t>(current_)];
    const float from = stateTime_;
    stateTime_ += dt * s.speed * speedMultiplier();
    if (!s.loop && s.length > 0.f) stateTime_ = std::min(stateTime_, s.length);
    const int stateBefore = current_;
    fireEvents(from, stateTime_);
    enteredThisStep_ = false;
    // An event may have switched the state (play); its pose starts next step.
    if (current_ == stateBefore) applyPose();
}

void Animator::fireEvents(float from, float to) {
    const AnimatorState& s = bound_->states[static_cast<std::size_t>(current_)];
    if (s.events.empty()) return;
    const int state = current_;
    // Steps cover (from, to], so an event on a step boundary fires exactly once; the start of a
    // freshly entered state or cycle is included, even in a step of no time.
    auto fireRange = [&](float a, float b, bool includeStart) {
        // Stops once an event has switched the state, because callEvent() would look the index up
        // in the new state's events.
        for (std::size_t i = 0; i < s.events.size() && current_ == state; ++i) {
            const float t = s.events[i].timeIn(s);
            if ((t > a && t <= b) || (includeStart && t == a)) callEvent(i);
        }
    };
    const bool includeStart = enteredThisStep_;
    if (!s.loop || s.length <= 0.f) {
        fireRange(from, to, includeStart);
        return;
    }
    // A loop: walk the cycles the step crossed, at most a few when a frame is very long. Reaching
    // the end of a cycle starts the next one, whose events at 0 fire then.
    float a = std::fmod(from, s.length);
    // Example with a length of 1 and a step from 0.9 to 1.2: the first round covers 0.9 to 1 and
    // leaves 0.2, the second covers 0 to 0.2 with its start included.
    float remaining = to - from;
    bool include = includeStart;
    for (int cycle = 0; cycle < 4 && current_ == state; ++cycle) {
        const float b = std::min(a + remaining, s.length);
        // The cycle's end is the next cycle's start: leave an event there to the next cycle.
        fireRange(a, b < s.length ? b : std::nextafter(s.length, 0.f), include);
        remaining -= b - a;
        // A step ending exactly on the cycle's end goes round once more with nothing remaining,
        // which fires the events at 0. The next step starts at 0 without including it, so they do
        // not fire twice.
        if (b < s.length) break;
        a = 0.f;
        include = true;
    }
}

void Animator::callEvent(std::size_t eventIndex) {
    const AnimatorEvent& e = bound_->states[static_cast<std::size_t>(current_)].events[eventIndex];
    BoundEventCall& call = eventCalls_[eventIndex];
    if (!call.resolved) {
        call.resolved = true;
        for (Transform* t = &transform(); t && !call.method; t = t->parent()) {
            for (auto& c : t->gameObject().components()) {
                if (c->life().destroyed) continue;
                const TypeInfo* type = TypeRegistry::instance().findByType(typeid(*c));
                if (!type || (!e.component.empty() && !type->isA(e.component))) continue;
                if (const MethodInfo* m = type->method(e.function); m && m->arity == 0) {
                    call.target.reset(c.get());
                    call.method = m;
                    break;
                }
            }
        }
        if (!call.method)
            Log::error(gameObject().path() + ": animation event " + e.function + " of state " +
                       bound_->states[static_cast<std::size_t>(current_)].name +
                       " has no receiver");
    }
    if (Component* target = call.target.get())
        guarded(target, e.function, [&] { invokeMethod(*target, *call.method, noArguments()); });
}

float Animator::speedMultiplier() const {
    const StateKeys& keys = routes_->stateKeys[static_cast<std::size_t>(current_)];
    if (!keys.hasSpeed) return 1.f;
    // States only play forward; a broken value (an attack period of 0) holds the state instead.
    const float m = getFloat(keys.speedHash);
    return std::isfinite(m) && m > 0.f ? m : 0.f;
}

void Animator::applyPose() {
    Transform& tr = model ? *model : transform();
    // The offset is added on top of whatever else moved the model, so remove last step's first.
    const glm::vec3 basePosition = tr.localPosition() - appliedPosition_;
    const glm::quat baseRotation = tr.localRotation() * glm::inverse(appliedRotation_);
    const AnimatorState& s = bound_->states[static_cast<std::size_t>(current_)];
    float weight = 1.f;
    const StateKeys& keys = routes_->stateKeys[static_cast<std::size_t>(current_)];
    if (keys.hasPose) weight = std::clamp(getFloat(keys.poseHash), 0.f, 1.f);
    const float length = s.length > 0.f ? s.length : 1.f;
    const float progress = stateTime_ / length;
    const float phase = progress - std::floor(progress);
    const PoseOffset o = poseAt(s.pose, phase, progress, weight);
    tr.setLocalPosition(basePosition + o.position);
    tr.setLocalRotation(baseRotation * o.rotation);
    appliedPosition_ = o.position;
    appliedRotation_ = o.rotation;
}

namespace {
const TypeRegistration<Animator> animatorType("Animator", [](TypeBuilder<Animator>& t) {
    t.base<Component>()
        .field<&Animator::controller>(
            "Animator controller asset: parameters, states and transitions")
        .field<&Animator::model>(
            "Transform the procedural pose moves; the animator's own when empty");
    t.property<std::string>(
        "currentState", [](const Animator& a) { return a.currentStateName(); },
        [](Animator& a, const std::string& s) {
            if (!s.empty()) a.play(s);
        },
        "Name of the state playing now");
});
}  // namespace

}  // namespace engine
