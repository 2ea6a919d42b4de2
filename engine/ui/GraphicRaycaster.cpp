/*
 * Finds the button under a window point from the finished layout. It searches elements from front
 * to back for the first touch target, then climbs that element's parents to a button.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace kb {

Button* GraphicRaycaster::hitTest(const UiLayout& layout, float x, float y) {
    const auto& els = layout.elements();
    // The layout is in draw order, so walking it backwards meets the topmost element first.
    for (size_t i = els.size(); i-- > 0;) {
        const UiElement& e = els[i];
        // Elements of an untouchable canvas are passed over, so they don't block what lies
        // beneath.
        if (!layout.canvases()[static_cast<size_t>(e.canvas)].touchable) continue;
        bool target = (e.image && e.image->raycastTarget) || (e.text && e.text->raycastTarget) || e.scrollbar;
        if (!target || !e.contains(x, y)) continue;
        // The topmost target takes the press, whether or not a button is above it.
        Canvas* root = layout.canvases()[static_cast<size_t>(e.canvas)].canvas;
        for (GameObject* g = e.object; g; g = g->parent()) {
            // The nearest button decides: if it can't be pressed, the climb ends without trying
            // one further up.
            if (auto* b = g->getComponent<Button>()) return b->pressable() ? b : nullptr;
            if (root && g == root->gameObject()) break;
        }
        return nullptr;
    }
    return nullptr;
}

void GraphicRaycaster::reflect(ClassBuilder<GraphicRaycaster>&) {}

}  // namespace kb

KB_COMPONENT_NAMED(kb::GraphicRaycaster, GraphicRaycaster);
