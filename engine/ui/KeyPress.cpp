/*
 * Turns a physical key into a button press. pressKey offers the key to a capture, translates it,
 * handles the camera key, then has shortcutButton search the layout from front to back.
 */
#include "engine/ui/KeyPress.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/KeyMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiLayout.h"

namespace kb {

bool sameKeyName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

Button* shortcutButton(const UiLayout& layout, std::string_view keyName) {
    const auto& els = layout.elements();
    for (size_t i = els.size(); i-- > 0;) {
        const UiElement& e = els[i];
        if (!layout.canvases()[static_cast<size_t>(e.canvas)].touchable) continue;
        auto* b = e.object->getComponent<Button>();
        if (!b || !b->pressable()) continue;
        bool listed = false;
        for (const std::string& s : b->shortcuts) listed = listed || sameKeyName(s, keyName);
        if (!listed) continue;
        // The middle of the bounding box is also the rectangle's centre when it is rotated.
        const float cx = (e.minX + e.maxX) / 2, cy = (e.minY + e.maxY) / 2;
        if (cx < 0 || cy < 0 || cx > layout.windowWidth() || cy > layout.windowHeight()) continue;
        // The hit test must come back to this same button; if something covers its centre, the
        // search goes on to buttons further back.
        if (GraphicRaycaster::hitTest(layout, cx, cy) == b) return b;
    }
    return nullptr;
}

bool pressKey(const UiLayout& layout, std::string_view physical) {
    // A captured key stops here, so it neither switches the camera nor runs a button.
    if (KeyMap::offerCapture(physical)) return false;
    const std::string_view keyName = KeyMap::translate(physical);
    if (keyName.empty()) return false;
    if (sameKeyName(keyName, "C")) Input::pressCameraSwitch();
    Button* b = shortcutButton(layout, keyName);
    return b && b->press();
}

}  // namespace kb
