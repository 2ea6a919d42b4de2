// KeepAlive (scene data: no fields): its object survives every later scene load.
// The mark is made when the component is created, whether or not the object is active then.
// Only root objects are kept, so a child carrying it is made a root (keeping its world pose).
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class KeepAlive : public Component {
public:
    void OnCreated() override;
    static void reflect(ClassBuilder<KeepAlive>& c);
};

}  // namespace kb
