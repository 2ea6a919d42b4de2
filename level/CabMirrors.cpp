/*
 * Places the cab's mirrors by where they appear on the screen, so that they stay in the frame and
 * out from under the HUD panels when the window's shape changes. Each mirror's home is recorded
 * once in the vehicle's frame, before the first fit moves it, and later fits start from that
 * record, so their shifts and scales never add up. A fit projects the home through the driver's
 * eye, looks for free room in that column of the screen and puts the mirror back at the same
 * depth.
 */
#include "level/CabMirrors.h"

#include <algorithm>
#include <cmath>

#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Screen.h"
#include "vehicle/ChaseCamera.h"

void CabMirrors::reflect(kb::ClassBuilder<CabMirrors>& c) {
    c.field("Mirrors", &CabMirrors::Mirrors)
        .field("Mirrorcameras", &CabMirrors::Mirrorcameras)
        .field("Vehicle", &CabMirrors::Vehicle)
        .field("Keepclear", &CabMirrors::Keepclear)
        .field("Designaspect", &CabMirrors::Designaspect)
        .field("Margin", &CabMirrors::Margin)
        .field("Smallest", &CabMirrors::Smallest)
        .field("Shown", &CabMirrors::Shown)
        .op("Fit", &CabMirrors::Fit);
}
KB_COMPONENT(CabMirrors);

namespace {

// The driver's view in the vehicle's frame: where the first-person camera puts its eye.
struct Eye {
    // These values stand when there is no chase camera; the 30 degrees are half of a 60 degree
    // vertical field of view.
    kb::Vec3 at{-0.7f, 2.7f, 4.0f};
    kb::Vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    float tanHalf = std::tan(30 * kb::kDeg2Rad);

    static Eye ofCab() {
        Eye e;
        if (const kb::ChaseCamera* cam = kb::ChaseCamera::instance()) {
            e.at = cam->firstPersonOffset;
            const kb::Quat r = kb::fromEuler({cam->firstPersonPitch, 0, 0});
            e.forward = r * kb::Vec3::forward();
            e.right = r * kb::Vec3::right();
            e.up = r * kb::Vec3::up();
            e.tanHalf = std::tan(cam->fieldOfView * 0.5f * kb::kDeg2Rad);
        }
        return e;
    }
    // (u, v) across the frame from its left and top (0..1), and the depth along the view.
    void project(const kb::Vec3& p, float aspect, float& u, float& v, float& depth) const {
        const kb::Vec3 d = p - at;
        // The floor keeps the divisions below finite for a point level with the eye or behind it.
        depth = std::max(1e-3f, kb::dot(d, forward));
        // A point straight ahead gives 0.5, and one `depth * tanHalf * aspect` to the right gives
        // 1, the right edge. v is turned round because screen y runs downwards.
        u = (kb::dot(d, right) / (depth * tanHalf * aspect) + 1) / 2;
        v = (1 - kb::dot(d, up) / (depth * tanHalf)) / 2;
    }
    kb::Vec3 unproject(float u, float v, float depth, float aspect) const {
        return at + forward * depth + right * ((2 * u - 1) * depth * tanHalf * aspect) + up * ((1 - 2 * v) * depth * tanHalf);
    }
};

struct Span {
    float from, to;
};

}  // namespace

bool CabMirrors::recordHomes() {
    // Without a vehicle nothing is recorded and false is returned, so `Start` or a later
    // `OnEnable` tries again.
    const kb::GameObject* vehicle = Vehicle.get();
    if (!vehicle) return false;
    homes_.clear();
    for (size_t i = 0; i < Mirrors.size(); ++i) {
        Home h;
        if (const kb::GameObject* m = Mirrors[i].get()) {
            h.position = vehicle->transform().inverseTransformPoint(m->transform().position());
            h.scale = m->transform().localScale();
        }
        const kb::GameObject* cam = i < Mirrorcameras.size() ? Mirrorcameras[i].get() : nullptr;
        const kb::Camera* lens = cam ? cam->getComponent<kb::Camera>() : nullptr;
        if (const kb::MeshRenderer* glass = lens ? lens->targetRenderer.get() : nullptr) {
            // The world scale serves as the size in metres, which holds for a glass mesh one unit
            // wide and high. A flipped glass may have a negative scale, hence the absolute values.
            const kb::Vec3 size = glass->transform().lossyScale();
            h.glassWidth = std::fabs(size.x);
            h.glassHeight = std::fabs(size.y);
        }
        // Pushed even for an empty mirror entry, to keep `homes_` in step with the indices of
        // `Mirrors`.
        homes_.push_back(h);
    }
    return true;
}

void CabMirrors::Start() {
    if (!recorded_) recorded_ = recordHomes();
}

void CabMirrors::OnEnable() {
    if (!recorded_) recorded_ = recordHomes();
    Fit();
}

void CabMirrors::LateUpdate() {
    // Only a new screen size is noticed here; after a change of graphics quality alone, `Fit` has
    // to be called.
    if (kb::Screen::width() != fittedWidth_ || kb::Screen::height() != fittedHeight_) Fit();
}

