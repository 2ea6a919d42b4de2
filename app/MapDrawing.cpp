/*
 * Turns the live scene into a flat list of coloured shapes and icons, then paints that list into
 * an RGB buffer in memory and saves it as a PNG. captureLevelLayout reads the scene and sorts the
 * shapes by height; writeMapPng works only from the layout and the optional trace it is given. The
 * layout's order is the painting order, since nothing here keeps a depth: shapes go first, then
 * icons, the ghost's path, the run's path, its marks and lastly the legend. Canvas converts world
 * metres to pixels and does the drawing, with every pixel passing through its blend.
 */
#include "app/MapDrawing.h"
#include "app/Commands.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/view/MeshRenderer.h"
#include "level/Charactermove.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"
#include "menus/LevelTable.h"
#include "traffic/CheckSignal.h"

namespace kb::app {
namespace {

constexpr int kMinimapLayer = 20;       // drawn only by the in-game map camera
// Added on each of the four sides of the framed points. It also keeps the extent at 60 m or more,
// so the scale's division has no zero to meet even when all points coincide.
constexpr float kMarginMetres = 30;
constexpr float kLongSidePixels = 1000;
constexpr float kFastMetresPerSecond = 20;  // the top of the speed colours

// Moving things are no part of the level's picture.
bool moves(const GameObject& g) {
    // The search climbs through the parents, so a mesh hung under a tagged vehicle or a walking
    // character is left out although it carries no tag itself.
    for (const GameObject* o = &g; o; o = o->parent()) {
        if (o->compareTag("Player") || o->compareTag("AI") || o->compareTag("Trailer")) return true;
        if (o->getComponent<Charactermove>()) return true;
    }
    return false;
}

// Boxes and planes become quads that follow the object's rotation; every other mesh becomes an
// ellipse along the world axes, with its rotation ignored.
MapShape shapeOf(const MeshRenderer& m) {
    const Transform& t = m.gameObject()->transform();
    MapShape s;
    s.r = m.color.r, s.g = m.color.g, s.b = m.color.b, s.a = m.color.a;
    const Vec3 scale = t.lossyScale();
    const Vec3 c = t.position();
    if (m.mesh == PrimitiveMesh::box || m.mesh == PrimitiveMesh::plane) {
        // Half the mesh's side in its own units, before scaling: a plane spans 10 units and a box
        // 1, so a plane scaled by 2 covers 20 m.
        const float h = m.mesh == PrimitiveMesh::plane ? 5.0f : 0.5f;
        // The corners run around the outline, not across it: Canvas::polygon takes each
        // neighbouring pair as an edge, and the area below relies on corners 1 and 3 both
        // adjoining corner 0.
        const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (int i = 0; i < 4; ++i) {
            Vec3 w = t.transformPoint({corners[i][0], 0, corners[i][1]});
            s.pts[i][0] = w.x;
            s.pts[i][1] = w.z;
        }
        // A plane has no thickness, so its top is its own height; a box at height 1 with a y scale
        // of 4 tops out at 3. Tilt is not taken into account.
        s.top = c.y + std::fabs(scale.y) * (m.mesh == PrimitiveMesh::plane ? 0.0f : 0.5f);
        float ax = s.pts[1][0] - s.pts[0][0], az = s.pts[1][1] - s.pts[0][1];
        float bx = s.pts[3][0] - s.pts[0][0], bz = s.pts[3][1] - s.pts[0][1];
        // The cross product of the two edges leaving corner 0 gives the parallelogram's area, so
        // it holds for rotated quads too: edges (10, 0) and (0, 4) give 40.
        s.area = std::fabs(ax * bz - az * bx);
    } else {
        s.form = MapShape::Form::Ellipse;
        s.cx = c.x, s.cz = c.z;
        s.rx = std::fabs(scale.x) * 0.5f;
        s.rz = std::fabs(scale.z) * 0.5f;
        // A sphere reaches half its y scale above its centre; the other round meshes are taken to
        // reach the whole of it.
        s.top = c.y + std::fabs(scale.y) * (m.mesh == PrimitiveMesh::sphere ? 0.5f : 1.0f);
        s.area = 3.14159f * s.rx * s.rz;
    }
    return s;
}

// A 3x5 pixel font for the legend: rows top to bottom, three bits each, high bit left.
struct Glyph {
    char c;
    uint16_t rows[5];
};
// J, Q, X, Z, lower case and the space have no glyph, so text() leaves a gap for them. A new label
// must keep to the characters listed here.
constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}},
    {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'-', {0, 0, 7, 0, 0}},
};

