/*
 * Compares engine values with what a script wrote or with each other, and converts a script
 * literal into a Value for a slot of a known type. Both comparisons use near for numbers and
 * referenced for objects and components, so the tolerance and the treatment of destroyed targets
 * are the same in each. Conversion can refuse a literal for its kind or its range and gives the
 * reason in `error`. Lists recurse element by element in all three. Objects are looked up in the
 * scene at the time of the call, and nothing is cached.
 */
#include "app/harness/ScriptValues.h"

#include <cmath>
#include <cstdint>

#include "app/harness/PathResolver.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb::harness {

namespace {

bool near(double a, double b, double tol, bool angles) {
    // With `angles` the difference is folded into 0 to 180: 359.9999 against 0 becomes 360 -
    // 359.9999 = 0.0001, and 725 against 5 gives 720, then 0. The bound is inclusive, so a `tol`
    // of 0 asks for equality, and a NaN on either side never matches.
    double d = std::fabs(a - b);
    if (angles) {
        d = std::fmod(d, 360.0);
        if (d > 180.0) d = 360.0 - d;
    }
    return d <= tol;
}

// The object a reference value names, or null when it is empty or gone.
const GameObject* referenced(const Value& v) {
    // A component stands for the object it sits on, so an object and its component, or two
    // components of one object, count as the same reference. A destroyed target gives null, just
    // like an empty one.
    if (v.kind == Kind::Component) return v.component && v.component->isAlive() ? v.component->gameObject() : nullptr;
    if (v.kind == Kind::Object) return v.object && v.object->isAlive() ? v.object : nullptr;
    return nullptr;
}

bool isReference(const Value& v) { return v.kind == Kind::Object || v.kind == Kind::Component; }

std::string_view stripHash(std::string_view s) { return !s.empty() && s.front() == '#' ? s.substr(1) : s; }

}  // namespace

bool matchesLiteral(const Value& actual, const Literal& want, double tol, bool angles) {
    using LK = Literal::Kind;
    // The kind of the actual value picks the rule. Kinds are not converted to fit: a Bool does not
    // match 1, and a String does not match a bare name.
    switch (actual.kind) {
        case Kind::None: return want.kind == LK::None;
        case Kind::Int:
            // An explicit tolerance applies to counts too (a timer in whole seconds); the default one
            // is below 1, so by default integers compare exactly.
            return want.isNumber() && near(static_cast<double>(actual.i), want.f, tol, false);
        case Kind::Float: return want.isNumber() && near(actual.f, want.f, tol, angles);
        case Kind::Bool: return want.kind == LK::Bool && (actual.i != 0) == want.b;
        case Kind::String: return want.kind == LK::String && actual.s == want.s;
        case Kind::Enum: {
            if (want.kind == LK::Int) return actual.i == want.i;
            if (want.kind != LK::Name || !actual.enumInfo) return false;
            int v = 0;
            return actual.enumInfo->valueOf(want.s, v) && v == actual.i;
        }
        case Kind::Vec3:
            return want.kind == LK::Tuple && want.items.size() == 3 && near(actual.v.x, want.items[0].f, tol, angles) &&
                   near(actual.v.y, want.items[1].f, tol, angles) && near(actual.v.z, want.items[2].f, tol, angles);
        case Kind::Color: {
            if (want.kind != LK::Tuple) return false;
            // A colour written without alpha is taken as opaque, so (1, 0, 0) means (1, 0, 0, 1).
            // The parser lets only three or four numbers into a Tuple, so items[0] to items[2]
            // exist.
            double a = want.items.size() == 4 ? want.items[3].f : 1.0;
            return near(actual.c.r, want.items[0].f, tol, false) && near(actual.c.g, want.items[1].f, tol, false) &&
                   near(actual.c.b, want.items[2].f, tol, false) && near(actual.c.a, a, tol, false);
        }
        case Kind::Object:
        case Kind::Component: {
            const GameObject* g = referenced(actual);
            if (want.kind == LK::None) return g == nullptr;
            if (!g) return false;
            if (want.kind == LK::String) return g->name == want.s;
            if (want.kind != LK::Name) return false;
            // A #path has to lead to this very object, while a name without '#' matches any object
            // that bears it. The parser makes no empty Name, so front() is valid.
            if (want.s.front() == '#') return findObjectByPath(stripHash(want.s)) == g;
            return g->name == want.s;
        }
        case Kind::Asset:
            if (want.kind == LK::None) return actual.s.empty();
            return (want.kind == LK::Name || want.kind == LK::String) && actual.s == want.s;
        // A call is compared as text with the word as written, so blanks inside the brackets
        // count.
        case Kind::Call: return formatValue(actual) == want.text;
        case Kind::List:
            if (want.kind != LK::List || want.items.size() != actual.list.size()) return false;
            for (size_t k = 0; k < actual.list.size(); ++k)
                if (!matchesLiteral(actual.list[k], want.items[k], tol, angles)) return false;
            return true;
    }
    return false;
}

