/*
 * Turns a path such as #Bus.position into a Place: what the path names, with a write function
 * where it can be changed. parsePath checks only the syntax; resolvePath finds the root in the
 * running scene or the type registry and applies the steps from left to right, each replacing the
 * Place the last one left. A step that needs an object first follows a reference value to it.
 * Values are read while resolving, so a path has to be resolved again to see a later change.
 * Failures return false with the reason in error.
 */
#include "app/harness/PathResolver.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb::harness {

namespace {

// isalnum is undefined for negative values, which a char from UTF-8 text can have, hence the cast.
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Moves k past the identifier; false, with k unmoved, when there is none. A leading digit passes
// here, and parsePath refuses it for class names.
bool readIdent(std::string_view text, size_t& k, std::string& out) {
    size_t start = k;
    while (k < text.size() && isIdentChar(text[k])) ++k;
    out = std::string(text.substr(start, k - start));
    return !out.empty();
}

bool readIndex(std::string_view text, size_t& k, int& out, std::string& error) {
    // text[k] is '['
    size_t close = text.find(']', k);
    if (close == std::string_view::npos) {
        error = "unclosed '['";
        return false;
    }
    std::string_view digits = text.substr(k + 1, close - k - 1);
    // Nine digits at most keep v within a 32-bit int: the largest is 999999999. A minus sign fails
    // the digit test, so an index is never negative.
    if (digits.empty() || digits.size() > 9) {
        error = "bad index [" + std::string(digits) + "]";
        return false;
    }
    int v = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            error = "bad index [" + std::string(digits) + "]";
            return false;
        }
        v = v * 10 + (c - '0');
    }
    // out and k change only on success; k then stands just after the ']'.
    out = v;
    k = close + 1;
    return true;
}

// An object name or tag: up to the next '.', ':' or '['; or "quoted" (with \" escapes) when it holds
// blanks or those characters: #"Main Camera".active.
std::string readName(std::string_view text, size_t& k) {
    if (k < text.size() && text[k] == '"') {
        std::string out;
        for (++k; k < text.size(); ++k) {
            if (text[k] == '\\' && k + 1 < text.size()) out += text[++k];
            else if (text[k] == '"') {
                ++k;
                return out;
            } else out += text[k];
        }
        // parsePath reports the empty result just as it reports a missing name.
        return {};  // unclosed: no name
    }
    // A '/' does not end the name: #Road/Lamp.active gives the name Road/Lamp.
    size_t start = k;
    while (k < text.size() && text[k] != '.' && text[k] != ':' && text[k] != '[') ++k;
    return std::string(text.substr(start, k - start));
}

// An object waiting to be destroyed already counts as gone, so no path leads to it.
bool liveObject(const GameObject* g) { return g && g->isAlive() && !g->pendingDestroy(); }

// write stays empty here; callers add one where the value can be changed.
Place valuePlace(Value v, const TypeDesc* type) {
    Place p;
    p.at = Place::At::Value;
    p.value = std::move(v);
    p.type = type;
    return p;
}