void CabMirrors::Fit() {
    // Stored before the early return below, so a fit that cannot be finished is not tried again
    // every frame.
    fittedWidth_ = kb::Screen::width();
    fittedHeight_ = kb::Screen::height();
    const int keep = kb::Screen::mirrorsFor(kb::Screen::graphicsQuality());
    Shown = 0;
    for (size_t i = 0; i < Mirrors.size(); ++i) {
        const bool on = static_cast<int>(i) < keep;
        if (kb::GameObject* m = Mirrors[i].get(); m && m->activeSelf() != on) m->setActive(on);
        if (kb::GameObject* c = i < Mirrorcameras.size() ? Mirrorcameras[i].get() : nullptr; c && c->activeSelf() != on)
            c->setActive(on);
        if (on && Mirrors[i].get()) ++Shown;
    }
    kb::GameObject* vehicle = Vehicle.get();
    if (!recorded_ || !vehicle || fittedWidth_ <= 0 || fittedHeight_ <= 0) return;

    const float W = static_cast<float>(fittedWidth_), H = static_cast<float>(fittedHeight_);
    const float aspect = W / H, margin = Margin * H;
    layout_.build(W, H);
    const Eye eye = Eye::ofCab();
    for (size_t i = 0; i < Mirrors.size() && i < homes_.size() && static_cast<int>(i) < keep; ++i) {
        kb::GameObject* mirror = Mirrors[i].get();
        const Home& home = homes_[i];
        if (!mirror) continue;
        float u, v, depth;
        // Projected at the design aspect but put back at the real one, so a mirror keeps its share
        // of the width: one at u = 0.1 stays a tenth in from the left on a narrower screen.
        eye.project(home.position, Designaspect, u, v, depth);
        // Pixels per metre at the mirror's depth: with H = 1080, depth 1 and a 60 degree view
        // about 935, so a glass 0.2 m wide covers some 187 pixels.
        const float perMetre = H / (2 * depth * eye.tanHalf);
        const float width = home.glassWidth * perMetre, height = home.glassHeight * perMetre;
        // The inner min and max keep the lower limit from passing the upper one, which
        // `std::clamp` requires. A mirror too wide for the screen gets W / 2 for both and is
        // centred.
        float cx = std::clamp(u * W, std::min(W / 2, margin + width / 2), std::max(W / 2, W - margin - width / 2));
        const float cy = v * H;
        // The free stretches of the mirror's column, top to bottom.
        Span free[16];
        int count = 0;
        free[count++] = {margin, H - margin};
        for (const std::string& name : Keepclear) {
            const kb::GameObject* panel = kb::GameObject::find(name);
            const kb::UiElement* e = panel ? layout_.find(panel) : nullptr;
            // A panel that is not laid out, or lies wholly to one side of the mirror's column,
            // takes no room from it.
            if (!e || e->maxX < cx - width / 2 - margin || e->minX > cx + width / 2 + margin) continue;
            const float top = e->minY - margin, bottom = e->maxY + margin;
            Span next[16];
            int n = 0;
            for (int k = 0; k < count; ++k) {
                const Span s = free[k];
                if (bottom <= s.from || top >= s.to) {
                    if (n < 16) next[n++] = s;
                    continue;
                }
                // Cuts the panel out of the stretch: 20 to 1060 with a panel from 400 to 600
                // leaves 20 to 400 and 600 to 1060. A panel covering the whole stretch leaves
                // nothing, so `count` can drop to 0.
                if (top > s.from && n < 16) next[n++] = {s.from, top};
                if (bottom < s.to && n < 16) next[n++] = {bottom, s.to};
            }
            std::copy(next, next + n, free);
            count = n;
        }
        // The stretch that takes the mirror largest, then nearest its own place.
        float bestScale = 0, bestY = cy, bestMiss = 1e9f;
        for (int k = 0; k < count; ++k) {
            const float room = free[k].to - free[k].from;
            const float scale = std::min(1.0f, room / std::max(height, 1.0f));
            // At full scale the stretch is at least as high as the mirror, so the clamp's limits
            // are in order; a shrunken mirror fills its stretch and goes in the middle.
            const float y = scale >= 1 ? std::clamp(cy, free[k].from + height / 2, free[k].to - height / 2)
                                       : (free[k].from + free[k].to) / 2;
            const float miss = std::fabs(y - cy);
            // Scales within a thousandth count as equal, so that of two stretches that both take
            // the full size the nearer one wins.
            if (scale > bestScale + 1e-3f || (std::fabs(scale - bestScale) <= 1e-3f && miss < bestMiss)) {
                bestScale = scale;
                bestY = y;
                bestMiss = miss;
            }
        }
        // With no free stretch the mirror keeps its full size and own height. `Smallest` wins over
        // the room found, so a mirror may then reach beyond its stretch.
        const float scale = std::max(Smallest, count > 0 ? bestScale : 1.0f);
        cx = std::clamp(cx, std::min(W / 2, margin + scale * width / 2), std::max(W / 2, W - margin - scale * width / 2));
        const kb::Vec3 at = eye.unproject(cx / W, bestY / H, depth, aspect);
        const kb::Vec3 world = vehicle->transform().transformPoint(at);
        // `at - eye.at` is in the vehicle's frame, hence the vehicle's rotation in front; the
        // mirror's forward axis ends up pointing away from the eye.
        mirror->transform().setPositionAndRotation(world, vehicle->transform().rotation() * kb::lookRotation(at - eye.at));
        mirror->transform().setLocalScale(home.scale * scale);
        // The camera moves along with its mirror, but its rotation is left as it is.
        if (kb::GameObject* cam = i < Mirrorcameras.size() ? Mirrorcameras[i].get() : nullptr)
            cam->transform().setPosition(world);
    }
}