bool sameValues(const Value& a, const Value& b, double tol, bool angles) {
    // An Int and a Float can be equal here. With `angles` plain numbers wrap as well, so 360 and 0
    // are the same.
    if (a.isNumber() && b.isNumber()) {
        return near(a.asNumber(), b.asNumber(), tol, angles);
    }
    // This comes before the kind test so that an Object can equal a Component on it, and an empty
    // or destroyed reference can equal None.
    if ((isReference(a) || a.kind == Kind::None) && (isReference(b) || b.kind == Kind::None))
        return referenced(a) == referenced(b);
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Kind::Bool: return (a.i != 0) == (b.i != 0);
        case Kind::String:
        case Kind::Asset: return a.s == b.s;
        case Kind::Vec3:
            return near(a.v.x, b.v.x, tol, angles) && near(a.v.y, b.v.y, tol, angles) && near(a.v.z, b.v.z, tol, angles);
        case Kind::Color:
            return near(a.c.r, b.c.r, tol, false) && near(a.c.g, b.c.g, tol, false) && near(a.c.b, b.c.b, tol, false) &&
                   near(a.c.a, b.c.a, tol, false);
        case Kind::List:
            if (a.list.size() != b.list.size()) return false;
            for (size_t k = 0; k < a.list.size(); ++k)
                if (!sameValues(a.list[k], b.list[k], tol, angles)) return false;
            return true;
        // Kinds with no case of their own, such as Enum and Call, are equal when they print alike.
        default: return formatValue(a) == formatValue(b);
    }
}

namespace {

bool floatItems(const Literal& lit) {
    for (const Literal& item : lit.items)
        if (!fitsFloat(item.f)) return false;
    return true;
}

}  // namespace

bool literalToValue(const Literal& lit, Kind kind, Value& out, std::string& error) {
    TypeDesc d{kind};
    return literalToValue(lit, d, out, error);
}