// Pixels are rows of three bytes (red, green, blue) from the top down, without padding. The size,
// origin and scale must be set and px filled to w * h * 3 before anything is drawn, as blend
// checks against w and h and not against the buffer.
struct Canvas {
    int w = 0, h = 0;
    float minX = 0, maxZ = 0, scale = 1;  // pixels per metre
    std::vector<uint8_t> px;

    float toX(float x) const { return (x - minX) * scale; }
    // Image rows grow downward while z grows up the map, so z is flipped: with maxZ 50 and 2
    // pixels a metre, z 40 lands on row 20.
    float toY(float z) const { return (maxZ - z) * scale; }

    void blend(int x, int y, float r, float g, float b, float a) {
        // Pixels off the canvas are dropped here, so shapes, icons and text may hang over the edge
        // without checks of their own.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
        auto mix = [a](uint8_t d, float s) {
            // Mixes the old byte with the new colour by alpha; the half added below rounds to
            // nearest. White at alpha 0.5 over 30 gives 15 + 127.5 + 0.5 = 143.
            float v = static_cast<float>(d) * (1 - a) + std::clamp(s, 0.0f, 1.0f) * 255.0f * a;
            return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
        };
        p[0] = mix(p[0], r), p[1] = mix(p[1], g), p[2] = mix(p[2], b);
    }

