// The garage's read-out of the bus on show: its name, top speed, pull from standstill, brakes
// and seats, each figure with a bar against the best of the fleet. The figures are worked out
// from the bus table (the same rows the bus templates drive with), entry i for garage bus i.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Image;
class Text;
}  // namespace kb
class Upgradepage;

class Busstats : public kb::Component {
public:
    kb::Ref<Upgradepage> Garage;
    std::vector<std::string> Names;
    std::vector<int> Topspeeds;        // km/h
    std::vector<float> Zeroto50s;      // seconds from standstill to 50 km/h at full throttle
    std::vector<float> Stopdistances;  // metres to a standstill from 50 km/h at full brake
    std::vector<int> Seats;
    kb::Ref<kb::Text> _Nametext;
    kb::Ref<kb::Text> _Speedtext;
    kb::Ref<kb::Text> _Acceltext;
    kb::Ref<kb::Text> _Braketext;
    kb::Ref<kb::Text> _Seatstext;
    kb::Ref<kb::Image> Speedbar;
    kb::Ref<kb::Image> Accelbar;
    kb::Ref<kb::Image> Brakebar;
    kb::Ref<kb::Image> Seatsbar;

    int Shownbus = -1;  // read-out: the garage index the read-out is for

    void OnEnable() override;
    void Update() override;
    void Refresh();

    static void reflect(kb::ClassBuilder<Busstats>& c);
};
