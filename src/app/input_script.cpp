/*
 * Reads an input script from JSON, checks it, and plays its events into the running world as real
 * time passes. Loading turns the events into entries plus an index of them ordered by start time,
 * and gathers every problem it finds as text instead of stopping at the first bad event. After
 * that, a call with the current real time fires what has come due and carries on with what is
 * still held. Clicks, calls, field writes, time scale and keys act on the world directly, while
 * drags only queue pointer events. An event that cannot do its work is counted and logged, and the
 * run goes on.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <iterator>

#include "app/input_recorder.h"
#include "app/key_names.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/json_reader.h"
#include "engine/io/name_suggestion.h"
#include "engine/io/object_builder.h"
#include "engine/platform/keyboard.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/ui_widgets.h"

namespace app {

namespace {
// The running scene's stick, if it has one enabled.
engine::VirtualJoystick* sceneStick() {
    // Looked up afresh on each call, because a scene load can replace the stick between frames;
    // null when there is none.
    return engine::World::current().scene().findObjectOfType<engine::VirtualJoystick>();
}

// A push longer than 1 is cut to length 1. One within rounding of 1 is a value the stick itself
// reported (a recording) and is kept as it is, so the replay steers exactly as the run did.
void push(engine::VirtualJoystick& stick, glm::vec2 value) {
    // A scripted [1, 1] passes the range check but has length about 1.41, so it takes the setInput
    // branch; [0.5, 0] goes to restoreValue.
    if (glm::length(value) <= 1.f + 1e-6f)
        stick.restoreValue(value);
    else
        stick.setInput(value);
}

// A kind added here passes isAction at once, but checkBody and fire treat a kind they have no
// branch for as "set", so both need one too, and isHeld as well if it lasts.
const std::vector<std::string> kActions = {"click", "invoke", "set", "timeScale",
                                           "key",   "stick",  "drag"};

// Actions that last from "at" to "until".
bool isHeld(const std::string& kind) { return kind == "stick" || kind == "key" || kind == "drag"; }

bool isAction(const std::string& k) {
    return std::find(kActions.begin(), kActions.end(), k) != kActions.end();
}

// "at" and "until" are no actions, yet they join the candidates so that a misspelt time key gets a
// suggestion too.
std::string unknownKey(const std::string& k) {
    std::vector<std::string> known = kActions;
    known.insert(known.end(), {"at", "until"});
    return "unknown key \"" + k + "\"" + engine::didYouMean(k, known);
}

// Times past this (about 31 years) are surely typing mistakes, and stay exact enough in a float.
constexpr double kLatestTime = 1e9;

// The type test has to come first, since get<double> throws on a string or an object. Both bounds
// are included.
bool isNumberIn(const nlohmann::json& v, double low, double high) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= low && d <= high;  // also false for NaN
}

// What each action's body must look like; every key is checked so a misspelt one is not ignored.
void checkBody(const std::string& kind, const nlohmann::json& b, const std::string& bp,
               const std::function<void(const std::string&, const std::string&)>& err) {
    // A click's path is only checked for being a string: whether the object exists depends on the
    // scene at that moment, so fire looks it up.
    if (kind == "click" || kind == "key") {
        if (!b.is_string())
            err(bp, "expected a string");
        else if (kind == "key" && !isKeyName(b.get<std::string>()))
            err(bp, "unknown key name \"" + b.get<std::string>() + "\"" +
                        engine::didYouMean(b.get<std::string>(), keyNames()));
        return;
    }
    if (kind == "timeScale") {
        if (!isNumberIn(b, 0.0, 100.0)) err(bp, "expected a time scale from 0 to 100");
        return;
    }
    if (kind == "drag") {
        auto isPoint = [](const nlohmann::json& v) {
            // The size is tested before the elements are read, because indexing a const array past
            // its end is undefined.
            return v.is_array() && v.size() == 2 && isNumberIn(v[0], 0.0, 1.0) &&
                   isNumberIn(v[1], 0.0, 1.0);
        };
        if (!b.is_array() || b.size() != 2 || !isPoint(b[0]) || !isPoint(b[1]))
            err(bp, "expected [[x, y], [x, y]]: from and to, each from 0 to 1 of the screen");
        return;
    }
    if (kind == "stick") {
        if (!b.is_array() || b.size() != 2 || !isNumberIn(b[0], -1.0, 1.0) ||
            !isNumberIn(b[1], -1.0, 1.0))
            err(bp, "expected [x, y], each from -1 to 1");
        return;
    }
    // Only "invoke" and "set" get this far. They share "ref" and "component" and differ in the
    // other two keys.
    if (!b.is_object()) return err(bp, "expected an object");
    const bool invoke = kind == "invoke";
    const std::vector<std::string> keys =
        invoke ? std::vector<std::string>{"ref", "component", "method", "args"}
               : std::vector<std::string>{"ref", "component", "field", "value"};
    for (auto& [k, v] : b.items())
        if (std::find(keys.begin(), keys.end(), k) == keys.end())
            err(bp + "/" + k, "unknown key \"" + k + "\"");
    // contains() must precede b[key]: on a const object, operator[] with an absent key is
    // undefined instead of yielding null.
    for (const char* key : {"ref", "component", invoke ? "method" : "field"})
        if (!b.contains(key) || !b[key].is_string())
            err(bp + "/" + key, std::string("expected a string \"") + key + "\"");
    // "args" may be left out, and fire then calls the method with an empty list.
    if (invoke && b.contains("args") && !b["args"].is_array())
        err(bp + "/args", "expected an array");
    // Only presence is checked, since the type that fits is known once the field has been found at
    // run time.
    if (!invoke && !b.contains("value")) err(bp + "/value", "expected a value");
}

// A stick's push, or a drag's start and end, from a body already checked.
void readPoints(auto& entry) {
    // The elements are read without further tests, so load calls this only when checkBody had no
    // complaint. Kinds other than stick and drag keep their points untouched.
    const nlohmann::json& b = entry.body;
    if (entry.kind == "stick") {
        entry.from = {b[0].get<float>(), b[1].get<float>()};
    } else if (entry.kind == "drag") {
        entry.from = {b[0][0].get<float>(), b[0][1].get<float>()};
        entry.to = {b[1][0].get<float>(), b[1][1].get<float>()};
    }
}

// The reader says "FILE: /pointer: what"; the failure line names the file already, and the
// pointer only matters when it points inside the value.
std::string valueProblem(const std::string& message) {
    // With "s.json: /: bad" the search finds the colon, rest becomes "/: bad" and the result is
    // "value: bad". With "s.json: /x: bad" it is "value at /x: bad". Text without a pointer comes
    // back unchanged.
    const auto at = message.find(": /");
    if (at == std::string::npos) return message;
    const std::string rest = message.substr(at + 2);
    return rest.rfind("/: ", 0) == 0 ? "value: " + rest.substr(3) : "value at " + rest;
}

// %g drops trailing zeros and keeps six significant digits, so 1.5 prints as "1.5".
std::string formatSeconds(float t) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(t));
    return text;
}
}  // namespace

// The first object at `path`; same-named siblings are told apart by index ("Wood[2]").
engine::GameObject* InputScript::objectAt(const std::string& path) {
    return paths_.find(engine::World::current().scene(), path);
}

// "no object /A/Bx", naming the closest child of /A when the last segment looks misspelt.
std::string InputScript::missingObject(const std::string& path) {
    // For "/A/Bx" the parent is "/A" and "Bx" is compared with its children; for "/Bx" the parent
    // is empty and the scene's roots are compared. When the parent does not exist either, there
    // are no candidates to compare.
    std::string why = "no object " + path;
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return why;
    const std::string parentPath = path.substr(0, slash);
    std::vector<std::string> siblings;
    if (parentPath.empty()) {
        for (engine::GameObject* root : engine::World::current().scene().roots())
            siblings.push_back(root->name);
    } else if (engine::GameObject* parent = objectAt(parentPath)) {
        for (engine::Transform* child : parent->transform().children())
            siblings.push_back(child->gameObject().name);
    }
    const std::string best = engine::closestName(path.substr(slash + 1), siblings);
    return best.empty() ? why : why + " (did you mean " + parentPath + "/" + best + "?)";
}

// Returns null with the reason in `why`. Both keys are read as strings without a test, which
// relies on checkBody having passed the body.
engine::Component* InputScript::componentAt(const nlohmann::json& body, std::string& why) {
    const std::string path = body["ref"].get<std::string>();
    engine::GameObject* o = objectAt(path);
    if (!o) {
        why = missingObject(path);
        return nullptr;
    }
    const std::string type = body["component"].get<std::string>();
    engine::Component* c = engine::findComponentByTypeName(*o, type);
    if (!c) why = o->path() + " has no " + type;
    return c;
}

// Appends to `errors`, which may already hold entries from elsewhere, so success means that this
// call added none. An event with a bad time or body is still stored, so the script should be
// played only after a true result.
bool InputScript::load(const std::string& path, std::vector<std::string>& errors) {
    file_ = path;
    const std::size_t before = errors.size();
    std::vector<std::string> problems;
    auto j = engine::JsonReader::readFile(path, problems);
    for (auto& p : problems) errors.push_back(path + ": " + p);
    if (!j) return false;
    auto err = [&](const std::string& ptr, const std::string& msg) {
        errors.push_back(path + ": " + ptr + ": " + msg);
    };
    if (!j->is_object() || !j->contains("events") || !(*j)["events"].is_array()) {
        err("/events", "expected a list of events");
        return false;
    }
    // The top level may hold the keys a recorded run uses besides "events", so a file written by
    // InputRecorder loads as a script.
    std::vector<std::string> topKeys = RecordedRun::keys();
    topKeys.push_back("events");
    for (auto& [k, v] : j->items())
        if (std::find(topKeys.begin(), topKeys.end(), k) == topKeys.end())
            err("/" + k, "unknown key \"" + k + "\"" + engine::didYouMean(k, topKeys));
    recorded_.read(*j, err);
    const auto& events = (*j)["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string p = "/events/" + std::to_string(i);
        const auto& e = events[i];
        if (!e.is_object()) {
            err(p, "expected an event object");
            continue;
        }
        Entry entry;
        // With two actions in one event the later one overwrites the entry, which does no harm:
        // any count but one drops the event below.
        int actions = 0, unknownKeys = 0;
        for (auto& [k, v] : e.items()) {
            if (k == "at" || k == "until") {
                if (!isNumberIn(v, 0.0, kLatestTime))
                    err(p + "/" + k, "expected a time in seconds");
            } else if (isAction(k)) {
                ++actions;
                entry.kind = k;
                entry.body = v;
            } else {
                err(p + "/" + k, unknownKey(k));
                ++unknownKeys;
            }
        }
        if (!e.contains("at")) err(p + "/at", "every event needs \"at\"");
        if (actions != 1) {
            // A misspelt action already said what is wrong with the event.
            if (actions > 1 || unknownKeys == 0)
                err(p,
                    "an event needs exactly one of click, invoke, set, timeScale, key, stick, "
                    "drag");
            continue;
        }
        // The range is tested again because a bad "at" was only reported above, and get<float>
        // would throw on a string.
        if (e.contains("at") && isNumberIn(e["at"], 0.0, kLatestTime))
            entry.at = e["at"].get<float>();
        const bool held = isHeld(entry.kind);
        if (entry.kind == "drag" && !e.contains("until"))
            err(p + "/until", "a drag needs \"until\", when the finger lifts");
        if (e.contains("until")) {
            if (!held)
                err(p + "/until", "only stick, key and drag events hold until a time");
            else if (isNumberIn(e["until"], 0.0, kLatestTime))
                entry.until = e["until"].get<float>();
            // An `until` below 0 means none was given. Refusing equal times also keeps the divisor
            // in step above zero. The comparison is between floats: near the 1e9 limit they lie 64
            // apart, so 999999990 and 1000000000 count as equal.
            if (entry.until >= 0.f && entry.until <= entry.at)
                err(p + "/until", "holds for no time: \"until\" must come after \"at\"");
        }
        // err appends to `errors`, so an unchanged size shows that the body passed.
        const std::size_t problemsBefore = errors.size();
        checkBody(entry.kind, entry.body, p + "/" + entry.kind, err);
        if (errors.size() == problemsBefore) readPoints(entry);
        entry.held = held;
        // The position in the file's list, not in entries_, which lacks the dropped events.
        // Failure lines and pointer ids are built from it.
        entry.index = i;
        entries_.push_back(std::move(entry));
    }
    // Sorting indices leaves entries_ in file order, which apply relies on to order events within
    // a frame.
    byTime_.resize(entries_.size());
    for (std::size_t i = 0; i < byTime_.size(); ++i) byTime_[i] = i;
    std::stable_sort(byTime_.begin(), byTime_.end(),
                     [&](std::size_t a, std::size_t b) { return entries_[a].at < entries_[b].at; });
    return errors.size() == before;
}

// Expects `realtime` not to go backwards: next_ only advances, so each event comes due once. The
// small slack lets a frame that lands a rounding error short of an event's time still fire it.
void InputScript::apply(float realtime) {
    const std::size_t firstDue = next_;
    while (next_ < byTime_.size() && realtime + 1e-6f >= entries_[byTime_[next_]].at) ++next_;
    // Within a frame, events run in file order, as if every event were looked at in turn.
    const auto due = byTime_.begin() + static_cast<std::ptrdiff_t>(firstDue);
    const auto dueEnd = byTime_.begin() + static_cast<std::ptrdiff_t>(next_);
    // Ascending index is file order. If event 0 is at 0.5 and event 1 at 0.2, a frame at 0.6 finds
    // both due as 1, 0 and runs them as 0, 1. Reordering in place is harmless because next_ is
    // already past this range.
    std::sort(due, dueEnd);
    work_.clear();
    // std::merge needs both inputs sorted. holding_ is, because it was refilled in the order of an
    // earlier merged list. Going through work_ allows holding_ to be rebuilt during the loop.
    std::merge(holding_.begin(), holding_.end(), due, dueEnd, std::back_inserter(work_));
    holding_.clear();
    for (std::size_t i : work_) {
        Entry& e = entries_[i];
        step(e, realtime);
        if (e.held && !e.released) holding_.push_back(i);
    }
}

void InputScript::step(Entry& e, float realtime) {
    if (!e.fired) {
        e.fired = true;
        fire(e);
    }
    if (!e.held || e.released) return;
    // Without an `until`, a stick or key is never released here and stays held.
    if (e.until >= 0.f && realtime + 1e-6f >= e.until) {
        e.released = true;
        release(e);
    } else if (e.kind == "drag") {
        // A drag from 1 s to 3 s is at 0.75 of its way at 2.5 s.
        const float along = std::clamp((realtime - e.at) / (e.until - e.at), 0.f, 1.f);
        pointer(e, engine::InputEvent::Type::PointerMove, along);
    } else if (e.kind == "stick") {
        // Keep pushing: the stick may appear (or be re-created by a scene load) while held.
        if (auto* j = sceneStick()) push(*j, e.from);
    }
}

// Objects and components are looked up when the event fires, since the scene may have changed
// since loading. Anything thrown on the way, by a JSON read or by the called method, becomes a
// failure of this one event.
void InputScript::fire(Entry& e) {
    engine::World& world = engine::World::current();
    // A call goes into a recording as it is, failing or not, so the replay does what this run
    // did; what it sets off (a click it makes) replays with it and is not written again.
    const bool copied = recorder_ && e.kind != "click" && !e.held;
    // Clicks and held input are left out because the recorder picks those up itself, from the
    // click signal and by looking at the stick and keys each frame; copying them too would write
    // them twice.
    if (copied) recorder_->copy(e.kind, e.body);
    // Declared outside the try block so that it lasts until fire returns, even when the call
    // throws. A null recorder makes it do nothing.
    const InputRecorder::Pause pause(copied ? recorder_ : nullptr);
    try {
        if (e.kind == "click") {
            const std::string path = e.body.get<std::string>();
            engine::GameObject* o = objectAt(path);
            if (!o) return fail(e, missingObject(path));
            engine::UIButton* b = o->getComponent<engine::UIButton>();
            if (!b) return fail(e, path + " has no UIButton");
            b->click();
        } else if (e.kind == "timeScale") {
            world.clock().setTimeScale(e.body.get<float>());
        } else if (e.kind == "key") {
            engine::Keyboard::of(world).setHeld(e.body.get<std::string>(), true);
        } else if (e.kind == "drag") {
            pointer(e, engine::InputEvent::Type::PointerDown, 0.f);
        } else if (e.kind == "stick") {
            auto* j = sceneStick();
            // Counted as one failure, but the entry stays held, so step starts pushing as soon as
            // a stick appears.
            if (!j) return fail(e, "no virtual joystick in the scene");
            push(*j, e.from);
        } else {
            std::string why;
            engine::Component* c = componentAt(e.body, why);
            if (!c) return fail(e, why);
            const engine::TypeInfo* t = engine::TypeRegistry::instance().findByType(typeid(*c));
            if (e.kind == "invoke") {
                const std::string name = e.body["method"].get<std::string>();
                const nlohmann::json args = e.body.value("args", nlohmann::json::array());
                // Methods are matched by name and number of arguments, so a wrong count is
                // reported as an unknown operation too.
                const engine::MethodInfo* m = t->method(name, args.is_array() ? args.size() : 0);
                if (!m) {
                    std::vector<std::string> known;
                    for (const engine::MethodInfo& mi : t->methods) known.push_back(mi.name);
                    return fail(e, c->typeName() + " has no operation " + name +
                                       engine::didYouMean(name, known));
                }
                engine::invokeMethod(*c, *m, args);
            } else {
                const std::string name = e.body["field"].get<std::string>();
                const engine::FieldInfo* f = t->field(name);
                if (!f) {
                    std::vector<std::string> known;
                    for (const engine::FieldInfo& fi : t->fields) known.push_back(fi.name);
                    return fail(e, c->typeName() + " has no field " + name +
                                       engine::didYouMean(name, known));
                }
                std::vector<std::string> errors;
                engine::SceneReadContext ctx(file_, errors, world.scene(),
                                             engine::AssetCache::of(world), &c->gameObject());
                f->read(t->fromComponent(c), e.body["value"], ctx);
                // Only the first problem is passed on, so one event adds one failure here however
                // many the reader found.
                if (!errors.empty()) fail(e, valueProblem(errors.front()));
            }
        }
    } catch (const std::exception& ex) {
        fail(e, ex.what());
    }
}

// Does not stop the script. A line reads like "s.json: event 3 at 1.5 s (click): no object /A/Bx",
// with events counted from 0.
void InputScript::fail(const Entry& e, const std::string& what) {
    ++failures_;
    const std::string line = file_ + ": event " + std::to_string(e.index) + " at " +
                             formatSeconds(e.at) + " s (" + e.kind + "): " + what;
    std::cerr << line << '\n';
    engine::Log::error(line);
}

// Only held kinds arrive here, so the last branch is the stick's. A stick that has gone by now
// needs no release and is no failure.
void InputScript::release(Entry& e) {
    if (e.kind == "key")
        engine::Keyboard::of(engine::World::current()).setHeld(e.body.get<std::string>(), false);
    else if (e.kind == "drag")
        pointer(e, engine::InputEvent::Type::PointerUp, 1.f);
    else if (auto* j = sceneStick())
        j->release();
}

// `along` runs from 0 at the drag's start to 1 at its end: between x 0.2 and 0.6, 0.75 gives 0.5.
// The event is only queued, in call order, so a finger's down comes before its moves and its up.
void InputScript::pointer(const Entry& e, engine::InputEvent::Type type, float along) {
    const glm::vec2 at = glm::mix(e.from, e.to, along);
    engine::InputEvent event;
    event.type = type;
    // Fingers count from 1; each drag is a finger of its own, so drags may overlap.
    event.pointerId = static_cast<int>(e.index) + 1;
    event.normalizedX = at.x;
    event.normalizedY = at.y;
    pointerEvents_.push_back(event);
}

}  // namespace app
