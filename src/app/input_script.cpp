#include "app/input_script.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/data_path.h"
#include "engine/io/object_builder.h"
#include "engine/platform/keyboard.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_widgets.h"

namespace app {

namespace {
const char* const kActions[] = {"click", "invoke", "set", "timeScale", "key", "stick"};

bool isAction(const std::string& k) {
    for (const char* a : kActions)
        if (k == a) return true;
    return false;
}

engine::Component* componentAt(const nlohmann::json& body, std::string& why) {
    engine::GameObject* o = engine::World::current().scene().find(body["ref"].get<std::string>());
    if (!o) {
        why = "no object " + body["ref"].get<std::string>();
        return nullptr;
    }
    const std::string type = body["component"].get<std::string>();
    engine::Component* c = engine::findComponentByTypeName(*o, type);
    if (!c) why = o->path() + " has no " + type;
    return c;
}
}  // namespace

bool InputScript::load(const std::string& path, std::vector<std::string>& errors) {
    file_ = path;
    const std::size_t before = errors.size();
    std::string why;
    auto j = engine::readJsonFile(path, why);
    if (!j) {
        errors.push_back(path + ": /: " + why);
        return false;
    }
    auto err = [&](const std::string& ptr, const std::string& msg) {
        errors.push_back(path + ": " + ptr + ": " + msg);
    };
    if (!j->is_object() || !j->contains("events") || !(*j)["events"].is_array()) {
        err("/events", "expected a list of events");
        return false;
    }
    for (auto& [k, v] : j->items())
        if (k != "events") err("/" + k, "unknown key \"" + k + "\"");
    const auto& events = (*j)["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string p = "/events/" + std::to_string(i);
        const auto& e = events[i];
        if (!e.is_object()) {
            err(p, "expected an event object");
            continue;
        }
        Entry entry;
        int actions = 0;
        for (auto& [k, v] : e.items()) {
            if (k == "at" || k == "until") {
                if (!v.is_number() || v.get<double>() < 0)
                    err(p + "/" + k, "expected a time in seconds");
            } else if (isAction(k)) {
                ++actions;
                entry.kind = k;
                entry.body = v;
            } else {
                err(p + "/" + k, "unknown key \"" + k + "\"");
            }
        }
        if (!e.contains("at")) err(p + "/at", "every event needs \"at\"");
        if (actions != 1) {
            err(p, "an event needs exactly one of click, invoke, set, timeScale, key, stick");
            continue;
        }
        if (e.contains("at") && e["at"].is_number()) entry.at = e["at"].get<float>();
        const bool held = entry.kind == "stick" || entry.kind == "key";
        if (e.contains("until")) {
            if (!held)
                err(p + "/until", "only stick and key events hold until a time");
            else if (e["until"].is_number())
                entry.until = e["until"].get<float>();
        }
        const std::string bp = p + "/" + entry.kind;
        const auto& b = entry.body;
        auto needString = [&](const char* key) {
            if (!b.contains(key) || !b[key].is_string())
                err(bp + "/" + key, std::string("expected a string \"") + key + "\"");
        };
        if (entry.kind == "click" || entry.kind == "key") {
            if (!b.is_string()) err(bp, "expected a string");
        } else if (entry.kind == "timeScale") {
            if (!b.is_number() || b.get<double>() < 0) err(bp, "expected a non-negative number");
        } else if (entry.kind == "stick") {
            if (!b.is_array() || b.size() != 2 || !b[0].is_number() || !b[1].is_number())
                err(bp, "expected [x, y]");
        } else if (!b.is_object()) {
            err(bp, "expected an object");
        } else {
            needString("ref");
            needString("component");
            if (entry.kind == "invoke") {
                needString("method");
                if (b.contains("args") && !b["args"].is_array())
                    err(bp + "/args", "expected an array");
            } else {
                needString("field");
                if (!b.contains("value")) err(bp + "/value", "expected a value");
            }
        }
        entries_.push_back(std::move(entry));
    }
    return errors.size() == before;
}

void InputScript::apply(float realtime) {
    for (Entry& e : entries_) {
        if (!e.fired && realtime + 1e-6f >= e.at) {
            e.fired = true;
            fire(e);
        }
        const bool holding = e.fired && !e.released && (e.kind == "stick" || e.kind == "key");
        if (holding && e.until >= 0.f && realtime + 1e-6f >= e.until) {
            e.released = true;
            release(e);
        } else if (holding && e.kind == "stick") {
            // Keep pushing: the stick may appear (or be re-created by a scene load) while held.
            if (auto* j = engine::UiInput::instance().firstJoystick())
                j->setInput({e.body[0].get<float>(), e.body[1].get<float>()});
        }
    }
}

void InputScript::fire(Entry& e) {
    const std::string where = file_ + ": event at " + std::to_string(e.at) + " (" + e.kind + "): ";
    engine::World& world = engine::World::current();
    try {
        if (e.kind == "click") {
            engine::GameObject* o = world.scene().find(e.body.get<std::string>());
            engine::UIButton* b = o ? o->getComponent<engine::UIButton>() : nullptr;
            if (!b) return engine::Log::error(where + "no button at " + e.body.get<std::string>());
            b->click();
        } else if (e.kind == "timeScale") {
            engine::Time::setTimeScale(e.body.get<float>());
        } else if (e.kind == "key") {
            engine::Keyboard::setHeld(e.body.get<std::string>(), true);
        } else if (e.kind == "stick") {
            if (auto* j = engine::UiInput::instance().firstJoystick())
                j->setInput({e.body[0].get<float>(), e.body[1].get<float>()});
        } else {
            std::string why;
            engine::Component* c = componentAt(e.body, why);
            if (!c) return engine::Log::error(where + why);
            const engine::TypeInfo* t = engine::TypeRegistry::instance().findByType(typeid(*c));
            if (e.kind == "invoke") {
                const engine::MethodInfo* m = t->method(e.body["method"].get<std::string>());
                if (!m)
                    return engine::Log::error(where + c->typeName() + " has no operation " +
                                              e.body["method"].get<std::string>());
                engine::invokeMethod(*c, *m, e.body.value("args", nlohmann::json::array()));
            } else {
                const engine::FieldInfo* f = t->field(e.body["field"].get<std::string>());
                if (!f)
                    return engine::Log::error(where + c->typeName() + " has no field " +
                                              e.body["field"].get<std::string>());
                std::vector<std::string> errors;
                engine::SceneReadContext ctx(file_, errors, world.scene(), world.assets(),
                                             &c->gameObject());
                f->read(t->fromComponent(c), e.body["value"], ctx);
                for (auto& msg : errors) engine::Log::error(where + msg);
            }
        }
    } catch (const std::exception& ex) {
        engine::Log::error(where + ex.what());
    }
}

void InputScript::release(Entry& e) {
    if (e.kind == "key")
        engine::Keyboard::setHeld(e.body.get<std::string>(), false);
    else if (auto* j = engine::UiInput::instance().firstJoystick())
        j->release();
}

}  // namespace app