// An object property as a place; false when `prop` is not one.
bool objectProperty(GameObject* go, const std::string& prop, Place& out) {
    // The write functions hold this Ref, not the raw pointer, and ask it again on each call. Once
    // it yields null they return false.
    Ref<GameObject> ref(go);
    Transform& t = go->transform();
    Place p;
    p.at = Place::At::Value;
    auto vecWrite = [ref](void (*apply)(Transform&, const Vec3&)) {
        return [ref, apply](const Value& v) {
            GameObject* g = ref.get();
            if (!g || v.kind != Kind::Vec3) return false;
            apply(g->transform(), v.v);
            return true;
        };
    };
    if (prop == "active" || prop == "activeSelf") {
        // active reads the state in the hierarchy, but writing either name sets the object's own
        // switch. After writing true, active can still read false under an inactive parent.
        p.value = Value::ofBool(prop == "active" ? go->activeInHierarchy() : go->activeSelf());
        p.simple = Kind::Bool;
        p.write = [ref](const Value& v) {
            GameObject* g = ref.get();
            if (!g || v.kind != Kind::Bool) return false;
            g->setActive(v.i != 0);
            return true;
        };
    } else if (prop == "name" || prop == "tag") {
        bool isName = prop == "name";
        p.value = Value::ofString(isName ? go->name : go->tag);
        p.simple = Kind::String;
        p.write = [ref, isName](const Value& v) {
            GameObject* g = ref.get();
            if (!g || v.kind != Kind::String) return false;
            (isName ? g->name : g->tag) = v.s;
            return true;
        };
    } else if (prop == "layer") {
        p.value = Value::ofInt(go->layer);
        p.simple = Kind::Int;
        p.write = [ref](const Value& v) {
            GameObject* g = ref.get();
            // A layer outside 0 to 31 is refused, not clamped.
            if (!g || v.kind != Kind::Int || v.i < 0 || v.i > 31) return false;
            g->layer = static_cast<int>(v.i);
            return true;
        };
    } else if (prop == "position") {
        p.value = Value::ofVec3(t.position());
        p.simple = Kind::Vec3;
        p.write = vecWrite([](Transform& tr, const Vec3& v) { tr.setPosition(v); });
    } else if (prop == "localPosition") {
        p.value = Value::ofVec3(t.localPosition());
        p.simple = Kind::Vec3;
        p.write = vecWrite([](Transform& tr, const Vec3& v) { tr.setLocalPosition(v); });
    } else if (prop == "rotation") {
        p.value = Value::ofVec3(t.eulerAngles());
        p.simple = Kind::Vec3;
        // Marks the vector as Euler angles, which its kind alone would not tell apart from a
        // position.
        p.angles = true;
        p.write = vecWrite([](Transform& tr, const Vec3& v) { tr.setEulerAngles(v); });
    } else if (prop == "localRotation") {
        p.value = Value::ofVec3(t.localEulerAngles());
        p.simple = Kind::Vec3;
        p.angles = true;
        p.write = vecWrite([](Transform& tr, const Vec3& v) { tr.setLocalEulerAngles(v); });
    } else if (prop == "scale") {
        p.value = Value::ofVec3(t.localScale());
        p.simple = Kind::Vec3;
        p.write = vecWrite([](Transform& tr, const Vec3& v) { tr.setLocalScale(v); });
    } else {
        return false;
    }
    // out is touched only when a property matched. applyDot relies on this: it passes its current
    // place as out and still needs it for the error message.
    out = std::move(p);
    return true;
}

// The write function keeps the address of f, so the field's description must outlive the place.
// The setter's answer is passed on, so a value it refuses makes the write return false.
Place fieldPlace(Component* c, const FieldInfo& f) {
    Place p = valuePlace(f.get(c), f.type);
    Ref<Component> ref(c);
    const FieldInfo* fp = &f;
    p.write = [ref, fp](const Value& v) {
        Component* comp = ref.get();
        return comp && fp->set(comp, v);
    };
    return p;
}

const FieldInfo* findFieldOn(const Component* c, const std::string& name) {
    return c && c->classInfo() ? c->classInfo()->findField(name) : nullptr;
}

// The object a place stands at (for :Type and object steps); null with `error` set.
GameObject* objectOf(const Place& p, std::string& error) {
    switch (p.at) {
        case Place::At::Object: return p.object;
        case Place::At::Component: return p.object;
        case Place::At::Value:
            if (p.value.kind == Kind::Object || p.value.kind == Kind::Component) {
                // A component is asked for its object only after it proves alive; a dead one is
                // reported as a reference to none.
                GameObject* g = p.value.kind == Kind::Component
                                    ? (p.value.component && p.value.component->isAlive() ? p.value.component->gameObject()
                                                                                        : nullptr)
                                    : p.value.object;
                if (!liveObject(g)) {
                    error = "the reference is none";
                    return nullptr;
                }
                return g;
            }
            // A value without a declared type is described by its kind instead.
            error = "not an object or component but " +
                    (p.type ? p.type->describe() : TypeDesc{p.value.kind}.describe()) + " " + formatValue(p.value);
            return nullptr;
    }
    return nullptr;
}

