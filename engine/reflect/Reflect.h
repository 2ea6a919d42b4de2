// Reflection: each class lists its scene-data fields, statics and public operations by name once,
// in a static `reflect` function beside it, and registers with one macro in its source file:
//
//   void UIcontrol::reflect(kb::ClassBuilder<UIcontrol>& c) {
//       c.field("Timertext", &UIcontrol::Timertext)
//        .staticField("Selectedlevelnumber", &UIcontrol::Selectedlevelnumber)
//        .op("ShowLevelComplete", &UIcontrol::ShowLevelComplete);
//   }
//   KB_COMPONENT(UIcontrol);           // a component class
//   KB_CLASS(Storepage);               // a class with statics only
//   KB_COMPONENT_NAMED(kb::Rigidbody, Rigidbody);
//
// The call site gives the semicolon, so the line reads as the declaration it is (to the compiler,
// and to tools that tag the functions after it).
//
// The scene loader, the script harness, button bindings and delayed calls all use this list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/Value.h"

namespace kb {

// One field with its C++ type erased. Both functions cast the component statically to the class
// that listed the field, so pass only a component of that class or one derived from it.
struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<Value(const Component*)> get;
    std::function<bool(Component*, const Value&)> set;  // false: the value does not fit the type
};

// Like a field but tied to one fixed place, so no component is needed. For a computed static `set`
// refuses every value.
struct StaticInfo {
    std::string name;
    std::string path;   // "Class.name", as data and scripts write it
    const TypeDesc* type = nullptr;
    std::function<Value()> get;
    std::function<bool(const Value&)> set;
};

// One callable operation. `call` casts its component as a field does and wraps the result in a
// Value, none for a void function; a static operation ignores the component.
struct OpInfo {
    std::string name;
    Kind arg = Kind::None;      // None, Int, Float, Bool or String
    Kind result = Kind::None;   // None, Int, Float, Bool or String
    bool isStatic = false;
    OpKey member;  // the member function it calls; empty for a static operation
    std::function<Value(Component*, const Value&)> call;  // the argument is converted to `arg` first
};

// What is known about one class. Own members are stored here and inherited ones are reached
// through base(), so code that walks the vectors directly has to climb the chain itself.
struct ClassInfo {
    std::string name;
    uint32_t index = 0;  // 1-based position in the registry; components carry it for type tests
    // A function rather than a pointer, because the base class may register later than this one;
    // its info is looked up when asked for.
    const ClassInfo* (*baseFn)() = nullptr;
    // Also null for a component class that is abstract or has no default constructor, so test it
    // before creating an instance.
    Component* (*create)() = nullptr;  // null: not a component
    uint32_t callbacks = 0;
    std::vector<FieldInfo> fields;
    std::vector<StaticInfo> statics;
    std::vector<OpInfo> ops;

    const ClassInfo* base() const { return baseFn ? baseFn() : nullptr; }
    // A class without a factory still counts when a class further up its base chain has one.
    bool isComponent() const { return create != nullptr || (base() && base()->isComponent()); }
    bool isA(const ClassInfo* other) const;
    // Own entries first, then the base class's.
    const FieldInfo* findField(std::string_view n) const;
    const StaticInfo* findStatic(std::string_view n) const;
    const OpInfo* findOp(std::string_view n) const;
    const OpInfo* findOp(const OpKey& member) const;
};

// The map owns the infos and the vector lists them in registration order. Each info sits behind a
// unique_ptr, so its address stays the same while the map grows, and pointers to it can be kept.
class TypeRegistry {
public:
    static TypeRegistry& get();
    const ClassInfo* find(std::string_view name) const;
    ClassInfo* add(std::unique_ptr<ClassInfo> info);
    const std::vector<const ClassInfo*>& all() const { return ordered_; }

private:
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::vector<const ClassInfo*> ordered_;
};

// The component class a static slot holds, or null when it holds no component.
const ClassInfo* slotClass(const StaticInfo* slot);

