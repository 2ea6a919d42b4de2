// Draws the laid-out UI through Dear ImGui's draw lists (its fonts and its stock OpenGL3
// backend): images as tinted quads or sprites with horizontal or radial fills, texts in their
// sizes, colours and alignments, scroll bars. Nothing here decides what is visible: that is
// UiLayout's list.
#pragma once

#include <epoxy/gl.h>

#include "engine/render/TextureCache.h"

struct ImDrawList;
struct ImFont;

namespace kb {
class Image;
class UiLayout;
}

namespace kb::render {

class UiRenderer {
public:
    // Loads the UI font (a system TrueType face when there is one, else ImGui's own).
    void init();
    void draw(const UiLayout& layout, ImDrawList* dl);
    // A one-line notice from the window itself (a screenshot saved), over everything near the
    // top of a width x height frame.
    void drawNotice(ImDrawList* dl, const char* text, float width, float height);
    // A texture that an image shows instead of its sprite this frame (a camera's picture).
    void setImageTexture(const Image* image, GLuint texture) {
        overrideImage_ = image;
        overrideTexture_ = texture;
    }
    TextureCache& textures() { return textures_; }

private:
    TextureCache textures_;
    ImFont* font_ = nullptr;
    float fontBase_ = 13;
    const Image* overrideImage_ = nullptr;
    GLuint overrideTexture_ = 0;
};

}  // namespace kb::render
