// On a stop or finish zone: hides the zone's marker and map icon once the zone is served, and
// knows the zone's bay, the painted rectangle a bus must stand on to be served.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "level/StopBay.h"

class CheckMapobject;

class Parkingslot : public kb::Component {
public:
    kb::Ref<kb::GameObject> Finishpointanim;
    kb::Ref<CheckMapobject> _Checkmapobjref;
    // The passengers (by their Level) who board when this stop is served. 0: the group that is
    // already called, for zones that name none.
    int Boardinggroup = 0;
    // The bay in the zone's own space: its centre and its size (x across, z along; y unused).
    // A size of zero makes the zone's box collider the bay.
    kb::Vec3 Baycenter;
    kb::Vec3 Baysize;

    void Disablefinishpointanim();
    // The bay on the ground, in world space.
    GroundRect bay() const;

    static void reflect(kb::ClassBuilder<Parkingslot>& c);
};
