// On a stop or finish zone: hides the zone's marker and map icon once the zone is served.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

class CheckMapobject;

class Parkingslot : public kb::Component {
public:
    kb::Ref<kb::GameObject> Finishpointanim;
    kb::Ref<CheckMapobject> _Checkmapobjref;
    // The passengers (by their Level) who board when this stop is served. 0: the group that is
    // already called, for zones that name none.
    int Boardinggroup = 0;

    void Disablefinishpointanim();

    static void reflect(kb::ClassBuilder<Parkingslot>& c);
};