    // A convex polygon in pixel coordinates, by testing each pixel centre against its edges.
    void polygon(const float (*pts)[2], int n, float r, float g, float b, float a) {
        float x0 = pts[0][0], x1 = x0, y0 = pts[0][1], y1 = y0;
        for (int i = 1; i < n; ++i) {
            x0 = std::min(x0, pts[i][0]), x1 = std::max(x1, pts[i][0]);
            y0 = std::min(y0, pts[i][1]), y1 = std::max(y1, pts[i][1]);
        }
        // The box is cut to the canvas, so a huge ground plane costs no more than the picture's
        // pixels, and a shape wholly outside leaves an empty range.
        int ix0 = std::max(0, static_cast<int>(std::floor(x0))), ix1 = std::min(w - 1, static_cast<int>(std::ceil(x1)));
        int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(h - 1, static_cast<int>(std::ceil(y1)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                float px_ = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                bool pos = false, neg = false;
                for (int i = 0; i < n; ++i) {
                    const float* a0 = pts[i];
                    const float* a1 = pts[(i + 1) % n];
                    // The sign says on which side of the edge the pixel centre lies. Inside a
                    // convex outline the signs agree, whichever way round the corners run; a
                    // centre that sees both signs is outside. Zero counts for neither, so a centre
                    // exactly on an edge is painted.
                    float cross = (a1[0] - a0[0]) * (py - a0[1]) - (a1[1] - a0[1]) * (px_ - a0[0]);
                    if (cross > 0) pos = true;
                    if (cross < 0) neg = true;
                }
                if (!(pos && neg)) blend(x, y, r, g, b, a);
            }
    }

    void ellipse(float cx, float cy, float rx, float ry, float r, float g, float b, float a) {
        // Half a pixel is the least radius, which also keeps the divisions below away from zero.
        rx = std::max(rx, 0.5f), ry = std::max(ry, 0.5f);
        int ix0 = std::max(0, static_cast<int>(cx - rx)), ix1 = std::min(w - 1, static_cast<int>(cx + rx + 1));
        int iy0 = std::max(0, static_cast<int>(cy - ry)), iy1 = std::min(h - 1, static_cast<int>(cy + ry + 1));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1) blend(x, y, r, g, b, a);
            }
    }
    void disc(float cx, float cy, float rad, float r, float g, float b, float a = 1) { ellipse(cx, cy, rad, rad, r, g, b, a); }
    // rad is the outer edge and the band grows inward: radius 11 with width 2.5 paints distances
    // 8.5 to 11.
    void ring(float cx, float cy, float rad, float width, float r, float g, float b) {
        int ix0 = std::max(0, static_cast<int>(cx - rad - 1)), ix1 = std::min(w - 1, static_cast<int>(cx + rad + 1));
        int iy0 = std::max(0, static_cast<int>(cy - rad - 1)), iy1 = std::min(h - 1, static_cast<int>(cy + rad + 1));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                if (d <= rad && d >= rad - width) blend(x, y, r, g, b, 1);
            }
    }
    void square(float cx, float cy, float half, float r, float g, float b, float a = 1) {
        const float q[4][2] = {{cx - half, cy - half}, {cx + half, cy - half}, {cx + half, cy + half}, {cx - half, cy + half}};
        polygon(q, 4, r, g, b, a);
    }
    // Stamps a disc about every half pixel, which gives round ends and no gaps: a length of 10
    // takes 21 discs. The discs are opaque, so their overlaps do not show.
    void line(float x0, float y0, float x1, float y1, float width, float r, float g, float b) {
        float len = std::hypot(x1 - x0, y1 - y0);
        // At least one step, so a line of no length draws a dot and t is not divided by zero.
        int steps = std::max(1, static_cast<int>(len * 2));
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, r, g, b);
        }
    }
    void cross(float cx, float cy, float half, float width, float r, float g, float b) {
        line(cx - half, cy - half, cx + half, cy + half, width, r, g, b);
        line(cx - half, cy + half, cx + half, cy - half, width, r, g, b);
    }
    // Upper-case text, `dot` screen pixels a font pixel, from its top-left corner.
    void text(int x, int y, std::string_view t, int dot, float r, float g, float b) {
        for (char ch : t) {
            for (const Glyph& gl : kGlyphs) {
                if (gl.c != ch) continue;
                // The mask 4 >> col tests the left bit first: a row of 6 lights columns 0 and 1
                // and leaves column 2. Each lit bit becomes a block of dot by dot pixels.
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (gl.rows[row] & (4 >> col))
                            for (int dy = 0; dy < dot; ++dy)
                                for (int dx = 0; dx < dot; ++dx)
                                    blend(x + col * dot + dx, y + row * dot + dy, r, g, b, 1);
            }
            // Three columns and one of space, taken even when no glyph matched, so unknown
            // characters keep their width.
            x += 4 * dot;
        }
    }
    void star(float cx, float cy, float rad, float r, float g, float b) {
        // Five points: triangles from the centre, each convex.
        for (int i = 0; i < 5; ++i) {
            // Angles are in radians: the first tip is at -90 degrees, which is up since y grows
            // downward, and the tips are 72 degrees apart. The notches lie 36 degrees to either
            // side of a tip. The whole star is not convex, so polygon() could not fill it in one
            // go.
            float a0 = -1.5708f + static_cast<float>(i) * 1.25664f;
            float inner = rad * 0.42f;
            const float tri[3][2] = {{cx, cy},
                                     {cx + std::cos(a0 - 0.6283f) * inner, cy + std::sin(a0 - 0.6283f) * inner},
                                     {cx + std::cos(a0) * rad, cy + std::sin(a0) * rad}};
            const float tri2[3][2] = {{cx, cy},
                                      {cx + std::cos(a0) * rad, cy + std::sin(a0) * rad},
                                      {cx + std::cos(a0 + 0.6283f) * inner, cy + std::sin(a0 + 0.6283f) * inner}};
            polygon(tri, 3, r, g, b, 1);
            polygon(tri2, 3, r, g, b, 1);
        }
    }
};

// Slow blue through green and yellow to fast red.
void speedColour(float speed, float& r, float& g, float& b) {
    // Speeds outside the range take the end colours. The three pieces meet at their joins, (0.1,
    // 0.9, 0.3) at a third and (1, 0.9, 0) at two thirds, so the colour has no jumps. At 10 m/s t
    // is 0.5 and the colour about (0.56, 0.9, 0.15).
    float t = std::clamp(speed / kFastMetresPerSecond, 0.0f, 1.0f);
    if (t < 0.33f) {
        float u = t / 0.33f;
        r = 0.1f, g = 0.3f + 0.6f * u, b = 1.0f - 0.7f * u;
    } else if (t < 0.66f) {
        float u = (t - 0.33f) / 0.33f;
        r = 0.1f + 0.9f * u, g = 0.9f, b = 0.3f - 0.3f * u;
    } else {
        float u = (t - 0.66f) / 0.34f;
        r = 1.0f, g = 0.9f - 0.8f * u, b = 0.0f;
    }
}

