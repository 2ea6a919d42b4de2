/*
 * Lets a viewer steer a replay whose picture comes from simulating the record. key and pointer run
 * no frames: they set flags, angles and a wanted frame, and betweenFrames carries those out once a
 * loop, first the seek, then the single step, then the camera and the text. scan has to come
 * before viewing, as it plays the record to its end for the marks and the verdict and then returns
 * to frame 0.
 */
#include "app/ReplayControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/RunWatch.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/KeyPress.h"
#include "engine/view/Camera.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"

namespace kb::app {
namespace {

constexpr uint32_t kStopColour = 0x5ee06aff, kHitColour = 0xff8a2aff, kRedLightColour = 0xf03030ff;
constexpr double kSeekStepSeconds = 5;
constexpr float kFlySpeed = 12, kFlyFastSpeed = 40;  // metres a second
constexpr float kDegreesPerPixel = 0.3f;

// The values index held_, which has seven entries, Forward 0 to Faster 6; another key needs a
// larger array.
enum FlyKey { Forward, Back, Left, Right, Down, Up, Faster };

bool is(std::string_view a, const char* b) { return sameKeyName(a, b); }

std::string clock(double seconds) {
    const int s = static_cast<int>(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

// Yaw 0 with pitch 0 points along +z, yaw 90 along +x, and positive pitch tilts upward. The atan2
// and asin calls in key undo exactly this, so both must keep one convention.
Vec3 fromAngles(float yawDeg, float pitchDeg) {
    const float y = yawDeg * 3.14159265f / 180, p = pitchDeg * 3.14159265f / 180;
    return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
}

Vec3 busPosition() {
    CheckTrigger* bus = CheckTrigger::Obj.get();
    return bus ? bus->transform().position() : Vec3{};
}

// The run's stops, hits and red lights by frame, told apart the way the run's map tells them.
class MarkFinder {
public:
    explicit MarkFinder(int64_t frames) : frames_(std::max<int64_t>(frames, 1)) {}
    void see(int64_t frame, std::vector<render::TimelineMark>& out) {
        UIcontrol* ui = UIcontrol::Obj.get();
        if (!ui) return;
        // A different UIcontrol brings its own counters. They become the new baseline and nothing
        // is marked, or the jump from the old values to the new could pass for a hit or a penalty.
        if (ui != ui_) {
            ui_ = ui;
            timer_ = ui->Timervalue;
            health_ = ui->Damagecount;
            stops_ = ui->Noofstopsreached;
            return;
        }
        const float at = static_cast<float>(static_cast<double>(frame) / static_cast<double>(frames_));
        // A drop of 20 or more since the last look is taken as a red light: 120 to 100 is marked,
        // 120 to 119 is not. The three tests are independent, so one frame can leave several
        // marks.
        if (timer_ - ui->Timervalue >= 20) out.push_back({at, kRedLightColour});
        if (ui->Damagecount < health_) out.push_back({at, kHitColour});
        if (ui->Noofstopsreached > stops_) out.push_back({at, kStopColour});
        timer_ = ui->Timervalue;
        health_ = ui->Damagecount;
        stops_ = ui->Noofstopsreached;
    }

private:
    int64_t frames_;
    const UIcontrol* ui_ = nullptr;
    int timer_ = 0, health_ = 0, stops_ = 0;
};

}  // namespace

// The search starts from 1x, the default index, and only a strictly nearer speed replaces it: 3
// ends at 2x, since 4x is just as far, and 0.75 stays at 1x.
ReplayControls::ReplayControls(Replayer& play, const SceneStart& start, double speed) : play_(play), start_(start) {
    // The listed speed nearest the one asked for.
    for (size_t i = 0; i < kReplaySpeeds.size(); ++i)
        if (std::fabs(kReplaySpeeds[i] - speed) < std::fabs(kReplaySpeeds[speedIndex_] - speed)) speedIndex_ = i;
    lastLoop_ = std::chrono::steady_clock::now();
}

// The map follows this pass alone, so later seeks add nothing to it. The verdict is read while the
// world still stands at the last frame, before seek(0) replaces it with the first scene.
int ReplayControls::scan(RunWatch* map) {
    MarkFinder marks(frames());
    play_.follow(map);
    Resimulation::stepTo(play_, frames(), nullptr, [&] { marks.see(play_.frame(), overlay_.marks); });
    play_.follow(nullptr);
    const int verdict = play_.verdict();
    seek(0);
    keepOpen();
    updateOverlay();
    return verdict;
}

// Targets outside the record are clamped. From frame 1000, a seek to 1300 simulates 300 frames,
// while a seek to 700 builds the first scene and simulates 700.
bool ReplayControls::seek(int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, frames());
    if (frame == play_.frame()) return true;
    if (frame > play_.frame()) {
        Resimulation::stepTo(play_, frame);
        return true;
    }
    return Resimulation::run(start_, true, play_, frame);
}

void ReplayControls::key(std::string_view name, bool down) {
    const int fly = is(name, "W") ? Forward : is(name, "S") ? Back : is(name, "A") ? Left : is(name, "D") ? Right
                  : is(name, "Q") ? Down : is(name, "E") ? Up : (is(name, "Left Shift") || is(name, "Right Shift")) ? Faster : -1;
    // Fly keys are tracked on release too, so this must stay ahead of the early return or a key
    // would remain held.
    if (fly >= 0) held_[static_cast<size_t>(fly)] = down;
    if (!down) return;
    // Frames per game second, rounded: a frame of 1/60 s gives 60, so an arrow key moves 300
    // frames.
    const int64_t second = static_cast<int64_t>(std::lround(1 / play_.record().frameSeconds));
    // A seek not yet carried out is the base for the next, so at 60 frames a second two quick
    // presses of Left at frame 1000 ask for 400, not 700.
    const int64_t base = seekAsked_ >= 0 ? seekAsked_ : play_.frame();
    if (is(name, "Space") || is(name, "P")) {
        paused_ = !paused_;
    } else if (is(name, "]") || is(name, "=") || is(name, "Keypad +")) {
        speedIndex_ = std::min(speedIndex_ + 1, kReplaySpeeds.size() - 1);
    } else if (is(name, "[") || is(name, "-") || is(name, "Keypad -")) {
        speedIndex_ = speedIndex_ > 0 ? speedIndex_ - 1 : 0;
    } else if (is(name, "Left")) {
        seekAsked_ = std::max<int64_t>(0, base - static_cast<int64_t>(kSeekStepSeconds) * second);
    } else if (is(name, "Right")) {
        seekAsked_ = std::min(frames(), base + static_cast<int64_t>(kSeekStepSeconds) * second);
    } else if (is(name, "Home")) {
        seekAsked_ = 0;
    } else if (is(name, "End")) {
        seekAsked_ = frames();
    } else if (is(name, ".") || is(name, "N")) {
        paused_ = true;
        stepAsked_ = true;
    } else if (is(name, "F")) {
        view_.on = !view_.on;
        if (view_.on) {
            // From where the camera was, looking at the bus.
            const Camera* cam = Camera::main();
            // Without a camera the eye starts 6 m up and 15 m back along z, which works out as a
            // distance of about 16.2 m, yaw 180 and pitch about 22 degrees.
            const Vec3 eye = cam ? cam->transform().position() : busPosition() + Vec3{0, 6, -15};
            const Vec3 d = eye - busPosition();
            distance_ = std::clamp(length(d), 4.0f, 120.0f);
            yaw_ = std::atan2(d.x, d.z) * 180 / 3.14159265f;
            pitch_ = std::clamp(std::asin(std::clamp(d.y / std::max(length(d), 1e-3f), -1.0f, 1.0f)) * 180 / 3.14159265f, -10.0f, 85.0f);
            fly_ = false;
            updateView(0);
        }
    } else if (is(name, "V") && view_.on) {
        // The modes read yaw_ and pitch_ oppositely: an orbit's angles point from the bus to the
        // eye, a flight's from the eye along the view. Each switch must work them out afresh or
        // the view would swing round.
        fly_ = !fly_;
        if (fly_) {
            // Flying on from the orbit's eye, looking the way it looked.
            const Vec3 f = view_.forward;
            yaw_ = std::atan2(f.x, f.z) * 180 / 3.14159265f;
            pitch_ = std::asin(std::clamp(f.y, -1.0f, 1.0f)) * 180 / 3.14159265f;
        } else {
            const Vec3 d = view_.eye - busPosition();
            distance_ = std::clamp(length(d), 4.0f, 120.0f);
            yaw_ = std::atan2(d.x, d.z) * 180 / 3.14159265f;
            pitch_ = std::clamp(std::asin(std::clamp(d.y / std::max(length(d), 1e-3f), -1.0f, 1.0f)) * 180 / 3.14159265f, -10.0f, 85.0f);
        }
    } else if (is(name, "H")) {
        keysShown_ = !keysShown_;
    } else if (is(name, "Escape")) {
        // Tells keepOpen that this quit is the viewer's; otherwise the next loop would cancel it.
        viewerQuit_ = true;
        Application::quit();
    }
}

void ReplayControls::seekToPointer(float x, int width) {
    const float x0 = static_cast<float>(width) * render::kTimelineLeft, x1 = static_cast<float>(width) * render::kTimelineRight;
    // Past either end of the bar the fraction sticks at 0 or 1, and the divisor is at least 1 so
    // it cannot be zero. Halfway along a 3600-frame record asks for frame 1800.
    const float u = std::clamp((x - x0) / std::max(x1 - x0, 1.0f), 0.0f, 1.0f);
    seekAsked_ = static_cast<int64_t>(std::llround(static_cast<double>(u) * static_cast<double>(frames())));
}

void ReplayControls::pointer(const render::PointerEvent& p) {
    using K = render::PointerEvent::Kind;
    // Sizes scale from a window 720 pixels high, but not below 0.6: at 360 high the bar is caught
    // within 12 pixels of its middle, not 10.
    const float k = std::max(0.6f, static_cast<float>(p.height) / 720.0f);
    const float mid = static_cast<float>(p.height) - render::kTimelineRaise * k;
    if (p.kind == K::Down) {
        dragging_ = true;
        // The bar with a margin a finger can hit.
        onBar_ = std::fabs(p.y - mid) < 20 * k;
        if (onBar_) seekToPointer(p.x, p.width);
    } else if (p.kind == K::Move && dragging_) {
        if (onBar_) {
            seekToPointer(p.x, p.width);
        } else if (view_.on) {
            const float sign = fly_ ? -1.0f : 1.0f;  // an orbit turns about the bus, a flight about the eye
            yaw_ += sign * (p.x - lastX_) * kDegreesPerPixel;
            // A 100-pixel drag turns 30 degrees. Pitch stops at 85 because a vertical view would
            // leave updateView's cross product with the up axis without a direction.
            pitch_ = std::clamp(pitch_ + (p.y - lastY_) * kDegreesPerPixel * (fly_ ? -1.0f : 1.0f), fly_ ? -85.0f : -10.0f, 85.0f);
        }
    } else if (p.kind == K::Up) {
        dragging_ = onBar_ = false;
    } else if (p.kind == K::Wheel && view_.on && !fly_) {
        distance_ = std::clamp(distance_ * std::pow(0.88f, p.y), 4.0f, 120.0f);
    }
    lastX_ = p.x;
    lastY_ = p.y;
}

void ReplayControls::updateView(double seconds) {
    if (!view_.on) return;
    if (!fly_) {
        const Vec3 target = busPosition() + Vec3{0, 1.5f, 0};
        view_.eye = target + fromAngles(yaw_, pitch_) * distance_;
        view_.forward = normalize(target - view_.eye);
        return;
    }
    view_.forward = fromAngles(yaw_, pitch_);
    const Vec3 right = normalize(cross(Vec3::up(), view_.forward));
    Vec3 move{};
    if (held(Forward)) move = move + view_.forward;
    if (held(Back)) move = move - view_.forward;
    if (held(Right)) move = move + right;
    if (held(Left)) move = move - right;
    if (held(Up)) move = move + Vec3::up();
    if (held(Down)) move = move - Vec3::up();
    // Opposite keys cancel to zero length, which has no direction to normalize. Normalizing the
    // rest keeps diagonal flight no faster than straight.
    if (length(move) > 1e-4f)
        view_.eye = view_.eye + normalize(move) * ((held(Faster) ? kFlyFastSpeed : kFlySpeed) * static_cast<float>(seconds));
}

bool ReplayControls::betweenFrames() {
    const auto now = std::chrono::steady_clock::now();
    // Capped so that a loop following a long seek cannot fling a flying eye away: 4 m at most at
    // the fast speed.
    const double seconds = std::min(0.1, std::chrono::duration<double>(now - lastLoop_).count());
    lastLoop_ = now;
    bool moved = false;
    if (seekAsked_ >= 0 && !dragging_) {
        // A drag along the bar seeks once, where it is let go; a click at once.
        const auto t0 = std::chrono::steady_clock::now();
        const int64_t from = play_.frame(), to = seekAsked_;
        // Cleared before the attempt, so a seek that fails is not tried again every loop.
        seekAsked_ = -1;
        if (!seek(to)) {
            notice_ = "SEEK FAILED: THE RUN'S FIRST SCENE COULD NOT BE LOADED";
        } else {
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            notice_ = "AT " + clock(static_cast<double>(to) * play_.record().frameSeconds);
            std::fprintf(stderr, "replay: seek from frame %lld to %lld took %.3f s\n", static_cast<long long>(from),
                         static_cast<long long>(to), took);
        }
        moved = true;
    }
    if (stepAsked_) {
        stepAsked_ = false;
        if (!play_.done()) {
            Resimulation::stepTo(play_, play_.frame() + 1);
            moved = true;
        }
    }
    keepOpen();
    updateView(seconds);
    updateOverlay();
    return moved;
}

bool ReplayControls::afterFrame() {
    play_.afterFrame();
    keepOpen();
    return true;
}

void ReplayControls::keepOpen() {
    if (!viewerQuit_ && Application::quitRequested()) Application::cancelQuit();
}

void ReplayControls::updateOverlay() {
    const double step = play_.record().frameSeconds;
    // During a drag on the bar the text and the bar show the frame aimed at; the world itself goes
    // there only after the release.
    const int64_t shownFrame = dragging_ && onBar_ && seekAsked_ >= 0 ? seekAsked_ : play_.frame();
    char speed[16];
    std::snprintf(speed, sizeof speed, "%gx", kReplaySpeeds[speedIndex_]);
    std::string& t = overlay_.text;
    t = "REPLAY  " + clock(static_cast<double>(shownFrame) * step) + " / " + clock(static_cast<double>(frames()) * step) +
        "  frame " + std::to_string(shownFrame) + "  " + speed;
    if (play_.done()) t += "  END";
    else if (paused_) t += "  PAUSED";
    if (view_.on) t += fly_ ? "  FREE CAMERA: FLY" : "  FREE CAMERA: ORBIT";
    if (!keysShown_) {
        t += "   H keys";
    } else {
        t += "\nSPACE pause   [ ] speed   LEFT RIGHT 5 s back / on   HOME END   . one frame   click the bar: seek";
        t += "\nF free camera   ";
        t += view_.on ? (fly_ ? "V orbit   W A S D Q E fly (SHIFT faster), drag to look" : "V fly   drag to orbit, wheel to zoom")
                      : "(orbit and fly)";
        t += "   F12 screenshot   H hide keys   ESC quit";
        t += "\nbar: green stop served, orange hit, red red light";
    }
    overlay_.position = frames() > 0 ? static_cast<float>(static_cast<double>(shownFrame) / static_cast<double>(frames())) : 0;
}

}  // namespace kb::app