// Converts a value for an operation argument; false when it cannot be converted.
bool coerceArgument(Kind want, const Value& in, Value& out);

// ---- type traits: how a C++ field type maps to a scene-data type ----

template <class T, class = void>
struct Reflected;  // specialised below; an unsupported field type fails to compile here

// An enumeration's name table: the one KB_ENUM_CLASS (engine/reflect/Enum.h) declares beside it,
// found by argument-dependent lookup.
template <class E>
struct EnumTraits {
    // The argument only selects the overload by its type; its value is not used. E{} is valid even
    // when no enumerator is numbered 0.
    static const EnumInfo& info() { return kbEnumInfo(E{}); }
};

// Declares the conversions for one plain type; get and set are defined in Reflect.cpp. The
// descriptor is a function-local static, since field and static entries keep its address.
#define KB_DECL_SCALAR(CppType, KindName)                                        \
    template <>                                                                  \
    struct Reflected<CppType> {                                                  \
        static const TypeDesc& desc() {                                          \
            static const TypeDesc d{Kind::KindName};                             \
            return d;                                                            \
        }                                                                        \
        static Value get(const CppType& x);                                      \
        static bool set(CppType& x, const Value& v);                             \
    };
KB_DECL_SCALAR(int, Int)
KB_DECL_SCALAR(float, Float)
KB_DECL_SCALAR(bool, Bool)
KB_DECL_SCALAR(std::string, String)
KB_DECL_SCALAR(Vec3, Vec3)
KB_DECL_SCALAR(Color, Color)
KB_DECL_SCALAR(CallBinding, Call)
#undef KB_DECL_SCALAR

template <>
struct Reflected<Ref<GameObject>> {
    static const TypeDesc& desc() {
        static const TypeDesc d{Kind::Object};
        return d;
    }
    static Value get(const Ref<GameObject>& r) { return Value::ofObject(r.get()); }
    static bool set(Ref<GameObject>& r, const Value& v);
};

// Handles for any component type. A component or object value can fill the handle; null or none
// clears it.
template <class T>
struct Reflected<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const TypeDesc& desc() {
        // A handle to plain Component names no class and so accepts any. For the others the class
        // is fetched through a function, since T may not be registered yet when the descriptor is
        // built. The unary plus turns the lambda into a function pointer, which the conditional
        // can combine with nullptr.
        static const TypeDesc d{Kind::Component, nullptr, nullptr,
                                std::is_same_v<T, Component> ? nullptr : +[]() { return ClassSlot<T>::info; }};
        return d;
    }
    static Value get(const Ref<T>& r) { return Value::ofComponent(r.get()); }
    static bool set(Ref<T>& r, const Value& v) {
        if (v.kind == Kind::None) { r = nullptr; return true; }
        if (v.kind == Kind::Component) {
            if (!v.component) { r = nullptr; return true; }
            // The value carries a plain Component pointer, so the cast checks the real class; a
            // mismatch is refused and the handle keeps its old target.
            T* p = dynamic_cast<T*>(v.component);
            if (!p) return false;
            r = p;
            return true;
        }
        if (v.kind == Kind::Object) {
            if (!v.object) { r = nullptr; return true; }
            // An object stands for its component of type T. If it has none, the set fails instead
            // of clearing the handle.
            T* p = v.object->getComponent<T>();
            if (!p) return false;
            r = p;
            return true;
        }
        return false;
    }
};

// Raw pointers, for read-only getters (staticGetter returning GameObject* or a component
// pointer); fields and statics hold Ref<> handles, so these refuse every write.
template <>
struct Reflected<GameObject*> {
    // Shares the handle's descriptor, so a getter that returns a pointer is described exactly like
    // a field that holds a Ref.
    static const TypeDesc& desc() { return Reflected<Ref<GameObject>>::desc(); }
    static Value get(GameObject* g) { return Value::ofObject(Ref<GameObject>(g).get()); }
    static bool set(GameObject*&, const Value&) { return false; }
};

