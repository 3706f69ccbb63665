/*
 * Collects descriptions of types and enums and turns them into TypeInfo records that can be looked
 * up by name or C++ type. addType only queues a description; the first type lookup afterwards runs
 * the queue through build and buildOne, which builds a base before the type that derives from it.
 * Inherited fields and methods are copied into the derived record behind wrappers that convert the
 * object pointer first. Enums skip the queue and can be found as soon as they are added.
 */
#include "engine/reflect/type_registry.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/type_names.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

namespace {
// %g keeps bounds short: 0.5 gives "0.5", where std::to_string would give "0.500000".
std::string shortNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
}  // namespace

// Both bounds are inclusive and either may be missing. With 0 and 1 set, 1 passes, while 1.5 gives
// "1.5 is outside the allowed range (0..1)". A value that is not a number yields "", so a wrong
// type has to be caught elsewhere.
std::string FieldInfo::rangeProblem(const json& value) const {
    if (!value.is_number() || (!minimum && !maximum)) return "";
    const double v = value.get<double>();
    if ((!minimum || v >= *minimum) && (!maximum || v <= *maximum)) return "";
    const std::string allowed = minimum && maximum
                                    ? shortNumber(*minimum) + ".." + shortNumber(*maximum)
                                : minimum ? shortNumber(*minimum) + " or more"
                                          : shortNumber(*maximum) + " or less";
    return value.dump() + " is outside the allowed range (" + allowed + ")";
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n, std::size_t arity) const {
    for (auto& m : methods)
        if (m.name == n && static_cast<std::size_t>(m.arity) == arity) return &m;
    return method(n);
}

const json& TypeInfo::defaults() const {
    if (!defaults_) defaults_ = writeDefaults ? writeDefaults() : json::object();
    return *defaults_;
}

bool TypeInfo::isA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

// When two members share a value, the one listed first gives the name.
const std::string* EnumInfo::nameOf(int value) const {
    for (auto& [n, v] : members)
        if (v == value) return &n;
    return nullptr;
}

const int* EnumInfo::valueOf(std::string_view n) const {
    for (auto& [name, v] : members)
        if (name == n) return &v;
    return nullptr;
}

// Built on the first call, so static initialisers in other source files can register whatever
// order they run in.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::addType(std::string name, std::type_index type, TypeKind kind,
                           std::function<void(TypeInfo&)> describe) {
    // Has to come before the next line, which moves `name` away.
    TypeNames::add(type, name);
    pending_.push_back(Pending{std::move(name), type, kind, std::move(describe)});
    dirty_ = true;
}

// emplace keeps the first entry if the same type is added again.
void TypeRegistry::addEnum(std::type_index type, EnumInfo info) {
    enums_.emplace(type, std::move(info));
}

void TypeRegistry::setBase(TypeInfo& derived, std::type_index base,
                           std::function<void*(void*)> toBase) {
    baseLinks_.insert_or_assign(&derived, BaseLink{base, std::move(toBase)});
}

void TypeRegistry::build() {
    if (!dirty_) return;
    // Cleared before the loop, so a lookup made from inside a describe callback returns from build
    // at once and sees only the types finished so far.
    dirty_ = false;
    for (std::size_t i = 0; i < pending_.size(); ++i) buildOne(i);
}

// Recursion follows the base links, and `building` marks the types still on the stack: if A names
// B as base and B names A, the second visit to A throws. `p` refers into a vector, so a describe
// callback must not call addType.
void TypeRegistry::buildOne(std::size_t index) {
    Pending& p = pending_[index];
    if (p.built) return;
    if (p.building) throw std::logic_error("type " + p.name + " derives from itself");
    p.building = true;
    // A deque keeps its elements in place as it grows, so the pointers held by the maps, by `base`
    // and by callers stay valid.
    TypeInfo& info = types_.emplace_back();
    info.name = p.name;
    info.type = p.type;
    info.kind = p.kind;
    p.describe(info);  // own fields and methods; may call setBase

    if (auto link = baseLinks_.find(&info); link != baseLinks_.end()) {
        TypeInfo* base = nullptr;
        for (std::size_t j = 0; j < pending_.size(); ++j)
            if (pending_[j].type == link->second.base) {
                buildOne(j);
                base = byType_.at(pending_[j].type);
            }
        if (!base) throw std::logic_error("base of " + info.name + " is not registered");
        info.base = base;
        auto toBase = link->second.toBase;
        std::vector<FieldInfo> fields;
        for (const FieldInfo& f : base->fields) {
            FieldInfo w = f;
            // Each wrapper converts one level only. For C deriving from B deriving from A, B's
            // copy of an A field already goes from B to A, so C's adds just C to B.
            w.write = [toBase, inner = f.write](const void* self, const WriteContext& c) {
                return inner(toBase(const_cast<void*>(self)), c);
            };
            w.read = [toBase, inner = f.read](void* self, const json& j, ReadContext& c) {
                inner(toBase(self), j, c);
            };
            w.copy = [toBase, inner = f.copy](const void* from, void* to, const ObjectRemap& r) {
                inner(toBase(const_cast<void*>(from)), toBase(to), r);
            };
            // Wrapped only when set: a wrapper around an empty function would mark the field as
            // required and throw when called.
            if (f.isEmpty)
                w.isEmpty = [toBase, inner = f.isEmpty](const void* self) {
                    return inner(toBase(const_cast<void*>(self)));
                };
            fields.push_back(std::move(w));
        }
        for (auto& f : info.fields) fields.push_back(std::move(f));
        info.fields = std::move(fields);
        for (const MethodInfo& m : base->methods) {
            // The name alone decides, so an own method hides a base method even when their arity
            // differs.
            if (info.method(m.name)) continue;  // overridden
            MethodInfo w = m;
            w.invoke = [toBase, inner = m.invoke](void* self, const json& args) {
                inner(toBase(self), args);
            };
            info.methods.push_back(std::move(w));
        }
    }
    // Entered once the inherited members are merged, so a derived type that fetches its base from
    // here copies a complete list.
    byType_[info.type] = &info;
    byName_[info.name] = &info;
    p.built = true;
    p.building = false;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    build();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::findByType(std::type_index type) {
    build();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::string_view name) const {
    for (auto& [t, e] : enums_)
        if (e.name == name) return &e;
    return nullptr;
}

// Sorted by name, because byName_ is an ordered map.
std::vector<const TypeInfo*> TypeRegistry::all() {
    build();
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_) out.push_back(t);
    return out;
}

}  // namespace engine