// x and y are the icon's centre in pixels and u its unit of size, so map and legend share the same
// drawing. Within an icon the later calls cover the earlier ones: the larger shape goes first and
// is left showing as a border.
void drawFeature(Canvas& c, MapFeature::Kind kind, float x, float y, float u) {
    switch (kind) {
        case MapFeature::Kind::Stop:
            c.square(x, y, u * 1.6f, 1, 1, 1);
            c.square(x, y, u * 1.2f, 0.1f, 0.75f, 0.95f);
            break;
        case MapFeature::Kind::Finish:
            c.square(x, y, u * 1.8f, 0, 0, 0);
            // Four tiles make a chequered flag: bit 0 of i picks the column and bit 1 the row, so
            // the white tiles 0 and 3 sit on one diagonal. Their half size equals their offset, so
            // they meet without a gap.
            for (int i = 0; i < 4; ++i) {
                const float v = (i == 0 || i == 3) ? 1.0f : 0.0f;
                c.square(x + (i % 2 ? 0.6f : -0.6f) * u, y + (i / 2 ? 0.6f : -0.6f) * u, u * 0.6f, v, v, v);
            }
            break;
        case MapFeature::Kind::Light:
            c.disc(x, y, u * 1.1f, 0.05f, 0.05f, 0.05f);
            c.disc(x, y - u * 0.45f, u * 0.38f, 1, 0.15f, 0.1f);
            c.disc(x, y + u * 0.45f, u * 0.38f, 0.2f, 0.9f, 0.2f);
            break;
        case MapFeature::Kind::Star: c.star(x, y, u * 1.4f, 1, 0.85f, 0.1f); break;
        case MapFeature::Kind::Savepoint:
            c.disc(x, y, u * 1.1f, 1, 1, 1);
            c.disc(x, y, u * 0.8f, 0.2f, 0.4f, 1);
            break;
        case MapFeature::Kind::Crashpoint:
            c.square(x, y, u * 1.2f, 0.15f, 0.0f, 0.0f);
            c.cross(x, y, u * 0.9f, u * 0.4f, 1, 0.3f, 0.1f);
            break;
        case MapFeature::Kind::Start: {
            // The tip points up the picture, whichever way the bus faces.
            const float tri[3][2] = {{x, y - u * 1.4f}, {x + u, y + u}, {x - u, y + u}};
            c.polygon(tri, 3, 1, 1, 1, 1);
            break;
        }
    }
}

void drawMark(Canvas& c, TraceMark::Kind kind, float x, float y, float u) {
    switch (kind) {
        case TraceMark::Kind::RedLight:
            // The wider white cross underneath gives the red one an outline, so it stays readable
            // on dark road and on a red path.
            c.cross(x, y, u * 1.3f, u * 0.9f, 1, 1, 1);
            c.cross(x, y, u * 1.2f, u * 0.5f, 0.9f, 0.0f, 0.0f);
            break;
        case TraceMark::Kind::Hit: {
            const float d[4][2] = {{x, y - u * 1.5f}, {x + u * 1.5f, y}, {x, y + u * 1.5f}, {x - u * 1.5f, y}};
            c.polygon(d, 4, 0, 0, 0, 1);
            c.disc(x, y, u * 0.8f, 1, 0.1f, 0.9f);
            break;
        }
        // A ring and not a disc, so that the stop's icon still shows inside it: the inner radius
        // is 1.7 u, while the icon's sides lie 1.6 u from its centre.
        case TraceMark::Kind::StopServed: c.ring(x, y, u * 2.2f, u * 0.5f, 0.1f, 1, 0.2f); break;
    }
}

constexpr int kLegendWidth = 150;
constexpr int kLegendRow = 22;
constexpr int kFontPixel = 2;