template <class T>
struct Reflected<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const TypeDesc& desc() { return Reflected<Ref<T>>::desc(); }
    static Value get(T* c) { return Value::ofComponent(Ref<T>(c).get()); }
    static bool set(T*&, const Value&) { return false; }
};

// Only the asset's name is stored. An empty name reads as none, and none clears it. A plain string
// is taken as a name, and nothing here checks that such an asset exists.
template <class Tag>
struct Reflected<Asset<Tag>> {
    static const TypeDesc& desc() {
        static const TypeDesc d{Kind::Asset, nullptr, nullptr, nullptr, Tag::kAssetType};
        return d;
    }
    static Value get(const Asset<Tag>& a) { return a.name.empty() ? Value::none() : Value::ofAsset(a.name); }
    static bool set(Asset<Tag>& a, const Value& v) {
        if (v.kind == Kind::None) { a.name.clear(); return true; }
        if (v.kind != Kind::Asset && v.kind != Kind::String) return false;
        a.name = v.s;
        return true;
    }
};

template <class E>
struct Reflected<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const TypeDesc& desc() {
        static const TypeDesc d{Kind::Enum, nullptr, &EnumTraits<E>::info()};
        return d;
    }
    static Value get(const E& e) {
        Value r;
        r.kind = Kind::Enum;
        r.i = static_cast<int64_t>(e);
        r.enumInfo = &EnumTraits<E>::info();
        return r;
    }
    // A number within int range is stored even if no enumerator has it, while a name must be in
    // the table. With Calm, Angry = 3, the string "Angry" stores 3, the number 2 is stored as it
    // is, and "Sad" is refused.
    static bool set(E& e, const Value& v) {
        int x = 0;
        if (v.kind == Kind::Int || v.kind == Kind::Enum) {
            if (v.i < INT32_MIN || v.i > INT32_MAX) return false;
            x = static_cast<int>(v.i);
        } else if (v.kind == Kind::String) {
            if (!EnumTraits<E>::info().valueOf(v.s, x)) return false;
        } else return false;
        e = static_cast<E>(x);
        return true;
    }
};

// Lists convert element by element through the element type's own rules, so nested lists work as
// well.
template <class E>
struct Reflected<std::vector<E>> {
    static const TypeDesc& desc() {
        static const TypeDesc d{Kind::List, &Reflected<E>::desc()};
        return d;
    }
    static Value get(const std::vector<E>& xs) {
        Value r;
        r.kind = Kind::List;
        r.list.reserve(xs.size());
        for (const E& x : xs) r.list.push_back(Reflected<E>::get(x));
        return r;
    }
    static bool set(std::vector<E>& xs, const Value& v) {
        if (v.kind != Kind::List) return false;
        // Filled on the side and moved in at the end: if the third of five elements is refused,
        // `xs` still holds its old contents.
        std::vector<E> out(v.list.size());
        for (size_t k = 0; k < v.list.size(); ++k)
            if (!Reflected<E>::set(out[k], v.list[k])) return false;
        xs = std::move(out);
        return true;
    }
};

// ---- operations ----

template <class A>
constexpr Kind argKindOf() {
    using D = std::decay_t<A>;
    // Decay strips const and references first, so a `const std::string&` parameter counts as
    // String. The final assertion depends on A, so it fires only when an unsupported type is
    // really used.
    if constexpr (std::is_same_v<D, int>) return Kind::Int;
    else if constexpr (std::is_same_v<D, float>) return Kind::Float;
    else if constexpr (std::is_same_v<D, bool>) return Kind::Bool;
    else if constexpr (std::is_same_v<D, std::string>) return Kind::String;
    else static_assert(sizeof(A) == 0, "operation arguments are int, float, bool or string");
}

template <class R>
constexpr Kind resultKindOf() {
    // A result is limited to the same four types as an argument, with void added as None.
    if constexpr (std::is_void_v<R>) return Kind::None;
    else return argKindOf<R>();
}

