/*
 * Runs tweens on game objects: moves, scales and numbers fed to a component's operation. The
 * Tweens functions record end points in one shared Pool, which hooks itself into the engine on the
 * first start and advances its entries at the end of a frame. An object has at most one live
 * tween, since starting another ends the one before. Entries are marked dead rather than erased
 * while the pool is being walked, because an operation called from a step may start, stop or clear
 * tweens; the sweep at the end of advance() removes them.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace kb {

namespace {

enum class TweenKind { MoveFrom, ScaleFrom, ScaleTo, Value };

// One running tween. Target and receiver are Refs whose get() is tested before use, so either
// object may go away while the tween is still listed.
struct Tween {
    Ref<GameObject> target;
    TweenKind kind = TweenKind::Value;
    TweenAxis axis = TweenAxis::x;
    bool local = false;
    float from[2]{};  // moves use [0]; scales x and y; values [0]
    float to[2]{};
    float time = 0;
    float delay = 0;
    double elapsed = 0;  // double: a long run of frame times adds up without drifting short
    EaseType ease = EaseType::linear;
    LoopType loop = LoopType::none;
    Ref<Component> receiver;
    const OpInfo* op = nullptr;
    // Frame in which it was started; advance() leaves it alone during that frame, so its first
    // step comes in a later one.
    uint64_t startFrame = 0;
    bool dead = false;
};

constexpr float kTimeSlack = 1e-5f;  // seconds

float& axisOf(Vec3& v, TweenAxis a) { return a == TweenAxis::x ? v.x : (a == TweenAxis::y ? v.y : v.z); }

// The end points are written exactly, so a finished tween leaves the value it names.
float mix(float a, float b, float e) {
    // a + (b - a) * e can miss b by a rounding error in floats, hence the exact cases. A curve
    // that ends at 0, such as punch, leaves exactly a.
    if (e == 0) return a;
    if (e == 1) return b;
    return a + (b - a) * e;
}

class Pool final : public FrameHook {
public:
    static Pool& get() {
        static Pool p;
        return p;
    }

    // Ends the object's live tween, whatever its kind, and appends a new one. The reference
    // returned is good only until the next start, which may move the vector, so callers fill it in
    // at once.
    Tween& start(GameObject& go, TweenKind kind) {
        hook();
        for (Tween& t : tweens_)
            if (!t.dead && t.target.get() == &go) t.dead = true;
        tweens_.emplace_back();
        Tween& t = tweens_.back();
        t.target = &go;
        t.kind = kind;
        t.startFrame = Time::frameCount();
        return t;
    }

    // Marks only; the entry goes at the next sweep. True if something was still running.
    bool stop(const GameObject& go) {
        bool found = false;
        for (Tween& t : tweens_)
            if (!t.dead && t.target.get() == &go) t.dead = found = true;
        return found;
    }

    bool has(const GameObject& go) const {
        for (const Tween& t : tweens_)
            if (!t.dead && t.target.get() == &go) return true;
        return false;
    }

    // Leaves out tweens whose target is gone but which advance() has not yet marked.
    size_t running() const {
        size_t n = 0;
        for (const Tween& t : tweens_)
            if (!t.dead && t.target.get()) ++n;
        return n;
    }

    void clear() {
        if (!advancing_) {
            tweens_.clear();
            return;
        }
        for (Tween& t : tweens_) t.dead = true;  // called back from a step: the loop still walks them
    }

    void frameEnd() override { advance(Time::deltaTime()); }

    void advance(float dt) {
        // An operation called from a step may get back here; a nested pass would step tweens twice
        // and erase entries under the outer loop.
        if (advancing_) return;
        advancing_ = true;
        uint64_t frame = Time::frameCount();
        // A callback may start tweens, which appends (and may move the vector): work by index,
        // and leave the new ones for the next frame.
        size_t n = tweens_.size();
        for (size_t k = 0; k < n; ++k) {
            if (tweens_[k].dead) continue;
            if (!tweens_[k].target.get()) { tweens_[k].dead = true; continue; }
            if (tweens_[k].startFrame == frame) continue;
            // A hidden object's tween holds where it is: whatever puts the object back at rest
            // when it is hidden is not undone behind its back.
            if (!tweens_[k].target.get()->activeInHierarchy()) continue;
            step(k, dt);
        }
        // Erased after the loop, as removing entries earlier would shift the indexes it walks by.
        std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
        advancing_ = false;
    }

    // Finds the first component, in the object's order, with a non-static operation of that name
    // taking a float or an int. If there is none the result is null, and the warning is logged
    // once per object name and operation, so a tween started over and over does not flood the log.
    const OpInfo* resolve(GameObject& receiver, std::string_view name, Ref<Component>& out) {
        for (auto& c : receiver.components()) {
            const ClassInfo* cls = c ? c->classInfo() : nullptr;
            if (!cls) continue;
            const OpInfo* op = cls->findOp(name);
            if (op && !op->isStatic && (op->arg == ::kb::Kind::Float || op->arg == ::kb::Kind::Int)) {
                out = c.get();
                return op;
            }
        }
        std::string key = receiver.name + "." + std::string(name);
        for (const std::string& r : reported_)
            if (r == key) return nullptr;
        reported_.push_back(key);
        log::warn("tween: object \"{}\" has no component with operation \"{}\" taking a number", receiver.name,
                  name);
        return nullptr;
    }

private:
    Pool() { tweens_.reserve(128); }

    // Registers with the engine on the first start rather than in the constructor, so asking
    // whether something is tweening does not need the hook.
    void hook() {
        if (hooked_) return;
        Engine::get().addFrameHook(this);
        hooked_ = true;
    }

    // Where the tween stands after `run` seconds past its delay: the eased share, and whether
    // it is over.
    static float progress(const Tween& t, float run, bool& done) {
        done = false;
        // Written as a negation so that zero, negative and NaN times all end here instead of
        // reaching the division.
        if (!(t.time > 0)) {  // no time: straight to the end, loops included
            done = true;
            return 1;
        }
        float legs = run / t.time;
        if (t.loop == LoopType::none) {
            // Frame times rarely add up to the tween time exactly; a hair short counts as there.
            if (run >= t.time - kTimeSlack) { done = true; return 1; }
            return legs;
        }
        // Looping tweens are not reported as done; they run until stopped, replaced or left
        // without a target. With a time of 2 and run at 2.5, legs is 1.25: loop gives 0.25, and
        // pingPong, on its odd leg, 0.75.
        float whole = std::floor(legs);
        float p = legs - whole;
        if (t.loop == LoopType::pingPong && static_cast<long long>(whole) % 2 == 1) p = 1 - p;
        return p;
    }

    // Advances one tween and applies its value. The caller has checked that the target exists and
    // is active.
    void step(size_t k, float dt) {
        Tween& t = tweens_[k];
        t.elapsed += dt;
        float run = static_cast<float>(t.elapsed - t.delay);
        // Still in the delay, so nothing is written. Elapsed time carries over: with a delay of
        // 0.5 and 0.52 elapsed the tween starts 0.02 s in.
        if (run < 0) return;
        bool done = false;
        float p = progress(t, run, done);
        float e = ease(t.ease, p);
        GameObject* go = t.target.get();
        Transform& tr = go->transform();
        switch (t.kind) {
            case TweenKind::MoveFrom: {
                // The position is read afresh at each step and one axis replaced, so other code
                // may move the object along the other two meanwhile.
                Vec3 pos = t.local ? tr.localPosition() : tr.position();
                axisOf(pos, t.axis) = mix(t.from[0], t.to[0], e);
                if (t.local) tr.setLocalPosition(pos);
                else tr.setPosition(pos);
                break;
            }
            case TweenKind::ScaleFrom:
            case TweenKind::ScaleTo: {
                Vec3 s = tr.localScale();
                s.x = mix(t.from[0], t.to[0], e);
                s.y = mix(t.from[1], t.to[1], e);
                tr.setLocalScale(s);
                break;
            }
            case TweenKind::Value: {
                float v = mix(t.from[0], t.to[0], e);
                // Marked before the call, because the operation may start a tween and move the
                // vector, leaving t dangling. For the same reason nothing reads t after the call.
                if (done) t.dead = true;
                if (t.op) {
                    if (Component* c = t.receiver.get()) {
                        const OpInfo* op = t.op;
                        op->call(c, Value::ofFloat(v));  // may start or stop tweens: t may move
                    } else {
                        tweens_[k].dead = true;  // its receiver is gone
                    }
                }
                return;
            }
        }
        if (done) t.dead = true;
    }

    std::vector<Tween> tweens_;
    std::vector<std::string> reported_;
    bool hooked_ = false;
    bool advancing_ = false;
};

}  // namespace

// Moves the object from target to where it stands at the time of the call, so the end point has to
// be in place beforehand.
void Tweens::moveFrom(GameObject& go, TweenAxis axis, float target, float time, float delay, bool local,
                      EaseType ease) {
    Transform& tr = go.transform();
    Vec3 home = local ? tr.localPosition() : tr.position();
    Tween& t = Pool::get().start(go, TweenKind::MoveFrom);
    t.axis = axis;
    t.local = local;
    t.from[0] = target;
    t.to[0] = axisOf(home, axis);
    t.time = time;
    t.delay = delay;
    t.ease = ease;
    Vec3 start = home;
    axisOf(start, axis) = target;
    // Placed at the start right away: the first step comes in a later frame and only after the
    // delay, and until then the object would be seen at its end point.
    if (local) tr.setLocalPosition(start);
    else tr.setPosition(start);
}

void Tweens::scaleFrom(GameObject& go, float x, float y, float time, float delay, bool local, EaseType ease) {
    Transform& tr = go.transform();
    // The present scale is the end point, read before it is overwritten below. z is kept, since
    // the steps write only x and y.
    Vec3 rest = tr.localScale();
    Tween& t = Pool::get().start(go, TweenKind::ScaleFrom);
    t.local = local;
    t.from[0] = x;
    t.from[1] = y;
    t.to[0] = rest.x;
    t.to[1] = rest.y;
    t.time = time;
    t.delay = delay;
    t.ease = ease;
    tr.setLocalScale({x, y, rest.z});
}

// The reverse of scaleFrom: it starts from the present scale and ends at x and y. Nothing is
// written here, as the object already stands at the start.
void Tweens::scaleTo(GameObject& go, float x, float y, float time, EaseType ease, LoopType loop) {
    Vec3 now = go.transform().localScale();
    Tween& t = Pool::get().start(go, TweenKind::ScaleTo);
    t.local = true;
    t.from[0] = now.x;
    t.from[1] = now.y;
    t.to[0] = x;
    t.to[1] = y;
    t.time = time;
    t.ease = ease;
    t.loop = loop;
}

void Tweens::value(GameObject& go, float from, float to, float time, float delay, EaseType ease,
                   GameObject& receiver, std::string_view op, bool local) {
    Ref<Component> rc;
    // If nothing fits, info is null and the tween still starts: it runs its time without calling
    // anything, so isTweening stays true for as long as it would have otherwise. The operation is
    // not called here with the first value; that comes with the first step after the delay.
    const OpInfo* info = Pool::get().resolve(receiver, op, rc);
    Tween& t = Pool::get().start(go, TweenKind::Value);
    t.local = local;
    t.from[0] = from;
    t.to[0] = to;
    t.time = time;
    t.delay = delay;
    t.ease = ease;
    t.op = info;
    t.receiver = rc;
}

bool Tweens::stop(GameObject& go) { return Pool::get().stop(go); }
bool Tweens::isTweening(const GameObject& go) { return Pool::get().has(go); }
size_t Tweens::running() { return Pool::get().running(); }
// Same path as the end of a frame, so it adds to what the frame itself advances, and tweens
// started in the current frame still wait for the frame count to change.
void Tweens::advance(float dt) { Pool::get().advance(dt); }
void Tweens::clear() { Pool::get().clear(); }

}  // namespace kb
