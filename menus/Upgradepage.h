// The bus garage: look through the buses one at a time, buy one with cash earned in levels,
// and choose an owned one for the next level. The buses stand in a row in the backdrop; the
// page slides their group along world z, 20 units a bus, so that bus i is in view at z = 20 i.
// Bus i is entry i of Allbuses and Allcosts, character i of the ownership string, and the
// selection value i + 1 that names its template "TRUCK_" + (i + 1).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace kb {
template <class C>
class ClassBuilder;
class Animator;
class Text;
}  // namespace kb
class CheckCash;

class Upgradepage : public kb::Component {
public:
    static constexpr float kStep = 20;       // carousel units per bus
    static constexpr float kSpeed = 0.5f;    // carousel units per physics step

    static inline kb::Ref<Upgradepage> Obj;
    kb::Ref<kb::Animator> _Thisanim;
    std::vector<kb::Ref<kb::GameObject>> Allbuses;  // only its length is used
    std::vector<int> Allcosts;
    kb::Ref<kb::Text> _Pricetext;
    kb::Ref<kb::GameObject> Buybtn;
    kb::Ref<kb::GameObject> Selectbtn;
    kb::Ref<kb::GameObject> Handanim;      // the hint, shown on one opening in the profile's life
    static inline bool IsShownallBuses = false;
    kb::Ref<kb::GameObject> Allbusesgrp;   // the carousel group
    kb::Ref<kb::GameObject> Skipset;
    kb::Ref<kb::GameObject> Blurimage;
    kb::Ref<kb::GameObject> Prev;
    kb::Ref<kb::GameObject> Next;
    kb::Ref<CheckCash> _Checkcashref;
    kb::Ref<kb::GameObject> LevelsPanel;
    kb::Ref<kb::GameObject> Notenoughcash; // shown when a purchase is refused; optional
    static inline kb::Vec3 currentpos{};   // the carousel's position, kept for the whole run
    float Desiredpos = 0;
    bool IsNextButtonClicked = false;
    bool IsPrevButtonClicked = false;
    int count = 0;                         // index of the bus on show

    void Awake() override;
    void FixedUpdate() override;

    void Upgradeup();
    void Upgradedown();
    void Nextclicked();
    void Prevclicked();
    void Checkstatus();
    void Buyvehilcenow();
    void ShowMenuPage();
    void ShowLevelsPage();
    void Skipbuttonclicked();

    static void reflect(kb::ClassBuilder<Upgradepage>& c);

private:
    void CheckVehiclestatus();
    int lastIndex() const { return static_cast<int>(Allbuses.size()) - 1; }
    // The carousel's z stays within 0 and the last bus's place, however many buses there are.
    float farthest() const { return kStep * static_cast<float>(lastIndex() > 0 ? lastIndex() : 0); }
    void placeGroup();

    bool Movenow = false;  // the automatic pass over all buses; nothing in the game starts it
};