// Must follow the rows drawLegend draws, or the last ones are cut off: the title and seven
// features make 8, and a run adds three marks and two rows for the speed bar and its words. With a
// run and a ghost that is 22 * 13 + 22 + 10 = 318 pixels.
int legendHeight(bool withRun, bool withGhost) { return kLegendRow * (withRun ? 13 : 8) + (withGhost ? kLegendRow : 0) + 10; }

// The ghost's path: purple (no speed colour is) and thinner, under the run's, so the two read
// apart where they meet.
constexpr float kGhostR = 0.5f, kGhostG = 0.25f, kGhostB = 0.8f;

// A key on the right of the map: what each icon and mark means and the speed colours.
void drawLegend(Canvas& c, int x0, int level, bool withRun, bool withGhost) {
    // Fills the strip opaquely, covering whatever shapes, icons or paths ran over into it from the
    // map; the legend therefore has to be drawn last.
    for (int y = 0; y < c.h; ++y)
        for (int x = x0; x < c.w; ++x) c.blend(x, y, 0.12f, 0.12f, 0.12f, 1);
    const float u = 5;
    int y = 8;
    c.text(x0 + 10, y, "LEVEL " + std::to_string(level), kFontPixel, 1, 1, 1);
    y += kLegendRow;
    const std::pair<MapFeature::Kind, const char*> features[] = {
        {MapFeature::Kind::Start, "START"},     {MapFeature::Kind::Stop, "STOP"},
        {MapFeature::Kind::Finish, "FINISH"},   {MapFeature::Kind::Light, "LIGHT"},
        {MapFeature::Kind::Star, "STAR"},       {MapFeature::Kind::Savepoint, "SAVE"},
        {MapFeature::Kind::Crashpoint, "CRASH"},
    };
    // Takes y by reference, so each call writes on the current row. The 5 is half the height of
    // the 10-pixel letters, which centres them in the row.
    auto label = [&](const char* t) { c.text(x0 + 34, y + kLegendRow / 2 - 5, t, kFontPixel, 0.9f, 0.9f, 0.9f); };
    for (const auto& [kind, name] : features) {
        drawFeature(c, kind, static_cast<float>(x0 + 18), static_cast<float>(y + kLegendRow / 2), u);
        label(name);
        y += kLegendRow;
    }
    if (!withRun) return;
    const std::pair<TraceMark::Kind, const char*> marks[] = {
        {TraceMark::Kind::StopServed, "SERVED"}, {TraceMark::Kind::RedLight, "RED RUN"}, {TraceMark::Kind::Hit, "HIT"}};
    for (const auto& [kind, name] : marks) {
        // Drawn smaller than the features because the ring is 2.2 units in radius: at the full 5
        // pixels it would be 22 across and fill the whole row.
        drawMark(c, kind, static_cast<float>(x0 + 18), static_cast<float>(y + kLegendRow / 2), u * 0.8f);
        label(name);
        y += kLegendRow;
    }
    // The speed colours, 0 to the top colour's speed, as a bar.
    const int barX = x0 + 10, barW = kLegendWidth - 20;
    for (int i = 0; i < barW; ++i) {
        float r, g, b;
        // Dividing by barW - 1 makes the last column exactly the top speed.
        speedColour(kFastMetresPerSecond * static_cast<float>(i) / static_cast<float>(barW - 1), r, g, b);
        for (int dy = 0; dy < 8; ++dy) c.blend(barX + i, y + 4 + dy, r, g, b, 1);
    }
    y += kLegendRow - 4;
    c.text(barX, y, "SLOW", kFontPixel, 0.9f, 0.9f, 0.9f);
    // Right-aligned with the bar: four letters of 8 pixels, less the space after the last one, are
    // 30 pixels wide.
    c.text(barX + barW - 4 * 4 * kFontPixel + kFontPixel, y, "FAST", kFontPixel, 0.9f, 0.9f, 0.9f);
    if (!withGhost) return;
    y += kLegendRow;
    c.line(static_cast<float>(x0 + 8), static_cast<float>(y + kLegendRow / 2), static_cast<float>(x0 + 28),
           static_cast<float>(y + kLegendRow / 2), 3, kGhostR, kGhostG, kGhostB);
    label("GHOST");
}

}  // namespace