bool literalToValue(const Literal& lit, const TypeDesc& type, Value& out, std::string& error) {
    using LK = Literal::Kind;
    auto fail = [&](const char* what) {
        error = lit.text + " is not " + what;
        return false;
    };
    switch (type.kind) {
        // Fields and operation arguments are 32-bit ints and floats: a value beyond them is
        // refused here rather than wrapped or turned into infinity.
        case Kind::Int:
            // A Float literal is refused even when it is whole, so 5.0 does not fit. An integer
            // past 64 bits is refused here too, because the parser reads it as a Float.
            if (lit.kind != LK::Int) return fail("an integer");
            if (lit.i < INT32_MIN || lit.i > INT32_MAX) return fail("an integer of 32 bits");
            out = Value::ofInt(lit.i);
            return true;
        case Kind::Float:
            if (!lit.isNumber()) return fail("a number");
            if (!fitsFloat(lit.f)) return fail("a number in the float range");
            out = Value::ofFloat(lit.f);
            return true;
        case Kind::Bool:
            if (lit.kind != LK::Bool) return fail("true or false");
            out = Value::ofBool(lit.b);
            return true;
        case Kind::String:
            if (lit.kind != LK::String) return fail("a \"string\"");
            out = Value::ofString(lit.s);
            return true;
        case Kind::Enum: {
            // `out` is overwritten before the literal is checked, so after a failure it no longer
            // holds what the caller had; the List case does the same. Use it only when the result
            // is true.
            out = Value{};
            out.kind = Kind::Enum;
            out.enumInfo = type.enumInfo;
            int v = 0;
            if (lit.kind == LK::Int) {
                out.i = lit.i;
            } else if (lit.kind == LK::Name && type.enumInfo && type.enumInfo->valueOf(lit.s, v)) {
                out.i = v;
            } else {
                error = lit.text + " is not a value of " + type.describe();
                return false;
            }
            return true;
        }
        case Kind::Vec3:
            if (lit.kind != LK::Tuple || lit.items.size() != 3) return fail("a vector (x, y, z)");
            // The range test has to come before the casts: converting a double that lies beyond
            // the float range is undefined behaviour.
            if (!floatItems(lit)) return fail("a vector of numbers in the float range");
            out = Value::ofVec3(Vec3{static_cast<float>(lit.items[0].f), static_cast<float>(lit.items[1].f),
                                     static_cast<float>(lit.items[2].f)});
            return true;
        case Kind::Color:
            if (lit.kind != LK::Tuple) return fail("a colour (r, g, b, a)");
            if (!floatItems(lit)) return fail("a colour of numbers in the float range");
            out = Value::ofColor(Color{static_cast<float>(lit.items[0].f), static_cast<float>(lit.items[1].f),
                                       static_cast<float>(lit.items[2].f),
                                       lit.items.size() == 4 ? static_cast<float>(lit.items[3].f) : 1.0f});
            return true;
        case Kind::Object:
        case Kind::Component: {
            bool wantComponent = type.kind == Kind::Component;
            if (lit.kind == LK::None) {
                out = wantComponent ? Value::ofComponent(nullptr) : Value::ofObject(nullptr);
                return true;
            }
            if (lit.kind != LK::Name && lit.kind != LK::String) return fail("an object name or none");
            // Menu and #Menu lead to the same lookup, and quotes allow a name with blanks in it.
            GameObject* g = findObjectByPath(stripHash(lit.s));
            if (!g) {
                error = "no object \"" + std::string(stripHash(lit.s)) + "\" in the scene";
                return false;
            }
            if (!wantComponent) {
                out = Value::ofObject(g);
                return true;
            }
            // With no class to look for, any component will do and the first one is taken. The
            // object goes on owning it; get() only lends the pointer.
            const ClassInfo* cls = type.refClass ? type.refClass() : nullptr;
            Component* c = nullptr;
            if (cls) c = componentOfClass(g, cls);
            else if (!g->components().empty()) c = g->components().front().get();
            if (!c) {
                error = "object \"" + g->name + "\" has no " + (cls ? cls->name : std::string("component"));
                return false;
            }
            out = Value::ofComponent(c);
            return true;
        }
        case Kind::Asset:
            if (lit.kind == LK::None) {
                out = Value::none();
                return true;
            }
            if (lit.kind != LK::Name && lit.kind != LK::String) return fail("an asset name or none");
            out = Value::ofAsset(lit.s);
            return true;
        case Kind::List: {
            if (lit.kind != LK::List) return fail("a list [a, b]");
            if (!type.elem) return fail("a list of a known type");
            out = Value{};
            out.kind = Kind::List;
            for (const Literal& item : lit.items) {
                Value v;
                // The first element that does not fit ends the conversion, and the message quotes
                // that element alone: [1, x] for a list of integers gives "x is not an integer".
                if (!literalToValue(item, *type.elem, v, error)) return false;
                out.list.push_back(std::move(v));
            }
            return true;
        }
        case Kind::None:
        case Kind::Call: break;
    }
    error = "a " + type.describe() + " cannot be written from a script";
    return false;
}

}  // namespace kb::harness
