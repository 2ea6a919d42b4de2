/*
 * Gives harness scripts something to read, call and count: a probe component whose callbacks raise
 * counters, a button that holds bindings, and a class of static functions that read the player's
 * input. The reflect functions tie string names to members, and the macros at the end register the
 * classes. State belongs to the single probe, except Obj and Total, which are static and shared
 * between probes.
 */
#include "app/harness/testing/HarnessProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace kb::harness::testing {

void HarnessProbeBase::reflect(ClassBuilder<HarnessProbeBase>& c) { c.field("baseValue", &HarnessProbeBase::baseValue); }

void HarnessProbe::Bump() {
    ++count;
    ++Total;
}
// Changes count alone, where Bump raises Total as well: from zero, Bump and then Add(4) leave
// count at 5 and Total at 1.
void HarnessProbe::Add(int n) { count += n; }
void HarnessProbe::Rename(std::string name) {
    gameObject()->name = name;
    log::info("HarnessProbe renamed to {}", name);
}
void HarnessProbe::Settimescale(float s) { Time::setTimeScale(s); }
void HarnessProbe::Scale(float factor) { speed *= factor; }
void HarnessProbe::Toggle(bool on) { flag = on; }

void HarnessProbe::Awake() {
    ++awakes;
    // Each waking probe takes over the static, so with several of them Obj names the one that woke
    // last.
    Obj = this;
}
void HarnessProbe::OnEnable() { ++enables; }
void HarnessProbe::OnDisable() { ++disables; }
void HarnessProbe::Start() {
    ++starts;
    log::info("HarnessProbe {} started", gameObject()->name);
}
void HarnessProbe::Update() {
    ++updates;
    gameSeconds += Time::deltaTime();
    unscaledSeconds += Time::unscaledDeltaTime();
}

// A member missing from this list cannot be reached by its name. baseValue is not repeated here
// because it comes in through the base class.
void HarnessProbe::reflect(ClassBuilder<HarnessProbe>& c) {
    c.base<HarnessProbeBase>()
        .field("count", &HarnessProbe::count)
        .field("speed", &HarnessProbe::speed)
        .field("flag", &HarnessProbe::flag)
        .field("label", &HarnessProbe::label)
        .field("offset", &HarnessProbe::offset)
        .field("tint", &HarnessProbe::tint)
        .field("mode", &HarnessProbe::mode)
        .field("target", &HarnessProbe::target)
        .field("peer", &HarnessProbe::peer)
        .field("numbers", &HarnessProbe::numbers)
        .field("items", &HarnessProbe::items)
        .field("icon", &HarnessProbe::icon)
        .field("awakes", &HarnessProbe::awakes)
        .field("enables", &HarnessProbe::enables)
        .field("disables", &HarnessProbe::disables)
        .field("starts", &HarnessProbe::starts)
        .field("updates", &HarnessProbe::updates)
        .field("gameSeconds", &HarnessProbe::gameSeconds)
        .field("unscaledSeconds", &HarnessProbe::unscaledSeconds)
        .staticField("Obj", &HarnessProbe::Obj)
        .staticField("Total", &HarnessProbe::Total)
        .op("Bump", &HarnessProbe::Bump)
        .op("Add", &HarnessProbe::Add)
        .op("Rename", &HarnessProbe::Rename)
        .op("Scale", &HarnessProbe::Scale)
        .op("Toggle", &HarnessProbe::Toggle)
        .op("Getcount", &HarnessProbe::Getcount)
        .staticOp("Gettotal", &HarnessProbe::Gettotal)
        .staticOp("Resettotal", &HarnessProbe::Resettotal)
        .staticOp("Addtotal", &HarnessProbe::Addtotal)
        .staticOp("Settimescale", &HarnessProbe::Settimescale);
}

void HarnessButton::reflect(ClassBuilder<HarnessButton>& c) { c.field("onClick", &HarnessButton::onClick); }

float HarnessInput::Throttle() { return Input::drive().throttle; }
float HarnessInput::Brake() { return Input::drive().brake; }
float HarnessInput::Steer() { return Input::drive().steer; }
bool HarnessInput::Handbrake() { return Input::drive().handbrake; }
bool HarnessInput::Takecameraswitch() { return Input::takeCameraSwitch(); }

void HarnessInput::reflect(ClassBuilder<HarnessInput>& c) {
    // The getters leave the input as it is. Takecameraswitch uses up a press, so it is registered
    // as an operation.
    c.staticGetter("Throttle", &HarnessInput::Throttle)
        .staticGetter("Brake", &HarnessInput::Brake)
        .staticGetter("Steer", &HarnessInput::Steer)
        .staticGetter("Handbrake", &HarnessInput::Handbrake)
        .staticOp("Takecameraswitch", &HarnessInput::Takecameraswitch);
}

}  // namespace kb::harness::testing

// These lines stand outside the namespace, hence the full names. HarnessInput is not a Component,
// so it takes the plain class macro.
KB_COMPONENT_NAMED(kb::harness::testing::HarnessProbeBase, HarnessProbeBase);
KB_COMPONENT_NAMED(kb::harness::testing::HarnessProbe, HarnessProbe);
KB_COMPONENT_NAMED(kb::harness::testing::HarnessButton, HarnessButton);
KB_CLASS_NAMED(kb::harness::testing::HarnessInput, HarnessInput);