// Reads the scene as it stands at the call, so the level must be loaded and its objects switched
// on first; hidden objects and disabled renderers are left out.
LevelLayout captureLevelLayout(int level) {
    LevelLayout l;
    l.level = level;
    for (const MeshRenderer* m : MeshRenderer::all()) {
        const GameObject* g = m ? m->gameObject() : nullptr;
        if (!g || !m->isActiveAndEnabled() || g->layer == kMinimapLayer || moves(*g)) continue;
        l.shapes.push_back(shapeOf(*m));
    }
    // Lower tops first; where tops meet (a road on the ground), the larger shape goes under.
    std::stable_sort(l.shapes.begin(), l.shapes.end(), [](const MapShape& a, const MapShape& b) {
        if (std::fabs(a.top - b.top) > 1e-3f) return a.top < b.top;
        return a.area > b.area;
    });
    auto add = [&](MapFeature::Kind k, const GameObject& g) {
        Vec3 p = g.transform().position();
        l.features.push_back({k, p.x, p.z});
    };
    for (GameObject* g : Engine::get().objects()) {
        // Objects already marked for destruction may still be in the list, and are skipped so that
        // they leave no icon.
        if (!g || g->pendingDestroy() || !g->activeInHierarchy()) continue;
        if (g->compareTag("Parkingslot")) add(MapFeature::Kind::Stop, *g);
        else if (g->compareTag("Finishpoint")) add(MapFeature::Kind::Finish, *g);
        else if (g->compareTag("Star")) add(MapFeature::Kind::Star, *g);
        else if (g->compareTag("Savepoint")) add(MapFeature::Kind::Savepoint, *g);
        else if (g->compareTag("Crashpoint")) add(MapFeature::Kind::Crashpoint, *g);
        // Tested apart from the tag chain, since a light is known by its component: an object with
        // one of the tags above can get a light icon as well.
        if (g->getComponent<CheckSignal>()) add(MapFeature::Kind::Light, *g);
    }
    // Added last, so the start is drawn over any other icon at the same place. Without a bus there
    // is no start icon.
    if (CheckTrigger* bus = CheckTrigger::Obj.get()) add(MapFeature::Kind::Start, *bus->gameObject());
    return l;
}

// Thins the recorded poses and works out each point's speed from the pose kept before it.
std::vector<TracePoint> ghostPath(const GhostTrack& track) {
    std::vector<TracePoint> path;
    // A point every tenth of a second or so is as fine as the run's own path.
    constexpr double kEvery = 0.1;
    // Far before any pose's time, so the first pose is kept.
    double last = -1e9;
    const GhostPose* before = nullptr;
    for (const GhostPose& p : track.poses) {
        // The last pose is kept however close it follows, so the path ends where the ghost did:
        // poses at 0, 0.05, 0.12 and 0.15 s leave 0, 0.12 and 0.15. The address comparison needs p
        // to be a reference into the track, as it is.
        if (p.t - last < kEvery && &p != &track.poses.back()) continue;
        float speed = 0;
        // The first point, and one whose time has not advanced, keep speed 0, which avoids
        // dividing by zero. Otherwise 2 m in 0.1 s gives 20 m/s.
        if (before && p.t > before->t)
            speed = static_cast<float>(static_cast<double>(distance(p.position, before->position)) / (p.t - before->t));
        path.push_back({p.position.x, p.position.z, speed});
        last = p.t;
        before = &p;
    }
    return path;
}

