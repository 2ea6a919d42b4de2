/*
 * Looks up registered classes and their members by name, and moves data between the generic Value
 * form and typed C++ storage. Lookups start at a class's own entries and climb the base chain, so
 * a derived entry hides a base entry of the same name. The setters check kind and range before
 * they assign, so a refused value leaves the destination as it was. A call binding joins the two
 * halves: setting one resolves an operation by name and converts its argument up front, and
 * calling it later finds the component again and runs the stored operation.
 */
#include "engine/reflect/Reflect.h"

#include <cmath>
#include <cstdint>

#include "engine/log/Log.h"

namespace kb {

// The walk starts at this class, so a class is its own kind. A null `other` matches nothing and
// gives false.
bool ClassInfo::isA(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base())
        if (c == other) return true;
    return false;
}

// The returned pointer points into the class's own vector, so it holds only while no further field
// is added to that class.
const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (const FieldInfo& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const StaticInfo* ClassInfo::findStatic(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (const StaticInfo& s : c->statics)
            if (s.name == n) return &s;
    return nullptr;
}

const OpInfo* ClassInfo::findOp(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (const OpInfo& o : c->ops)
            if (o.name == n) return &o;
    return nullptr;
}

// Finds an operation by the member function it calls, whatever name it was registered under. The
// empty key is turned away first because static operations carry one too, and the first of them
// would match.
const OpInfo* ClassInfo::findOp(const OpKey& member) const {
    if (member.empty()) return nullptr;
    for (const ClassInfo* c = this; c; c = c->base())
        for (const OpInfo& o : c->ops)
            if (o.member == member) return &o;
    return nullptr;
}

// Built on first use, because registrars in different source files run during static
// initialisation in no fixed order and the first of them needs a registry to add to.
TypeRegistry& TypeRegistry::get() {
    static TypeRegistry r;
    return r;
}

const ClassInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

// Takes ownership in either case. When the name is taken, the new info is destroyed on return and
// the caller receives the earlier one, so a caller must compare pointers to learn whether its own
// was kept.
ClassInfo* TypeRegistry::add(std::unique_ptr<ClassInfo> info) {
    ClassInfo* raw = info.get();
    auto& slot = byName_[raw->name];
    if (slot) {
        // Two classes registered under one name is a build fault; keep the first.
        log::error("build fault: two classes are registered as \"{}\"; the first one is kept", raw->name);
        return slot.get();
    }
    slot = std::move(info);
    ordered_.push_back(raw);
    // Set after the push, so the first class gets 1 and 0 is left to mean not registered.
    raw->index = static_cast<uint32_t>(ordered_.size());
    return raw;
}

// `out` is written only on success. A wanted kind of None accepts whatever comes in and yields
// none; kinds that cannot be operation arguments fall to the default and are refused.
bool coerceArgument(Kind want, const Value& in, Value& out) {
    switch (want) {
        case Kind::None: out = Value::none(); return true;
        // Operation arguments are C++ int and float: a value that does not fit is refused, as a
        // field refuses it, rather than wrapped or turned into infinity.
        case Kind::Int:
            if ((in.kind == Kind::Int || in.kind == Kind::Enum) && in.i >= INT32_MIN && in.i <= INT32_MAX) {
                out = Value::ofInt(in.i);
                return true;
            }
            // A float passes as an int only when it is whole: 3.0 becomes 3 and 3.5 is refused.
            // NaN fails the floor comparison, since it never equals itself, and infinity fails the
            // range.
            if (in.kind == Kind::Float && std::floor(in.f) == in.f && in.f >= INT32_MIN && in.f <= INT32_MAX) {
                out = Value::ofInt(static_cast<int64_t>(in.f));
                return true;
            }
            return false;
        case Kind::Float:
            if (in.isNumber() && fitsFloat(in.asNumber())) { out = Value::ofFloat(in.asNumber()); return true; }
            return false;
        case Kind::Bool:
            if (in.kind == Kind::Bool) { out = in; return true; }
            return false;
        case Kind::String:
            if (in.kind == Kind::String) { out = in; return true; }
            return false;
        default: return false;
    }
}

// ---- scalar conversions ----

Value Reflected<int>::get(const int& x) { return Value::ofInt(x); }
// Takes integers, enum numbers and whole floats. The range tests come before the casts because
// converting an out-of-range float to int is undefined behaviour.
bool Reflected<int>::set(int& x, const Value& v) {
    if (v.kind == Kind::Int || v.kind == Kind::Enum) {
        if (v.i < INT32_MIN || v.i > INT32_MAX) return false;
        x = static_cast<int>(v.i);
        return true;
    }
    if (v.kind == Kind::Float && std::floor(v.f) == v.f && std::fabs(v.f) < 2147483648.0) {
        x = static_cast<int>(v.f);
        return true;
    }
    return false;
}

Value Reflected<float>::get(const float& x) { return Value::ofFloat(x); }
bool Reflected<float>::set(float& x, const Value& v) {
    if (!v.isNumber() || !fitsFloat(v.asNumber())) return false;
    x = static_cast<float>(v.asNumber());
    return true;
}

Value Reflected<bool>::get(const bool& x) { return Value::ofBool(x); }
// Numbers are not read as truth values: an Int of 1 is refused. A Bool value keeps its state in
// `i`.
bool Reflected<bool>::set(bool& x, const Value& v) {
    if (v.kind != Kind::Bool) return false;
    x = v.i != 0;
    return true;
}

Value Reflected<std::string>::get(const std::string& x) { return Value::ofString(x); }
bool Reflected<std::string>::set(std::string& x, const Value& v) {
    if (v.kind != Kind::String) return false;
    x = v.s;
    return true;
}

Value Reflected<Vec3>::get(const Vec3& x) { return Value::ofVec3(x); }
bool Reflected<Vec3>::set(Vec3& x, const Value& v) {
    if (v.kind != Kind::Vec3 || !isFinite(v.v)) return false;
    x = v.v;
    return true;
}

Value Reflected<Color>::get(const Color& x) { return Value::ofColor(x); }
bool Reflected<Color>::set(Color& x, const Value& v) {
    if (v.kind == Kind::Color && std::isfinite(v.c.r) && std::isfinite(v.c.g) && std::isfinite(v.c.b) &&
        std::isfinite(v.c.a)) {
        x = v.c;
        return true;
    }
    // A 3-vector also serves as a colour and becomes opaque: (1, 0.5, 0) is stored with alpha 1.
    if (v.kind == Kind::Vec3 && isFinite(v.v)) { x = Color{v.v.x, v.v.y, v.v.z, 1}; return true; }
    return false;
}

// A binding aims either at a static slot or at a fixed component. When a slot is set the component
// stays null, so the value says which of the two it is and set() can rebuild the same binding.
Value Reflected<CallBinding>::get(const CallBinding& b) {
    Value r;
    r.kind = Kind::Call;
    r.slot = b.slot;
    r.component = b.slot ? nullptr : b.target.get();
    r.object = r.component ? r.component->gameObject() : nullptr;
    r.s = b.op ? b.op->name : "";
    r.list = b.arg;
    return r;
}
// Null for a null slot, for a slot of another kind, and for a slot whose type names no particular
// component class.
const ClassInfo* slotClass(const StaticInfo* slot) {
    const TypeDesc* t = slot ? slot->type : nullptr;
    return t && t->kind == Kind::Component && t->refClass ? t->refClass() : nullptr;
}

// Everything is resolved and converted before the first write to `b`, so a failed set keeps the
// old binding whole. The argument count must match exactly: one for an operation that takes an
// argument, none otherwise.
bool Reflected<CallBinding>::set(CallBinding& b, const Value& v) {
    if (v.kind != Kind::Call) return false;
    const ClassInfo* cls = v.slot ? slotClass(v.slot) : v.component ? v.component->classInfo() : nullptr;
    if (!cls) return false;
    const OpInfo* op = cls->findOp(v.s);
    if (!op) return false;
    Value arg;
    if (op->arg != Kind::None) {
        if (v.list.size() != 1 || !coerceArgument(op->arg, v.list.front(), arg)) return false;
    } else if (!v.list.empty()) {
        return false;
    }
    b.target = v.slot ? nullptr : v.component;
    b.slot = v.slot;
    b.op = op;
    b.arg.clear();
    if (op->arg != Kind::None) b.arg.push_back(arg);
    return true;
}

// A component value is accepted too and stores the game object it carries.
bool Reflected<Ref<GameObject>>::set(Ref<GameObject>& r, const Value& v) {
    if (v.kind == Kind::None) { r = nullptr; return true; }
    if (v.kind == Kind::Object || v.kind == Kind::Component) {
        r = v.object;
        return true;
    }
    return false;
}

// Returns whether the operation ran; its result is dropped. A slot is read at each call, so the
// binding follows whatever component the slot holds at that moment.
bool CallBinding::call() const {
    Component* c = target.get();
    if (slot) {
        // The slot may hold nothing now, or (in principle) another class: then nothing runs.
        Value held = slot->get();
        const ClassInfo* want = slotClass(slot);
        c = held.kind == Kind::Component ? held.component : nullptr;
        // The operation casts the component to its class without a check, so a component of an
        // unrelated class must be stopped here.
        if (c && (!c->classInfo() || !want || !c->classInfo()->isA(want))) c = nullptr;
    }
    if (!c || !op) return false;
    op->call(c, arg.empty() ? Value::none() : arg.front());
    return true;
}

}  // namespace kb