// Turns a reference value into the object or component it names.
bool follow(Place& p, std::string& error) {
    // Object and component places are already what the next step needs, so they pass through
    // unchanged.
    if (p.at != Place::At::Value) return true;
    GameObject* g = objectOf(p, error);
    if (!g) return false;
    if (p.value.kind == Kind::Component) {
        // Taken out before p is reset, because the reset discards p.value.
        Component* c = p.value.component;
        p = Place{};
        p.at = Place::At::Component;
        p.component = c;
        p.object = g;
    } else {
        p = Place{};
        p.at = Place::At::Object;
        p.object = g;
    }
    return true;
}

// The order of lookups decides which name wins. On a component its fields come first, then
// enabled, then its object's properties. On an object the properties come first, then the
// components' fields, so #Bus.name is the object's name even when a component has a field called
// name.
bool applyDot(Place& p, const std::string& name, std::string& error) {
    if (!follow(p, error)) return false;
    if (p.at == Place::At::Component) {
        if (const FieldInfo* f = findFieldOn(p.component, name)) {
            p = fieldPlace(p.component, *f);
            return true;
        }
        if (name == "enabled") {
            // A component's own switch, for classes that do not list it as a field.
            Ref<Component> ref(p.component);
            Place e = valuePlace(Value::ofBool(p.component->enabled()), nullptr);
            e.simple = Kind::Bool;
            e.write = [ref](const Value& v) {
                Component* comp = ref.get();
                if (!comp || v.kind != Kind::Bool) return false;
                comp->setEnabled(v.i != 0);
                return true;
            };
            p = std::move(e);
            return true;
        }
        if (objectProperty(p.object, name, p)) return true;
        error = (p.component->classInfo() ? p.component->classInfo()->name : std::string("component")) +
                " has no field or property \"" + name + "\"";
        return false;
    }
    GameObject* g = p.object;
    if (objectProperty(g, name, p)) return true;
    // When several components have the field, the first in the object's order is taken; a :Type
    // step before the dot picks a particular one.
    for (const auto& c : g->components())
        if (const FieldInfo* f = findFieldOn(c.get(), name)) {
            p = fieldPlace(c.get(), *f);
            return true;
        }
    error = "object \"" + g->name + "\" has no property or component field \"" + name + "\"";
    return false;
}

bool applyIndex(Place& p, int index, std::string& error) {
    if (p.at != Place::At::Value || p.value.kind != Kind::List) {
        error = "[" + std::to_string(index) + "] needs a list";
        return false;
    }
    if (index < 0 || static_cast<size_t>(index) >= p.value.list.size()) {
        error = "index " + std::to_string(index) + " is out of range (the list has " +
                std::to_string(p.value.list.size()) + ")";
        return false;
    }
    // An element is written by putting the whole list back: writing 9 to index 1 of [4, 5, 6]
    // hands [4, 9, 6] to the list's own write. The other elements go back as they were when the
    // path was resolved. For nested lists the writes chain outwards in the same way.
    Value whole = p.value;
    auto parentWrite = p.write;
    Place e = valuePlace(whole.list[static_cast<size_t>(index)], p.type ? p.type->elem : nullptr);
    // An element of a list that cannot be written gets no write function either.
    if (parentWrite) {
        e.write = [whole, parentWrite, index](const Value& v) {
            Value copy = whole;
            copy.list[static_cast<size_t>(index)] = v;
            return parentWrite(copy);
        };
    }
    p = std::move(e);
    return true;
}

bool applyType(Place& p, const std::string& type, std::string& error) {
    // objectOf also accepts a component place, so :Type can step from one component to another on
    // the same object.
    GameObject* g = objectOf(p, error);
    if (!g) return false;
    const ClassInfo* cls = TypeRegistry::get().find(type);
    if (!cls || !cls->isComponent()) {
        error = "no component class \"" + type + "\"";
        return false;
    }
    Component* c = componentOfClass(g, cls);
    if (!c) {
        error = "object \"" + g->name + "\" has no " + type;
        return false;
    }
    p = Place{};
    p.at = Place::At::Component;
    p.component = c;
    p.object = g;
    return true;
}