// Does no checking of its own: it expects a value already converted to argKindOf<A>(), as
// coerceArgument leaves it. The return type is decayed, so a reference parameter binds to a
// temporary that lives through the call.
template <class A>
std::decay_t<A> argFromValue(const Value& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, std::string>) return v.s;
    else if constexpr (std::is_same_v<D, bool>) return v.asBool();
    else return static_cast<D>(v.asNumber());
}

template <class R>
Value resultToValue(R&& r) {
    using D = std::decay_t<R>;
    if constexpr (std::is_same_v<D, bool>) return Value::ofBool(r);
    else if constexpr (std::is_same_v<D, int>) return Value::ofInt(r);
    else if constexpr (std::is_same_v<D, float>) return Value::ofFloat(r);
    else return Value::ofString(std::string(r));
}

// std::invoke covers both shapes of operation: for a member pointer the first argument is the
// object, for a plain function the arguments are passed as they are. Void needs its own branch
// because there is no result to hand on.
template <class Fn, class... Args>
Value invokeForValue(Fn&& fn, Args&&... args) {
    using R = std::invoke_result_t<Fn, Args...>;
    if constexpr (std::is_void_v<R>) {
        std::invoke(std::forward<Fn>(fn), std::forward<Args>(args)...);
        return Value::none();
    } else {
        return resultToValue(std::invoke(std::forward<Fn>(fn), std::forward<Args>(args)...));
    }
}