// trace may be null, for the level alone. On failure it returns false, with the reason in error.
bool writeMapPng(const LevelLayout& layout, const RunTrace* trace, const std::filesystem::path& file, std::string& error) {
    // The picture frames the level's features and the path, not the whole ground.
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    auto grow = [&](float x, float z) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    };
    for (const MapFeature& f : layout.features) grow(f.x, f.z);
    if (trace) {
        for (const TracePoint& p : trace->path) grow(p.x, p.z);
        for (const TracePoint& p : trace->ghost) grow(p.x, p.z);
        for (const TraceMark& m : trace->marks) grow(m.x, m.z);
    }
    // Nothing was framed, so the bounds are still inside out; the origin stands in, and with the
    // margins the picture covers 60 m by 60 m.
    if (minX > maxX) grow(0, 0);
    minX -= kMarginMetres, maxX += kMarginMetres, minZ -= kMarginMetres, maxZ += kMarginMetres;

    Canvas c;
    const float extent = std::max(maxX - minX, maxZ - minZ);
    // Aims the longer side at 1000 pixels within limits: 400 m gives 2.5 pixels a metre, 100 m
    // would give 10 and is held to 8, and 2000 m is held to 1 and comes out 2000 pixels long.
    c.scale = std::clamp(kLongSidePixels / extent, 1.0f, 8.0f);
    // The key sits in a strip of its own on the right, so it never hides the level.
    const int legendX = static_cast<int>(std::ceil((maxX - minX) * c.scale));
    c.w = legendX + kLegendWidth;
    // A path needs two points to show as a line; with fewer, the legend has no ghost row either.
    const bool withGhost = trace && trace->ghost.size() > 1;
    // A low, wide level still gets enough height for the whole legend; the spare rows fall below
    // the map.
    c.h = std::max(legendHeight(trace != nullptr, withGhost), static_cast<int>(std::ceil((maxZ - minZ) * c.scale)));
    c.minX = minX, c.maxZ = maxZ;
    // Sized from w and h, so it has to come after both. What no shape covers stays this dark grey.
    c.px.assign(static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 3, 30);

    // Painted in the layout's order, lowest first, so translucent shapes mix with what lies
    // beneath them.
    for (const MapShape& s : layout.shapes) {
        if (s.form == MapShape::Form::Quad) {
            float q[4][2];
            for (int i = 0; i < 4; ++i) q[i][0] = c.toX(s.pts[i][0]), q[i][1] = c.toY(s.pts[i][1]);
            c.polygon(q, 4, s.r, s.g, s.b, s.a);
        } else {
            c.ellipse(c.toX(s.cx), c.toY(s.cz), s.rx * c.scale, s.rz * c.scale, s.r, s.g, s.b, s.a);
        }
    }

    // Icons keep a readable size whatever the scale.
    const float u = std::max(4.0f, 2.0f * c.scale);
    for (const MapFeature& f : layout.features) drawFeature(c, f.kind, c.toX(f.x), c.toY(f.z), u);

    if (trace) {
        const float width = std::max(3.0f, 0.8f * c.scale);
        // Starting at 1 joins each point to the one before, and an empty or single-point path
        // draws nothing.
        for (size_t i = 1; i < trace->ghost.size(); ++i) {
            const TracePoint& a = trace->ghost[i - 1];
            const TracePoint& b = trace->ghost[i];
            c.line(c.toX(a.x), c.toY(a.z), c.toX(b.x), c.toY(b.z), width * 0.6f, kGhostR, kGhostG, kGhostB);
        }
        for (size_t i = 1; i < trace->path.size(); ++i) {
            const TracePoint& a = trace->path[i - 1];
            const TracePoint& b = trace->path[i];
            float r, g, bl;
            // A segment has one colour, from the mean speed of its ends.
            speedColour((a.speed + b.speed) / 2, r, g, bl);
            c.line(c.toX(a.x), c.toY(a.z), c.toX(b.x), c.toY(b.z), width, r, g, bl);
        }
        for (const TraceMark& m : trace->marks) drawMark(c, m.kind, c.toX(m.x), c.toY(m.z), u);
    }
    drawLegend(c, legendX, layout.level, trace != nullptr, withGhost);

    // Encoded in memory and written here: stb's own file writer reports success even when the
    // disk filled up halfway and left a cut picture.
    std::string png;
    // Has no captures because stb takes a plain function pointer; the string arrives through the
    // context argument. Appending keeps it right if the data comes in several pieces.
    auto collect = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // The last argument is the bytes from one row to the next, three a pixel, matching the
    // unpadded buffer.
    if (!stbi_write_png_to_func(collect, &png, c.w, c.h, 3, c.px.data(), c.w * 3)) {
        error = "cannot encode the map of " + file.string();
        return false;
    }
    return writeWholeFile(file, png, error);
}

}  // namespace kb::app
