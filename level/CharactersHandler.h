// The passenger group of a level: at a stop, the riders for it get off, then the stop's waiting
// group walks to the bus's door as far as the bus has room.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

class Charactermove;
class CheckTrigger;

class CharactersHandler : public kb::Component {
public:
    static inline kb::Ref<CharactersHandler> Obj;     // set on its first frame
    std::vector<kb::Ref<Charactermove>> _Allchars;    // every passenger, in calling order
    static inline int CheckCharacterLevel = 1;        // the boarding group that is called

    // Read-outs of the run: riders who got off at their stops, and passengers a stop's call left
    // waiting (the bus was full, or they need the bus to kneel and it did not).
    int Alightedcount = 0;
    int Leftwaiting = 0;
    int Lastleftwaiting = 0;  // left waiting at the last stop served

    void Start() override;
    void MoveCharactersIntoBhogie();

    // Sends the riders whose destination is `stop` out of the door; returns how many.
    int Alightat(int stop, const CheckTrigger& bus);
    // Every rider sent out is clear of the doorway.
    bool Alightingdone(const CheckTrigger& bus) const;
    // Riders on the bus now (or walking in), and of them those standing.
    int Riding() const;
    // Riders on the bus who get off at `stop` (the guide's "2 GET OFF").
    int Ridingto(int stop) const;
    // A passenger waiting at `stop` who boards only by the ramp.
    bool Needsramp(int stop) const;
    // Passengers who boarded at some point of the run.
    int Carried() const;

    static void reflect(kb::ClassBuilder<CharactersHandler>& c);

    // Metres from the door a rider getting off walks to, and how far it must be to be clear.
    static constexpr float kAlightAway = 4.0f;
    static constexpr float kDoorwayClear = 1.2f;
};
