/*
 * Turns the laid-out elements into ImGui draw-list geometry, in list order, so later elements
 * cover earlier ones. For each element the picture goes down first, then the scroll handle, then
 * the text. Pictures and handles are both reduced to convex fans in the element's own 0..1
 * coordinates and mapped to window pixels at the last moment, so fills and aspect fitting need no
 * knowledge of position or rotation. The font is chosen once at start-up and shared by element
 * texts and notices.
 */
#include "engine/render/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiLayout.h"

namespace kb::render {

namespace {

// Segments in a full turn, 7.5 degrees each; it also sizes the point arrays of the radial fill.
constexpr int kRadialSteps = 48;

ImU32 toU32(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// A point of the element's rectangle at (u, v), v from the bottom, in window pixels.
ImVec2 at(const UiElement& e, float u, float v) {
    // Corner 0 is the origin, corner 1 lies along u and corner 3 along v. Corner 2 is not read, so
    // a rotated rectangle works but its sides must be parallel.
    return ImVec2(e.cornerX[0] + u * (e.cornerX[1] - e.cornerX[0]) + v * (e.cornerX[3] - e.cornerX[0]),
                  e.cornerY[0] + u * (e.cornerY[1] - e.cornerY[0]) + v * (e.cornerY[3] - e.cornerY[0]));
}

struct Uv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the part of the rectangle the picture fills
};

// Emits a convex fan (first point the hub) in rectangle coordinates.
// flipV: the texture's rows run bottom-up (a GL render target), unlike a loaded picture's.
void fan(ImDrawList* dl, const UiElement& e, const float* us, const float* vs, int n, ImTextureID tex, bool textured,
         const Uv& box, ImU32 col, bool flipV = false) {
    if (n < 3) return;
    ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    dl->PushTextureID(tex);
    unsigned base = dl->_VtxCurrentIdx;
    // The reserved counts must match the writes below exactly: n points make n - 2 triangles
    // around point 0.
    dl->PrimReserve((n - 2) * 3, n);
    for (int k = 1; k + 1 < n; ++k) {
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + static_cast<unsigned>(k)));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + static_cast<unsigned>(k) + 1));
    }
    for (int k = 0; k < n; ++k) {
        float u = box.u0 + us[k] * (box.u1 - box.u0);
        float v = box.v0 + vs[k] * (box.v1 - box.v0);
        // Texture coordinates come from the unboxed us and vs, so a partial fill crops the picture
        // instead of squeezing it. An untextured fan samples the font atlas's white pixel, which
        // leaves the pure tint.
        ImVec2 uv = textured ? ImVec2(us[k], flipV ? vs[k] : 1 - vs[k]) : white;
        dl->PrimWriteVtx(at(e, u, v), uv, col);
    }
    dl->PopTextureID();
}

void drawPicture(ImDrawList* dl, const UiElement& e, const Image& img, GLuint texture, float texAspect,
                 bool flipV) {
    // Without a texture the font atlas is bound, because the white pixel used for plain colour
    // lives there.
    ImTextureID tex = texture ? reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)) : ImGui::GetIO().Fonts->TexID;
    bool textured = texture != 0;
    Uv box;
    if (textured && img.preserveAspect && texAspect > 0 && e.width > 0 && e.height > 0) {
        // Fits the picture centred inside the rectangle. A square texture in a 200 x 100 element
        // gives 2 > 1, so w = 0.5 and the picture spans u 0.25 to 0.75; in a 100 x 200 element the
        // same happens along v.
        float rectAspect = e.width / e.height;
        if (rectAspect > texAspect) {
            float w = texAspect / rectAspect;
            box.u0 = 0.5f - w / 2;
            box.u1 = 0.5f + w / 2;
        } else {
            float h = rectAspect / texAspect;
            box.v0 = 0.5f - h / 2;
            box.v1 = 0.5f + h / 2;
        }
    }
    float fill = clamp01(img.fillAmount);
    if (fill <= 0) return;
    ImU32 col = toU32(img.color);
    // A complete radial fill is just the whole rectangle, so it takes the quad as well.
    if (img.fillMethod == ImageFillMethod::Horizontal || fill >= 1) {
        const float us[4] = {0, fill, fill, 0};
        const float vs[4] = {0, 0, 1, 1};
        fan(dl, e, us, vs, 4, tex, textured, box, col, flipV);
        return;
    }
    // Radial: clockwise from the top, the sweep's edge run out to the rectangle's border.
    float us[kRadialSteps + 2], vs[kRadialSteps + 2];
    us[0] = vs[0] = 0.5f;
    int steps = static_cast<int>(std::ceil(fill * kRadialSteps));
    if (steps < 1) steps = 1;
    for (int k = 0; k <= steps; ++k) {
        float a = 2 * kPi * fill * static_cast<float>(k) / static_cast<float>(steps);
        float dx = std::sin(a), dy = std::cos(a);
        // Stretches the direction until its longer component is 0.5, which puts the point on the
        // border. At fill 0.25 there are 12 steps and the last angle is a quarter turn, ending at
        // (1, 0.5).
        float t = 0.5f / std::fmax(std::fabs(dx), std::fabs(dy));
        us[k + 1] = 0.5f + dx * t;
        vs[k + 1] = 0.5f + dy * t;
    }
    fan(dl, e, us, vs, steps + 2, tex, textured, box, col, flipV);
}