// Fills one ClassInfo from a class's reflect() function. Each method appends an entry and returns
// the builder, so calls chain. It keeps only a reference, so the info must outlive it.
template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class B>
    ClassBuilder& base() {
        static_assert(std::is_base_of_v<B, C>);
        // Reads the slot when called, not now, so the order in which the two classes register does
        // not matter.
        info_.baseFn = []() { return ClassSlot<B>::info; };
        return *this;
    }

    // Owner is deduced apart from C because a pointer to an inherited member has the base class's
    // type; the assertion then rules out members of unrelated classes.
    template <class F, class Owner>
    ClassBuilder& field(const char* name, F Owner::*mp) {
        static_assert(std::is_base_of_v<Owner, C>);
        FieldInfo f;
        f.name = name;
        f.type = &Reflected<F>::desc();
        // The lambda captures just the member pointer, so one entry serves every instance of the
        // class.
        f.get = [mp](const Component* c) { return Reflected<F>::get(static_cast<const C*>(c)->*mp); };
        f.set = [mp](Component* c, const Value& v) { return Reflected<F>::set(static_cast<C*>(c)->*mp, v); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Keeps the address and reads through it on each access, so `p` must point to something that
    // lasts as long as the registry, such as a static member.
    template <class F>
    ClassBuilder& staticField(const char* name, F* p) {
        StaticInfo s;
        s.name = name;
        // Uses the class name, which Registrar therefore sets before it calls reflect(). For
        // UIcontrol and Selectedlevelnumber this gives "UIcontrol.Selectedlevelnumber".
        s.path = info_.name + "." + name;
        s.type = &Reflected<F>::desc();
        s.get = [p]() { return Reflected<F>::get(*p); };
        s.set = [p](const Value& v) { return Reflected<F>::set(*p, v); };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    // A read-only static computed by a function (for instance AdManager.Instance).
    template <class F>
    ClassBuilder& staticGetter(const char* name, F (*getter)()) {
        StaticInfo s;
        s.name = name;
        s.path = info_.name + "." + name;
        s.type = &Reflected<std::decay_t<F>>::desc();
        // The getter runs on each read, so the value is current and nothing is cached. Decay lets
        // it return a const value or a reference.
        s.get = [getter]() { return Reflected<std::decay_t<F>>::get(getter()); };
        s.set = [](const Value&) { return false; };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    // The overloads of op() differ in constness and in taking zero or one argument; a function
    // with more parameters matches none of them and does not compile.
    template <class R, class Owner>
    ClassBuilder& op(const char* name, R (Owner::*fn)()) {
        return addOp(name, Kind::None, resultKindOf<R>(), OpKey::of(fn),
                     [fn](Component* c, const Value&) { return invokeForValue(fn, static_cast<C*>(c)); });
    }
    template <class R, class Owner, class A>
    ClassBuilder& op(const char* name, R (Owner::*fn)(A)) {
        return addOp(name, argKindOf<A>(), resultKindOf<R>(), OpKey::of(fn), [fn](Component* c, const Value& v) {
            return invokeForValue(fn, static_cast<C*>(c), argFromValue<A>(v));
        });
    }
    // Const functions need their own overloads, since their pointer type differs from the
    // non-const one.
    template <class R, class Owner>
    ClassBuilder& op(const char* name, R (Owner::*fn)() const) {
        return addOp(name, Kind::None, resultKindOf<R>(), OpKey::of(fn),
                     [fn](Component* c, const Value&) { return invokeForValue(fn, static_cast<const C*>(c)); });
    }
    template <class R, class Owner, class A>
    ClassBuilder& op(const char* name, R (Owner::*fn)(A) const) {
        return addOp(name, argKindOf<A>(), resultKindOf<R>(), OpKey::of(fn), [fn](Component* c, const Value& v) {
            return invokeForValue(fn, static_cast<const C*>(c), argFromValue<A>(v));
        });
    }
    // Passes an empty key, so a static operation can be found by name but not by member function.
    template <class R>
    ClassBuilder& staticOp(const char* name, R (*fn)()) {
        return addOp(name, Kind::None, resultKindOf<R>(), OpKey{},
                     [fn](Component*, const Value&) { return invokeForValue(fn); });
    }
    template <class R, class A>
    ClassBuilder& staticOp(const char* name, R (*fn)(A)) {
        return addOp(name, argKindOf<A>(), resultKindOf<R>(), OpKey{},
                     [fn](Component*, const Value& v) { return invokeForValue(fn, argFromValue<A>(v)); });
    }

private:
    // The shared end of the op() and staticOp() overloads. Whether the operation is static follows
    // from the key alone, so a member operation must never arrive with an empty one.
    template <class Fn>
    // A member operation carries its member pointer; a static one (no member) an empty key.
    ClassBuilder& addOp(const char* name, Kind arg, Kind result, OpKey member, Fn fn) {
        OpInfo o;
        o.name = name;
        o.arg = arg;
        o.result = result;
        o.isStatic = member.empty();
        o.member = member;
        o.call = std::move(fn);
        info_.ops.push_back(std::move(o));
        return *this;
    }
    ClassInfo& info_;
};

// Registers C when constructed: names the info, lets reflect() fill it, hands it to the registry
// and publishes it in ClassSlot<C>, where typed handles and derived classes look it up.
template <class C>
struct Registrar {
    explicit Registrar(const char* name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        if constexpr (std::is_base_of_v<Component, C>) {
            // Checked at compile time, because `new C()` would not compile for an abstract class
            // or one without a default constructor. Such a class is still registered, without a
            // factory.
            if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
                info->create = []() -> Component* { return new C(); };
            info->callbacks = callbackFlagsOf<C>();
        }
        ClassBuilder<C> b(*info);
        C::reflect(b);
        const ClassInfo* own = info.get();
        // The info is complete before it is handed over, so a lookup by name never finds a
        // half-filled class.
        const ClassInfo* kept = TypeRegistry::get().add(std::move(info));
        // A second class under a taken name must not borrow the first one's fields or type id.
        ClassSlot<C>::info = kept == own ? kept : nullptr;
    }
};

}  // namespace kb

#define KB_REG_CAT2(a, b) a##b
#define KB_REG_CAT(a, b) KB_REG_CAT2(a, b)
#define KB_COMPONENT_NAMED(Type, Name) \
    static const ::kb::Registrar<Type> KB_REG_CAT(kbRegistrar_, __LINE__) { #Name }
#define KB_COMPONENT(Type) KB_COMPONENT_NAMED(Type, Type)
#define KB_CLASS(Type) KB_COMPONENT_NAMED(Type, Type)
#define KB_CLASS_NAMED(Type, Name) KB_COMPONENT_NAMED(Type, Name)
