// The laid-out UI of the current scene: every visible element of every enabled canvas in draw
// order (back to front), with its rectangle in window pixels. The renderer draws this list and
// the raycaster hit-tests it, so what is drawn is exactly what can be touched. Inactive objects
// and anything under a zero scale are left out, children included.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace kb {

class GameObject;
class Canvas;
class RectTransform;
class Image;
class Text;
class Button;
class Scrollbar;

struct UiElement {
    GameObject* object = nullptr;
    Image* image = nullptr;          // enabled graphics only
    Text* text = nullptr;
    Scrollbar* scrollbar = nullptr;
    int canvas = 0;                  // index into UiLayout::canvases()
    // Window pixels, y down: the rectangle's corners (bottom-left, bottom-right, top-right,
    // top-left as authored) and its bounding box.
    float cornerX[4]{}, cornerY[4]{};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float width = 0, height = 0;     // the rectangle's size in window pixels
    float angle = 0;                 // rotation on screen, degrees counter-clockwise
    float pixelScale = 1;            // window pixels per reference unit here (font sizes)

    // Whether the window point lies inside the (possibly rotated) rectangle; u, v get its place
    // in the rectangle (0..1, v from the bottom).
    bool contains(float x, float y, float* u = nullptr, float* v = nullptr) const;
};

struct UiCanvas {
    Canvas* canvas = nullptr;
    bool touchable = false;  // has an enabled GraphicRaycaster
    float scaleFactor = 1;
};

class UiLayout {
public:
    // Lays out the current scene's canvases for a window of this size in pixels.
    void build(float windowWidth, float windowHeight);
    const std::vector<UiElement>& elements() const { return elements_; }
    const std::vector<UiCanvas>& canvases() const { return canvases_; }
    float windowWidth() const { return width_; }
    float windowHeight() const { return height_; }
    // The element of an object, or null when it is not laid out (hidden, or not UI).
    const UiElement* find(const GameObject* go) const;

private:
    struct Frame;
    void visit(GameObject* go, const Frame& parent, int canvasIndex);

    std::vector<UiElement> elements_;
    std::vector<UiCanvas> canvases_;
    float width_ = 0, height_ = 0;
};

}  // namespace kb
