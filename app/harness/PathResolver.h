// PATH resolution for the script harness:
//   root   Class.Static | #Name | #Parent/Child | @Tag | @Tag[N] | scene
//          (a name or tag with blanks, '.', ':' or '[' in it is quoted: #"Main Camera", #"Canvas/Pause menu")
//   steps  .field | [N] | :Type | .active .activeSelf .name .tag .layer .position .rotation
//          .localPosition .localRotation .scale
// A place is read (and, where the game allows it, written) right after it is resolved.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Value.h"

namespace kb {
class GameObject;
class Component;
struct ClassInfo;
}  // namespace kb

namespace kb::harness {

struct PathStep {
    enum class Kind { Dot, Index, Type };
    Kind kind;
    std::string name;  // Dot, Type
    int index = 0;     // Index
};

struct ParsedPath {
    enum class Root { Class, Object, Tag, Scene };
    Root root = Root::Class;
    std::string name;        // class name, object path or tag
    int tagIndex = 0;        // @Tag[N]
    std::vector<PathStep> steps;
};

// Syntax only; false with `error` set.
bool parsePath(std::string_view text, ParsedPath& out, std::string& error);

struct Place {
    enum class At { Object, Component, Value };
    At at = At::Value;
    GameObject* object = nullptr;    // Object; the owner for Component
    Component* component = nullptr;  // Component
    Value value;                     // Value
    const TypeDesc* type = nullptr;  // the declared type of a written Value (null: see `simple`)
    Kind simple = Kind::None;        // the type of an object property (Bool, Int, String, Vec3)
    bool angles = false;             // Euler degrees: compared around the circle
    std::function<bool(const Value&)> write;  // empty: read-only
    std::string readOnlyWhy;

    Value read() const;
};

// Resolves a parsed path against the running scene and the registry; false with `error` set.
bool resolvePath(const ParsedPath& path, Place& out, std::string& error);
bool resolvePath(std::string_view text, Place& out, std::string& error);

// The object a place stands at, and its component when it stands at one (a reference is followed);
// false with `error` set when the place is not an object, a component or a live reference.
bool targetOf(const Place& p, GameObject*& object, Component*& component, std::string& error);

// A scene object by name or "Parent/Child" path, active or not, first in scene order.
GameObject* findObjectByPath(std::string_view path);
// The first component of `go` that is a `cls` (its class or a subclass).
Component* componentOfClass(const GameObject* go, const ClassInfo* cls);

}  // namespace kb::harness
