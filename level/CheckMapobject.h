// Mini-map icon of a level object: on the object while it is within 150 units of the bus,
// else pulled onto the 150-unit circle around the bus toward it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

class CheckMapobject : public kb::Component {
public:
    kb::Ref<kb::GameObject> Playerobj;
    kb::Ref<kb::GameObject> Iconobj;
    bool Dontchecknow = false;  // set for good once the component is disabled

private:
    kb::Vec3 playerpos;
    kb::Vec3 newpos;

public:
    static constexpr float kRadius = 150.0f;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    static void reflect(kb::ClassBuilder<CheckMapobject>& c);
};
