// The harness commands that act on the scene as a player or a bound button would:
// call, click, input, key, teleport.
#include <cmath>

#include "app/harness/PathResolver.h"
#include "app/harness/ScriptRunner.h"
#include "app/harness/ScriptSyntax.h"
#include "app/harness/ScriptValues.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyPress.h"
#include "engine/ui/UiLayout.h"
#include "engine/view/Screen.h"

namespace kb::harness {

namespace {

// The object a PATH ends at (a component stands for its object).
bool targetObject(const std::string& text, GameObject*& go, std::string& error) {
    // Both stages write to the same error string, and && stops at the first that fails, so the
    // message belongs to that stage. The component is dropped: callers here work on the object.
    Place p;
    Component* c = nullptr;
    return resolvePath(text, p, error) && targetOf(p, go, c, error);
}

// Answers null for a missing or dead component and for one without class info, so cmdCall can
// probe a whole component list without checking each entry first.
const OpInfo* findOpOn(const Component* c, const std::string& name) {
    return c && c->isAlive() && c->classInfo() ? c->classInfo()->findOp(name) : nullptr;
}

// A button that a player can see: active, enabled and not scaled away.
bool pressable(const GameObject* go, const Component* button) {
    // A null button skips the enabled test. The scale is the world one, so a parent scaled to zero
    // hides the button too. Only x and y count, as a flat control may have any depth.
    if (!go->activeInHierarchy() || (button && !button->enabled())) return false;
    Vec3 s = go->transform().lossyScale();
    return std::fabs(s.x) > 1e-6f && std::fabs(s.y) > 1e-6f;
}

// Runs the bindings of a component's `onClick` list; false when it has none.
bool runOnClickField(Component* c) {
    // The field must be a list whose elements are calls. A field that is merely named onClick,
    // with another type, gives false, and the caller goes on looking.
    const FieldInfo* f = c && c->classInfo() ? c->classInfo()->findField("onClick") : nullptr;
    if (!f || f->type->kind != Kind::List || !f->type->elem || f->type->elem->kind != Kind::Call) return false;
    // The list is read into a local before the first call, and c is not used again after that,
    // because a binding may change or destroy the component.
    Value bindings = f->get(c);
    for (const Value& v : bindings.list) {
        CallBinding b;
        // An entry that does not convert to a binding is skipped. The result is still true, as it
        // is for an empty list: the component has a list, so the click counts as handled.
        if (Reflected<CallBinding>::set(b, v)) b.call();
    }
    return true;
}

}  // namespace

// The last .Name of the path is the operation and all before it says what to call it on. With
// #Car:Motor.Stop, Stop is taken off and #Car:Motor is resolved to a component. Nothing is called
// until the operation, its target and its argument have all been checked.
int ScriptRunner::cmdCall(const Words& w) {
    if (w.size() != 2 && w.size() != 3) return bad("call takes PATH.Operation [ARG]");
    ParsedPath path;
    std::string error;
    if (!parsePath(w[1], path, error)) return bad("bad path " + w[1] + ": " + error);
    if (path.steps.empty() || path.steps.back().kind != PathStep::Kind::Dot)
        return bad("call takes PATH.Operation: " + w[1] + " names no operation");
    // Copied out first, since pop_back destroys the step that holds the name.
    std::string opName = path.steps.back().name;
    path.steps.pop_back();

    const OpInfo* op = nullptr;
    Component* target = nullptr;
    // Nothing is left after a bare class name, as in Game.Reset, so the class itself is asked for
    // a static operation. Game.current.Reset still has the step "current" and takes the other
    // branch, where the value is read and its reference followed.
    if (path.root == ParsedPath::Root::Class && path.steps.empty()) {
        const ClassInfo* cls = TypeRegistry::get().find(path.name);
        if (!cls) return bad("bad path " + w[1] + ": no class \"" + path.name + "\"");
        op = cls->findOp(opName);
        if (!op) return bad("bad path " + w[1] + ": " + path.name + " has no operation \"" + opName + "\"");
        if (!op->isStatic) return bad(w[1] + " is not static: call it on a component (#Name:" + path.name + "." + opName + ")");
    } else {
        Place p;
        GameObject* go = nullptr;
        if (!resolvePath(path, p, error) || !targetOf(p, go, target, error)) return bad("bad path " + w[1] + ": " + error);
        if (target) {
            op = findOpOn(target, opName);
        } else {
            // The path ended at an object, so its components are tried in order and the first with
            // such an operation wins. A script that means a later one has to name it with :Type.
            for (const auto& c : go->components())
                if ((op = findOpOn(c.get(), opName))) {
                    target = c.get();
                    break;
                }
        }
        if (!op) return bad("bad path " + w[1] + ": no operation \"" + opName + "\" on object \"" + go->name + "\"");
    }

    Value arg;
    // The number of words can only be checked now, because the operation found decides whether an
    // argument is due.
    if (op->arg == Kind::None) {
        if (w.size() == 3) return bad(opName + " takes no argument");
    } else {
        if (w.size() != 3) return bad(opName + " takes an argument (" + TypeDesc{op->arg}.describe() + ")");
        Literal lit;
        if (!parseLiteral(w[2], lit, error)) return bad("bad value: " + error);
        if (!literalToValue(lit, op->arg, arg, error)) return bad("bad argument for " + opName + ": " + error);
    }
    // A static operation may also be reached through a component; it gets null all the same. A
    // result is printed under the path as the script wrote it.
    Value result = op->call(op->isStatic ? nullptr : target, arg);
    if (op->result != Kind::None) out_ << w[1] << " = " << formatValue(result) << "\n";
    return kOk;
}

// A hidden or disabled button only draws a warning and the script goes on, as a player's click
// there would do nothing. An object with nothing to press at all is a bad line and ends the
// script.
int ScriptRunner::cmdClick(const Words& w) {
    if (w.size() != 2) return bad("click takes TARGET");
    GameObject* go = nullptr;
    std::string error;
    if (!targetObject(w[1], go, error)) return bad("bad path " + w[1] + ": " + error);
    if (auto* button = go->getComponent<kb::Button>()) {
        if (!button->press())
            err_ << label_ << ":" << line_ << ": click " << w[1] << ": the button is hidden or disabled: nothing happens\n";
        return kOk;
    }
    // Any other component with `onClick` bindings (a custom control) is pressed the same way.
    for (const auto& c : go->components()) {
        const FieldInfo* f = c && c->classInfo() ? c->classInfo()->findField("onClick") : nullptr;
        if (!f) continue;
        // Checked before the bindings are looked at, so a component that has an onClick field but
        // cannot be pressed ends the search here.
        if (!pressable(go, c.get())) {
            err_ << label_ << ":" << line_ << ": click " << w[1] << ": the button is hidden or disabled: nothing happens\n";
            return kOk;
        }
        // Leaves the loop as soon as bindings have run, since they may have changed the component
        // list being walked. A false result means the field was no call list, and the next
        // component is tried.
        if (runOnClickField(c.get())) return kOk;
    }
    return bad("click: object \"" + go->name + "\" has no button");
}

int ScriptRunner::cmdInput(const Words& w) {
    if (w.size() != 3) return bad("input takes AXIS VALUE (throttle, brake, steer, handbrake, camera, dragx, dragy, zoom)");
    const std::string& axis = w[1];
    Literal lit;
    std::string error;
    if (!parseLiteral(w[2], lit, error)) return bad("bad value: " + error);
    DriveInput& d = Input::drive();
    if (axis == "throttle" || axis == "brake" || axis == "steer") {
        const bool signedAxis = axis != "brake";  // a negative throttle backs up
        double lo = signedAxis ? -1.0 : 0.0;
        // With lo at 0 for the brake, -0.5 is refused there but accepted for throttle and steer.
        if (!lit.isNumber() || lit.f < lo || lit.f > 1.0)
            return bad("bad value: " + axis + " takes a number in " + (signedAxis ? "-1..1" : "0..1"));
        float v = static_cast<float>(lit.f);
        (axis == "throttle" ? d.throttle : axis == "brake" ? d.brake : d.steer) = v;
        return kOk;
    }
    if (axis == "handbrake") {
        if (lit.kind == Literal::Kind::Bool) d.handbrake = lit.b;
        else if (lit.kind == Literal::Kind::Int && (lit.i == 0 || lit.i == 1)) d.handbrake = lit.i == 1;
        else return bad("bad value: handbrake takes 1/0 or true/false");
        return kOk;
    }
    if (axis == "camera") {
        // The cap keeps a mistyped number from running a long loop; 0 is accepted and presses
        // nothing.
        if (lit.kind != Literal::Kind::Int || lit.i < 0 || lit.i > 100)
            return bad("bad value: camera takes the number of presses (1 switches the view once)");
        for (int64_t k = 0; k < lit.i; ++k) Input::pressCameraSwitch();
        return kOk;
    }
    if (axis == "dragx" || axis == "dragy" || axis == "zoom") {
        // Orbit input for the next frame, as a drag on the scene (pixels) or zoom steps would give.
        if (!lit.isNumber() || std::fabs(lit.f) > 1e6)
            return bad("bad value: " + axis + " takes a number (" + (axis == "zoom" ? "steps" : "pixels") + ")");
        // The 1e6 limit above also turns away infinities, so this cast stays in range. A drag
        // moves one axis per command: dragx 40 adds (40, 0).
        const float v = static_cast<float>(lit.f);
        if (axis == "zoom") Input::addZoom(v);
        else Input::addOrbitDrag(axis == "dragx" ? v : 0, axis == "dragy" ? v : 0);
        return kOk;
    }
    return bad("unknown input axis " + axis + " (throttle, brake, steer, handbrake, camera, dragx, dragy, zoom)");
}

// The window lays the UI out every frame; headless it is laid out here, at the screen size, so
// the key meets the same buttons a player would see.
int ScriptRunner::cmdKey(const Words& w) {
    if (w.size() != 2) return bad("key takes one key NAME (P, Escape, C, Start, ...)");
    // Built afresh for this one key from the current scene and dropped afterwards. The outcome of
    // the key press is not looked at, so the line succeeds whether or not a button answered.
    UiLayout layout;
    layout.build(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    pressKey(layout, w[1]);
    return kOk;
}

// The word count picks the form: 3 words copy another object's place, 5 give X Y Z and 6 add a
// yaw; 4 fit neither. All words are checked before anything moves, so a bad line leaves the object
// where it was.
int ScriptRunner::cmdTeleport(const Words& w) {
    if (w.size() != 3 && w.size() != 5 && w.size() != 6) return bad("teleport takes TARGET X Y Z [YAW] or TARGET TARGET2");
    GameObject* go = nullptr;
    std::string error;
    if (!targetObject(w[1], go, error)) return bad("bad path " + w[1] + ": " + error);
    Transform& t = go->transform();
    Vec3 pos;
    // The start value matters for the X Y Z form without a yaw, which keeps the present rotation.
    Quat rot = t.rotation();
    if (w.size() == 3) {
        GameObject* to = nullptr;
        if (!targetObject(w[2], to, error)) return bad("bad path " + w[2] + ": " + error);
        pos = to->transform().position();
        // Only the yaw is taken over. Pitch and roll become 0, so a target standing on a slope
        // does not tilt what lands there.
        rot = fromEuler(Vec3{0, to->transform().eulerAngles().y, 0});
    } else {
        double xyz[4] = {0, 0, 0, 0};
        // Word k fills slot k - 2, so words 2 to 4 are the position and word 5, if given, the yaw.
        // The range is tested before the casts below, as converting a double beyond the float
        // range is undefined.
        for (size_t k = 2; k < w.size(); ++k)
            if (!parseNumber(w[k], xyz[k - 2]) || !fitsFloat(xyz[k - 2]))
                return bad("bad value: " + w[k] + " is not a number in the float range");
        pos = Vec3{static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])};
        if (w.size() == 6) rot = fromEuler(Vec3{0, static_cast<float>(xyz[3]), 0});
    }
    t.setPositionAndRotation(pos, rot);
    // The body too: on its own it would keep the speed it had.
    if (auto* rb = go->getComponent<kb::Rigidbody>()) rb->teleport(pos, rot);
    return kOk;
}

}  // namespace kb::harness
