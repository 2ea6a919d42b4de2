// A dynamically typed value as the scene loader, the script harness and button bindings see a
// field, a static or an operation's argument.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace kb {

class GameObject;
class Component;
struct ClassInfo;
struct OpInfo;
struct StaticInfo;

enum class Kind : uint8_t { None, Int, Float, Bool, String, Enum, Vec3, Color, Object, Component, Asset, Call, List };

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const char* nameOf(int v) const;
    bool valueOf(std::string_view name, int& out) const;
};

// The declared type of a field, static or list element.
struct TypeDesc {
    Kind kind = Kind::None;
    const TypeDesc* elem = nullptr;         // List
    const EnumInfo* enumInfo = nullptr;     // Enum
    const ClassInfo* (*refClass)() = nullptr;  // Component: the class wanted (null: any component)
    const char* assetType = "";             // Asset: "AudioClip", "Sprite", ...
    std::string describe() const;            // "int", "list of Text", ...
};

struct Value {
    Kind kind = Kind::None;
    int64_t i = 0;          // Int, Enum, Bool(0/1)
    double f = 0;           // Float
    std::string s;          // String, Asset name, Call operation name
    Vec3 v{};               // Vec3
    Color c{};              // Color
    GameObject* object = nullptr;   // Object (also the owner for Component)
    Component* component = nullptr; // Component, Call target
    const EnumInfo* enumInfo = nullptr;
    std::vector<Value> list;        // List, Call argument (0 or 1 element)
    const StaticInfo* slot = nullptr;  // Call: the static slot whose component is the target

    static Value none() { return {}; }
    static Value ofInt(int64_t x) { Value r; r.kind = Kind::Int; r.i = x; return r; }
    static Value ofFloat(double x) { Value r; r.kind = Kind::Float; r.f = x; return r; }
    static Value ofBool(bool x) { Value r; r.kind = Kind::Bool; r.i = x ? 1 : 0; return r; }
    static Value ofString(std::string x) { Value r; r.kind = Kind::String; r.s = std::move(x); return r; }
    static Value ofVec3(Vec3 x) { Value r; r.kind = Kind::Vec3; r.v = x; return r; }
    static Value ofColor(Color x) { Value r; r.kind = Kind::Color; r.c = x; return r; }
    static Value ofObject(GameObject* g) { Value r; r.kind = Kind::Object; r.object = g; return r; }
    static Value ofComponent(Component* c);
    static Value ofAsset(std::string name) { Value r; r.kind = Kind::Asset; r.s = std::move(name); return r; }

    bool isNumber() const { return kind == Kind::Int || kind == Kind::Float || kind == Kind::Enum; }
    double asNumber() const { return kind == Kind::Float ? f : static_cast<double>(i); }
    bool asBool() const { return kind == Kind::Float ? f != 0 : i != 0; }
};

// The printed form the harness uses: 3, 1.5, true, "text", (1, 2, 3), [a, b], Name, none.
std::string formatValue(const Value& v);
// Rounds to 4 decimals and drops trailing zeros ("-0" prints as "0").
std::string formatFloat(double f);

}  // namespace kb
