/*
 * Builds and searches enum name tables, and turns type descriptors and values into text. A table
 * is parsed from the list the enum macro wrote out as a string, and is then used in both
 * directions, number to name and name to number. Formatting works by kind and calls itself for
 * list elements and call arguments. References print as the name of their game object, and dead or
 * empty ones print as none.
 */
#include "engine/reflect/Value.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {

// If two names share a number, the first listed wins. The pointer refers to the table's own string
// and is good only as long as the table is; an unlisted number gives null.
const char* EnumInfo::nameOf(int v) const {
    for (const auto& [n, x] : values)
        if (x == v) return n.c_str();
    return nullptr;
}

// The match is exact, including case. `out` is left alone when the name is not found.
bool EnumInfo::valueOf(std::string_view n, int& out) const {
    for (const auto& [valueName, x] : values)
        if (valueName == n) {
            out = x;
            return true;
        }
    return false;
}

// Walks the list entry by entry with `next` as the running number. "Calm, Angry = 3" gives Calm 0,
// then Angry 3, and a further name would get 4.
EnumInfo enumInfoFromList(const char* enumName, const char* list) {
    EnumInfo info;
    info.name = enumName;
    int next = 0;
    std::string_view rest(list);
    auto trim = [](std::string_view t) {
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n')) t.remove_suffix(1);
        return t;
    };
    while (!rest.empty()) {
        // For the last entry there is no comma: substr then takes the whole remainder, and `rest`
        // becomes empty, which ends the loop.
        const size_t comma = rest.find(',');
        std::string_view entry = trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (entry.empty()) continue;  // a trailing comma
        if (const size_t eq = entry.find('='); eq != std::string_view::npos) {
            const std::string number(trim(entry.substr(eq + 1)));
            // Base 0 reads prefixes as C++ does, so 0x10 is 16 and 010 is 8. The text is parsed,
            // not evaluated, so the number has to be an integer literal.
            next = static_cast<int>(std::strtol(number.c_str(), nullptr, 0));
            entry = trim(entry.substr(0, eq));
        }
        info.values.emplace_back(std::string(entry), next++);
    }
    return info;
}

// Names a type in words, for instance "list of int" for a list whose element type is Int.
std::string TypeDesc::describe() const {
    switch (kind) {
        case Kind::None: return "nothing";
        case Kind::Int: return "int";
        case Kind::Float: return "float";
        case Kind::Bool: return "bool";
        case Kind::String: return "string";
        case Kind::Enum: return enumInfo ? "enum " + enumInfo->name : "enum";
        case Kind::Vec3: return "3-vector";
        case Kind::Color: return "colour";
        case Kind::Object: return "object reference";
        case Kind::Component: {
            // The class can be null, either because the type accepts any component or because its
            // class is not registered; the general wording is used then.
            const ClassInfo* c = refClass ? refClass() : nullptr;
            return c ? c->name + " reference" : "component reference";
        }
        case Kind::Asset: return std::string(assetType) + " name";
        case Kind::Call: return "operation call";
        case Kind::List: return "list of " + (elem ? elem->describe() : std::string("?"));
    }
    return "?";
}

// Fills in the owning game object too, so code that wants an object can take a component value
// without another lookup.
Value Value::ofComponent(Component* c) {
    Value r;
    r.kind = Kind::Component;
    r.component = c;
    r.object = c ? c->gameObject() : nullptr;
    return r;
}

// Four decimals at most, without trailing zeros: 1.5 goes from "1.5000" to "1.5", and 2 from
// "2.0000" through "2." to "2". The zeros stop at the point, so 100 keeps its own.
std::string formatFloat(double f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    std::string s = fmt::format("{:.4f}", f);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0"; the sign is
    // dropped so that it prints like zero.
    if (s == "-0") s = "0";
    return s;
}

std::string formatValue(const Value& v) {
    switch (v.kind) {
        case Kind::None: return "none";
        case Kind::Int: return std::to_string(v.i);
        case Kind::Float: return formatFloat(v.f);
        case Kind::Bool: return v.i ? "true" : "false";
        case Kind::String: {
            std::string out = "\"";
            for (char ch : v.s) {
                // Quotes and backslashes are escaped so the end of the string stays clear; other
                // characters, line breaks included, pass through unchanged.
                if (ch == '"' || ch == '\\') out += '\\';
                out += ch;
            }
            return out + "\"";
        }
        case Kind::Enum: {
            // A number without a name, or a value without a table, prints as the number.
            const char* n = v.enumInfo ? v.enumInfo->nameOf(static_cast<int>(v.i)) : nullptr;
            return n ? std::string(n) : std::to_string(v.i);
        }
        case Kind::Vec3:
            return "(" + formatFloat(v.v.x) + ", " + formatFloat(v.v.y) + ", " + formatFloat(v.v.z) + ")";
        case Kind::Color:
            return "(" + formatFloat(v.c.r) + ", " + formatFloat(v.c.g) + ", " + formatFloat(v.c.b) + ", " +
                   formatFloat(v.c.a) + ")";
        // The life check comes before the name is read; a destroyed object prints like an empty
        // reference.
        case Kind::Object: return v.object && v.object->isAlive() ? v.object->name : "none";
        case Kind::Component:
            return v.component && v.component->isAlive() ? v.component->gameObject()->name : "none";
        case Kind::Asset: return v.s.empty() ? "none" : v.s;
        // Prints target, operation and argument: an object Menu with operation Show and argument 3
        // gives "Menu.Show(3)". A slot binding shows the slot's path instead of the object it
        // holds at the moment.
        case Kind::Call: {
            std::string t = v.slot                                     ? v.slot->path
                            : v.component && v.component->isAlive() ? v.component->gameObject()->name
                                                                    : "none";
            std::string out = t + "." + v.s;
            if (!v.list.empty()) out += "(" + formatValue(v.list.front()) + ")";
            return out;
        }
        case Kind::List: {
            std::string out = "[";
            for (size_t k = 0; k < v.list.size(); ++k) {
                if (k) out += ", ";
                out += formatValue(v.list[k]);
            }
            return out + "]";
        }
    }
    return "?";
}

}  // namespace kb