void drawScrollHandle(ImDrawList* dl, const UiElement& e, const Scrollbar& s) {
    float size = clamp01(s.size), value = clamp01(s.value);
    // The value moves the handle only over the track left free, so it stays inside: size 0.25 and
    // value 0.5 give 0.375 to 0.625.
    float a = value * (1 - size), b = a + size;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    switch (s.direction) {
        case ScrollbarDirection::LeftToRight: u0 = a; u1 = b; break;
        case ScrollbarDirection::RightToLeft: u0 = 1 - b; u1 = 1 - a; break;
        case ScrollbarDirection::BottomToTop: v0 = a; v1 = b; break;
        case ScrollbarDirection::TopToBottom: v0 = 1 - b; v1 = 1 - a; break;
    }
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    fan(dl, e, us, vs, 4, ImGui::GetIO().Fonts->TexID, false, Uv{}, toU32(s.handleColor));
}

}  // namespace

void UiRenderer::init() {
    ImGuiIO& io = ImGui::GetIO();
    for (const char* f : kUiFontFaces) {
        std::error_code ec;
        // Faces that are absent are passed over before ImGui is asked to load them; the first one
        // that loads wins.
        if (!std::filesystem::exists(f, ec)) continue;
        fontBase_ = 48;
        font_ = io.Fonts->AddFontFromFileTTF(f, fontBase_);
        if (font_) break;
    }
    if (!font_) {
        font_ = io.Fonts->AddFontDefault();
        fontBase_ = 13;
    }
}

void UiRenderer::draw(const UiLayout& layout, ImDrawList* dl) {
    ImFont* font = font_ ? font_ : ImGui::GetFont();
    for (const UiElement& e : layout.elements()) {
        if (e.image) {
            GLuint tex = 0;
            float aspect = 0;
            bool rendered = false;
            // The override counts as square for aspect fitting, and as a render target its rows
            // are read bottom-up.
            if (e.image == overrideImage_ && overrideTexture_) {
                tex = overrideTexture_;
                aspect = 1;
                rendered = true;
            } else if (!e.image->sprite.empty()) {
                if (const Texture* t = textures_.sprite(e.image->sprite.name)) {
                    tex = t->id;
                    aspect = t->height ? static_cast<float>(t->width) / static_cast<float>(t->height) : 0;
                }
            }
            if (e.image->color.a > 0 || tex) drawPicture(dl, e, *e.image, tex, aspect, rendered);
        }
        if (e.scrollbar) drawScrollHandle(dl, e, *e.scrollbar);
        if (e.text && !e.text->text.empty() && e.text->color.a > 0) {
            const Text& t = *e.text;
            float size = static_cast<float>(t.fontSize) * e.pixelScale;
            if (size < 1) continue;
            float wrap = e.maxX - e.minX;
            const char* s = t.text.c_str();
            const char* end = s + t.text.size();
            ImVec2 block = font->CalcTextSizeA(size, FLT_MAX, wrap, s, end);
            // The alignment is a 3 x 3 grid counted row by row from the top left: 5 gives column
            // 2, row 1, which is right and middle.
            int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
            float y = row == 0 ? e.minY : row == 1 ? (e.minY + e.maxY - block.y) / 2 : e.maxY - block.y;
            ImU32 c = toU32(t.color);
            // One line at a time, so each is aligned on its own.
            for (const char* line = s; line < end;) {
                const char* nl = line;
                while (nl < end && *nl != '\n') ++nl;
                ImVec2 ls = font->CalcTextSizeA(size, FLT_MAX, wrap, line, nl);
                float x = col == 0 ? e.minX : col == 1 ? (e.minX + e.maxX - ls.x) / 2 : e.maxX - ls.x;
                dl->AddText(font, size, ImVec2(std::floor(x), std::floor(y)), c, line, nl, wrap);
                // An empty line must still move the text down.
                y += ls.y > 0 ? ls.y : size;
                line = nl + 1;
            }
        }
    }
}

void UiRenderer::drawNotice(ImDrawList* dl, const char* text, float width, float height) {
    ImFont* font = font_ ? font_ : ImGui::GetFont();
    // 22 pixels at a height of 720, scaled with the frame but not below 14.
    const float size = std::max(14.0f, 22.0f * height / 720.0f);
    const ImVec2 t = font->CalcTextSizeA(size, FLT_MAX, 0, text);
    const float pad = size * 0.6f;
    const float x = std::floor((width - t.x) / 2), y = std::floor(height * 0.12f);
    dl->AddRectFilled(ImVec2(x - pad, y - pad / 2), ImVec2(x + t.x + pad, y + t.y + pad / 2), IM_COL32(10, 14, 24, 210),
                      size * 0.4f);
    dl->AddText(font, size, ImVec2(x, y), IM_COL32(250, 194, 31, 255), text);
}

}  // namespace kb::render