bool resolveClassRoot(const ParsedPath& path, Place& out, std::string& error) {
    const ClassInfo* cls = TypeRegistry::get().find(path.name);
    if (!cls) {
        error = "no class \"" + path.name + "\"";
        return false;
    }
    if (path.steps.empty() || path.steps.front().kind != PathStep::Kind::Dot) {
        error = "a class name goes on with .Static";
        return false;
    }
    const std::string& n = path.steps.front().name;
    // A static is looked up before an operation, so it wins when both have the same name.
    if (const StaticInfo* s = cls->findStatic(n)) {
        out = valuePlace(s->get(), s->type);
        out.write = s->set;
        out.readOnlyWhy = path.name + "." + n + " cannot be written";
        return true;
    }
    // Only a static operation that takes no argument and gives a result can stand as a value. It
    // is called right here, so resolving the path runs it.
    if (const OpInfo* op = cls->findOp(n); op && op->isStatic && op->arg == Kind::None && op->result != Kind::None) {
        out = valuePlace(op->call(nullptr, Value::none()), nullptr);
        out.readOnlyWhy = path.name + "." + n + " is an operation";
        return true;
    }
    error = path.name + " has no static \"" + n + "\"";
    return false;
}

}  // namespace

// Object and component places become reference values; a value place returns what was read while
// resolving.
Value Place::read() const {
    switch (at) {
        case At::Object: return Value::ofObject(object);
        case At::Component: return Value::ofComponent(component);
        case At::Value: return value;
    }
    return value;
}

// Looks nothing up, so a path can be parsed before its object exists. @Seat[2].position becomes a
// Tag root named Seat with tagIndex 2 and one Dot step.
bool parsePath(std::string_view text, ParsedPath& out, std::string& error) {
    out = ParsedPath{};
    if (text.empty()) {
        error = "empty path";
        return false;
    }
    size_t k = 0;
    // Only the whole text counts as the scene root; scene.x is read as a class named scene.
    if (text == "scene") {
        out.root = ParsedPath::Root::Scene;
        return true;
    }
    if (text[0] == '#' || text[0] == '@') {
        bool tag = text[0] == '@';
        ++k;
        out.root = tag ? ParsedPath::Root::Tag : ParsedPath::Root::Object;
        out.name = readName(text, k);
        if (out.name.empty()) {
            error = std::string(tag ? "a tag" : "an object name") + " must follow '" + text[0] + "'";
            return false;
        }
        // findObjectByPath splits at '/', so empty parts are refused here, quoted or not.
        // Otherwise "Road/" would find Road itself.
        if (!tag && (out.name.front() == '/' || out.name.back() == '/' || out.name.find("//") != std::string::npos)) {
            error = "bad object path \"" + out.name + "\"";
            return false;
        }
        // Only the first index after a tag picks among the tagged objects; a second one becomes an
        // ordinary list step. After an object name every index is a list step.
        if (tag && k < text.size() && text[k] == '[' && !readIndex(text, k, out.tagIndex, error)) return false;
    } else {
        out.root = ParsedPath::Root::Class;
        if (!readIdent(text, k, out.name) || std::isdigit(static_cast<unsigned char>(out.name[0]))) {
            error = "a path starts with Class.Static, #Name, @Tag or scene";
            return false;
        }
        // k stays on the dot, so the loop below reads .Static as the first step, where
        // resolveClassRoot expects it.
        if (k >= text.size() || text[k] != '.') {
            error = "a class name goes on with .Static";
            return false;
        }
    }
    while (k < text.size()) {
        char c = text[k];
        PathStep step{};
        if (c == '.' || c == ':') {
            ++k;
            step.kind = c == '.' ? PathStep::Kind::Dot : PathStep::Kind::Type;
            if (!readIdent(text, k, step.name)) {
                error = std::string("a name must follow '") + c + "'";
                return false;
            }
        } else if (c == '[') {
            step.kind = PathStep::Kind::Index;
            if (!readIndex(text, k, step.index, error)) return false;
        } else {
            error = std::string("unexpected '") + c + "'";
            return false;
        }
        out.steps.push_back(std::move(step));
    }
    return true;
}

