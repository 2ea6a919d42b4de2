/*
 * Flattens the UI trees into one back-to-front list of elements in window pixels. build collects
 * the outermost enabled canvases, sorts them and hands their children to visit, which walks down
 * passing a Frame from which each child's own matrix, origin and rectangle are computed. Positions
 * are worked out with y up and flipped only when corners are stored. Each build refills the lists,
 * so element pointers taken earlier must not be kept across it.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace kb {

// A node's local space (origin at its pivot, y up, reference units) mapped to canvas pixels
// (y up): p_canvas = o + M p_local. `rect*` is its rectangle in local space.
struct UiLayout::Frame {
    float ox = 0, oy = 0;
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    float rectX = 0, rectY = 0, rectW = 0, rectH = 0;
    float angle = 0;
};

namespace {

bool liveComponent(const Component* c) { return c && c->enabled(); }

}  // namespace

bool UiElement::contains(float x, float y, float* u, float* v) const {
    if (x < minX || x > maxX || y < minY || y > maxY) return false;
    // Corner 0 is the origin; edges 0→1 and 0→3 span the rectangle.
    float ex = cornerX[1] - cornerX[0], ey = cornerY[1] - cornerY[0];
    float fx = cornerX[3] - cornerX[0], fy = cornerY[3] - cornerY[0];
    // Solves point = corner 0 + a * e + b * f by Cramer's rule. With corner 0 at (100, 200), e =
    // (200, 0) and f = (0, -100), det is -20000, and the point (150, 125) gives a = 0.25, b =
    // 0.75.
    float det = ex * fy - ey * fx;
    // A rectangle with no area has no solution, and dividing by det would blow up.
    if (std::fabs(det) < 1e-9f) return false;
    float px = x - cornerX[0], py = y - cornerY[0];
    float a = (px * fy - py * fx) / det;
    float b = (ex * py - ey * px) / det;
    if (a < 0 || a > 1 || b < 0 || b > 1) return false;
    // The outputs are written only on a hit; after a miss the caller's values are unchanged.
    if (u) *u = a;
    if (v) *v = b;
    return true;
}

const UiElement* UiLayout::find(const GameObject* go) const {
    for (const UiElement& e : elements_)
        if (e.object == go) return &e;
    return nullptr;
}

void UiLayout::build(float windowWidth, float windowHeight) {
    elements_.clear();
    canvases_.clear();
    width_ = windowWidth;
    height_ = windowHeight;
    for (GameObject* go : Engine::get().objects()) {
        if (!go || go->pendingDestroy() || !go->activeInHierarchy()) continue;
        Canvas* canvas = go->getComponent<Canvas>();
        if (!liveComponent(canvas)) continue;
        // A canvas under another canvas is part of that one's tree.
        bool nested = false;
        for (GameObject* p = go->parent(); p && !nested; p = p->parent())
            nested = liveComponent(p->getComponent<Canvas>());
        // Its elements are reached through the outer canvas's walk; taking it as a root too would
        // list them twice.
        if (nested) continue;
        UiCanvas uc;
        uc.canvas = canvas;
        auto* ray = go->getComponent<GraphicRaycaster>();
        uc.touchable = liveComponent(ray);
        auto* scaler = go->getComponent<CanvasScaler>();
        uc.scaleFactor = liveComponent(scaler) ? scaler->scaleFactor(windowWidth, windowHeight) : 1.0f;
        canvases_.push_back(uc);
    }
    // Sorting must come before the walk, since elements store an index into this list. The stable
    // sort keeps canvases of equal order in the engine's object order.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const UiCanvas& a, const UiCanvas& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const UiCanvas& uc = canvases_[i];
        Frame root;
        root.m00 = root.m11 = uc.scaleFactor;
        // Dividing by the scale gives the window's size in reference units: 1920 pixels at a
        // factor of 1.5 are 1280 units wide.
        root.rectW = windowWidth / uc.scaleFactor;
        root.rectH = windowHeight / uc.scaleFactor;
        // The canvas object itself spans the window; its children are laid out in it.
        GameObject* go = uc.canvas->gameObject();
        // The canvas's own scale is only tested for zero here; it does not enter the root matrix.
        // A skipped canvas stays in the list, so the other indices hold.
        Vec3 s = go->transform().localScale();
        if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) continue;
        for (Transform* child : go->transform().children()) visit(child->gameObject(), root, static_cast<int>(i));
    }
}

void UiLayout::visit(GameObject* go, const Frame& parent, int canvasIndex) {
    // activeSelf is enough because the walk never goes below an inactive object, and build checked
    // the canvas's ancestors.
    if (!go || !go->activeSelf() || go->pendingDestroy()) return;
    const Transform& tr = go->transform();
    Vec3 ls = tr.localScale();
    if (std::fabs(ls.x) < 1e-6f || std::fabs(ls.y) < 1e-6f) return;

    Frame f;
    float px, py, w, h, pivX, pivY;
    Vec3 lp = tr.localPosition();
    auto* rt = go->getComponent<RectTransform>();
    if (rt) {
        pivX = rt->pivot.x;
        pivY = rt->pivot.y;
        if (rt->stretch) {
            w = parent.rectW;
            h = parent.rectH;
            // The anchor is not used when stretching. Placing the pivot at its own fraction of the
            // parent makes the edges coincide before the offsets are added.
            px = parent.rectX + pivX * parent.rectW + rt->position.x + lp.x;
            py = parent.rectY + pivY * parent.rectH + rt->position.y + lp.y;
        } else {
            w = rt->size.x;
            h = rt->size.y;
            // In a root 1280 units wide, anchor 0.5 and position 100 put the pivot at 740; a width
            // of 200 with pivot 0.5 then spans 640 to 840.
            px = parent.rectX + rt->anchor.x * parent.rectW + rt->position.x + lp.x;
            py = parent.rectY + rt->anchor.y * parent.rectH + rt->position.y + lp.y;
        }
    } else {
        // A plain grouping object spans its parent.
        pivX = pivY = 0.5f;
        w = parent.rectW;
        h = parent.rectH;
        px = parent.rectX + 0.5f * parent.rectW + lp.x;
        py = parent.rectY + 0.5f * parent.rectH + lp.y;
    }
    // Only the rotation about the view axis shows on a flat canvas.
    float zDeg = tr.localEulerAngles().z;
    float c = std::cos(zDeg * kDeg2Rad), s = std::sin(zDeg * kDeg2Rad);
    // M_child = M_parent * R * S
    float r00 = c * ls.x, r01 = -s * ls.y, r10 = s * ls.x, r11 = c * ls.y;
    f.m00 = parent.m00 * r00 + parent.m01 * r10;
    f.m01 = parent.m00 * r01 + parent.m01 * r11;
    f.m10 = parent.m10 * r00 + parent.m11 * r10;
    f.m11 = parent.m10 * r01 + parent.m11 * r11;
    // The pivot point is given in the parent's space, so it goes through the parent's matrix, not
    // the child's.
    f.ox = parent.ox + parent.m00 * px + parent.m01 * py;
    f.oy = parent.oy + parent.m10 * px + parent.m11 * py;
    f.rectX = -pivX * w;
    f.rectY = -pivY * h;
    f.rectW = w;
    f.rectH = h;
    f.angle = parent.angle + zDeg;

    Image* image = go->getComponent<Image>();
    Text* text = go->getComponent<Text>();
    Scrollbar* bar = go->getComponent<Scrollbar>();
    if (!liveComponent(image)) image = nullptr;
    if (!liveComponent(text)) text = nullptr;
    if (!liveComponent(bar)) bar = nullptr;
    // A bare RectTransform is listed too, so find and key shortcuts can locate an object that has
    // no graphic of its own.
    if (image || text || bar || rt) {
        UiElement e;
        e.object = go;
        e.image = image;
        e.text = text;
        e.scrollbar = bar;
        e.canvas = canvasIndex;
        const float lx[4] = {f.rectX, f.rectX + w, f.rectX + w, f.rectX};
        const float ly[4] = {f.rectY, f.rectY, f.rectY + h, f.rectY + h};
        e.minX = e.minY = 1e30f;
        e.maxX = e.maxY = -1e30f;
        for (int k = 0; k < 4; ++k) {
            float cx = f.ox + f.m00 * lx[k] + f.m01 * ly[k];
            float cy = f.oy + f.m10 * lx[k] + f.m11 * ly[k];
            e.cornerX[k] = cx;
            // Canvas y runs up and window y down, so the bottom-left corner gets the larger y in
            // an upright element.
            e.cornerY[k] = height_ - cy;
            e.minX = std::min(e.minX, e.cornerX[k]);
            e.maxX = std::max(e.maxX, e.cornerX[k]);
            e.minY = std::min(e.minY, e.cornerY[k]);
            e.maxY = std::max(e.maxY, e.cornerY[k]);
        }
        // The length of each matrix column is the accumulated scale on that axis, whatever the
        // rotation.
        float sx = std::sqrt(f.m00 * f.m00 + f.m10 * f.m10);
        float sy = std::sqrt(f.m01 * f.m01 + f.m11 * f.m11);
        e.width = w * sx;
        e.height = h * sy;
        e.pixelScale = sy;
        e.angle = f.angle;
        elements_.push_back(e);
    }
    // Children follow their parent's own element, so they are drawn over it and hit before it.
    for (Transform* child : tr.children()) visit(child->gameObject(), f, canvasIndex);
}

}  // namespace kb
