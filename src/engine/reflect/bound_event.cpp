/*
 * Calls component methods by name through the type registry, and builds, raises, reads and writes
 * lists of such calls. Reading JSON resolves each target and method once and stores them, so
 * raising needs no lookup by name. Every call ends in invokeMethod, which finds the target's
 * registered type and converts the pointer before the method runs.
 */
#include "engine/reflect/bound_event.h"

#include <deque>

#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/reflect/no_arguments.h"
#include "engine/reflect/type_builder.h"

namespace engine {

const json& noArguments() {
    static const json none = json::array();
    return none;
}

// Looks up the target's dynamic type, since a method is invoked on a pointer that the type's own
// fromComponent has converted from the Component base. Throws when the type is not registered or
// has no such conversion.
void invokeMethod(Component& target, const MethodInfo& method, const json& args) {
    const TypeInfo* t = TypeRegistry::instance().findByType(typeid(target));
    if (!t || !t->fromComponent) throw std::invalid_argument("component type is not registered");
    method.invoke(t->fromComponent(&target), args);
}

// Returns false when the target is null or no longer alive, its type is unregistered or it has no
// such method. True means the method was called, whatever it did.
bool invokeIfPresent(Component* target, std::string_view method, const json& args) {
    if (!target || !target->isAlive()) return false;
    const TypeInfo* t = TypeRegistry::instance().findByType(typeid(*target));
    // Overloads are chosen by argument count: an array of two values asks for two parameters, and
    // anything but an array asks for none.
    const MethodInfo* m = t ? t->method(method, args.is_array() ? args.size() : 0) : nullptr;
    if (!m) return false;
    invokeMethod(*target, *m, args);
    return true;
}

Component* findComponentByTypeName(GameObject& object, std::string_view typeName) {
    return codec_detail::findComponent(object, typeName);
}

// Adds nothing and returns false unless the target's type has a parameterless method of this name.
bool BoundEvent::add(Component& target, std::string_view methodName) {
    const TypeInfo* t = TypeRegistry::instance().findByType(typeid(target));
    const MethodInfo* m = t ? t->method(methodName, 0) : nullptr;
    if (!m || m->arity != 0) return false;
    add(target, *m);
    return true;
}

void BoundEvent::raise() const {
    // Copy: a bound call may rebind this event (a scene load, a rebuilt station). A bound call
    // may raise another event in turn, so each depth copies into a list of its own, kept for the
    // next raise so that raising allocates nothing once warm.
    thread_local std::deque<std::vector<Call>> copies;
    thread_local std::size_t depth = 0;
    // A deque keeps references to its elements valid when it grows at the end, so an outer raise
    // can go on using its list while a nested one adds another.
    if (depth == copies.size()) copies.emplace_back();
    struct Level {
        std::vector<Call>& calls;
        // Runs on every way out, exceptions included, so depth always matches the raises in
        // progress. Clearing drops the references but keeps the vector's capacity.
        ~Level() {
            calls.clear();
            --depth;
        }
    } level{copies[depth++]};
    // The outermost raise fills copies[0]; one raised from inside a bound call finds depth at 1
    // and fills copies[1].
    level.calls.assign(calls_.begin(), calls_.end());
    for (const Call& call : level.calls) {
        // Looked up just before each call, because an earlier call in the list may have destroyed
        // this target.
        Component* target = call.target.get();
        if (!target) continue;
        guarded(target, call.method->name,
                [&] { invokeMethod(*target, *call.method, noArguments()); });
    }
}

void Codec<BoundEvent>::read(BoundEvent& v, const json& j, ReadContext& c) {
    // Old calls go first, so input that is not a list leaves the event empty. Below, a bad entry
    // is reported and skipped while the others are still bound.
    v.clear();
    if (!j.is_array()) return c.error("expected a list of bound calls");
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        const json& e = j[i];
        if (!e.is_object()) {
            c.error("expected {\"target\", \"component\", \"method\"}");
            continue;
        }
        // An unknown key is reported, but does not by itself stop the call from being bound.
        for (auto& [key, value] : e.items())
            if (key != "target" && key != "component" && key != "method") {
                ReadContext::Scope k(c, key);
                c.error("unknown key \"" + key + "\" in a bound call");
            }
        if (!e.contains("target") || !e.contains("component") || !e["component"].is_string() ||
            !e.contains("method") || !e["method"].is_string()) {
            c.error("a bound call needs \"target\", \"component\" and \"method\"");
            continue;
        }
        Ref<Component> target;
        {
            ReadContext::Scope t(c, "target");
            json ref = e["target"];
            // Lets the call's own component name pick the component on the target: {"ref": "door"}
            // with component "Door" is read as {"ref": "door", "component": "Door"}. A component
            // named inside the target wins.
            if (ref.is_object() && !ref.contains("component")) ref["component"] = e["component"];
            Codec<Ref<Component>>::read(target, ref, c);
        }
        if (!target) continue;
        const TypeInfo* type = TypeRegistry::instance().findByType(typeid(*target.get()));
        const std::string method = e["method"].get<std::string>();
        // Bound calls take no arguments: of several overloads, the parameterless one.
        const MethodInfo* m = type ? type->method(method, 0) : nullptr;
        ReadContext::Scope ms(c, "method");
        if (!m) {
            c.error(e["component"].get<std::string>() + " has no operation \"" + method + "\"");
            continue;
        }
        if (m->arity != 0) {
            c.error("operation \"" + method + "\" takes arguments and cannot be bound");
            continue;
        }
        v.add(*target.get(), *m);
    }
}

// Writes the object and the component name apart, the form that read joins again. Calls whose
// target is gone are left out.
json Codec<BoundEvent>::write(const BoundEvent& v, const WriteContext& w) {
    json out = json::array();
    for (auto& call : v.calls()) {
        Component* t = call.target.get();
        if (!t) continue;
        out.push_back({{"target", w.reference(&t->gameObject())},
                       {"component", t->typeName()},
                       {"method", call.method->name}});
    }
    return out;
}

// Which operations a call may name depends on its component, so the file schema defines the
// call itself.
json Codec<BoundEvent>::schema() {
    return {{"type", "array"}, {"items", {{"$ref", "#/$defs/boundCall"}}}};
}

}  // namespace engine