// Works on a copy, so p keeps its reference value. component is null when the place leads to an
// object and not to one of its components.
bool targetOf(const Place& p, GameObject*& object, Component*& component, std::string& error) {
    Place copy = p;
    if (!follow(copy, error)) return false;
    object = copy.object;
    component = copy.at == Place::At::Component ? copy.component : nullptr;
    return true;
}

// The first part may name any live object, not just a root, and inactive ones count too. If the
// rest is not found below one match, the search goes on with the next object of that name.
GameObject* findObjectByPath(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* g : Engine::get().objects()) {
        if (!liveObject(g) || g->name != first) continue;
        if (rest.empty()) return g;
        if (Transform* t = g->transform().find(rest)) {
            if (liveObject(t->gameObject())) return t->gameObject();
        }
    }
    return nullptr;
}

// Classes derived from cls match too, so a base class name finds the first live component of its
// family.
Component* componentOfClass(const GameObject* go, const ClassInfo* cls) {
    for (const auto& c : go->components())
        if (c && c->isAlive() && c->classInfo() && c->classInfo()->isA(cls)) return c.get();
    return nullptr;
}

bool resolvePath(const ParsedPath& path, Place& out, std::string& error) {
    size_t first = 0;
    switch (path.root) {
        case ParsedPath::Root::Scene:
            out = valuePlace(Value::ofString(Engine::get().sceneName()), nullptr);
            out.readOnlyWhy = "scene cannot be written: use load";
            return true;
        case ParsedPath::Root::Class:
            if (!resolveClassRoot(path, out, error)) return false;
            // resolveClassRoot has used up the first step, so the loop below starts at the second.
            first = 1;
            break;
        case ParsedPath::Root::Object: {
            GameObject* g = findObjectByPath(path.name);
            if (!g) {
                error = "no object \"" + path.name + "\" in the scene";
                return false;
            }
            out = Place{};
            out.at = Place::At::Object;
            out.object = g;
            break;
        }
        case ParsedPath::Root::Tag: {
            GameObject* found = nullptr;
            int seen = 0;
            for (GameObject* g : Engine::get().objects()) {
                // Inactive objects are not counted, so switching one off moves the indexes of
                // those after it.
                if (!liveObject(g) || !g->activeInHierarchy() || g->tag != path.name) continue;
                // seen is compared before it grows: with tagIndex 1 the first match compares 0 and
                // the second compares 1 and is taken. If none fits, seen holds the number of
                // matches for the message.
                if (seen++ == path.tagIndex) {
                    found = g;
                    break;
                }
            }
            if (!found) {
                error = "no active object tagged \"" + path.name + "\"" +
                        (path.tagIndex ? " at index " + std::to_string(path.tagIndex) +
                                             " (there are " + std::to_string(seen) + ")"
                                       : std::string());
                return false;
            }
            out = Place{};
            out.at = Place::At::Object;
            out.object = found;
            break;
        }
    }
    for (size_t k = first; k < path.steps.size(); ++k) {
        const PathStep& s = path.steps[k];
        bool ok = s.kind == PathStep::Kind::Dot     ? applyDot(out, s.name, error)
                  : s.kind == PathStep::Kind::Index ? applyIndex(out, s.index, error)
                                                    : applyType(out, s.name, error);
        // out then holds the place reached so far, so callers must go by the result and not by
        // out.
        if (!ok) return false;
    }
    return true;
}

bool resolvePath(std::string_view text, Place& out, std::string& error) {
    ParsedPath p;
    return parsePath(text, p, error) && resolvePath(p, out, error);
}

}  // namespace kb::harness
