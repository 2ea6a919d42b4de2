// Level bootstrap: turns the menu's level and bus selections into a running level (level group
// on, bus spawned and placed, camera told), then watches the cargo count.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

class Leveltarget : public kb::Component {
public:
    std::vector<kb::Ref<kb::GameObject>> Levels;           // "Level" + number, inactive in the scene
    std::vector<kb::Ref<kb::GameObject>> Playerpositions;  // "Playerpos" + number
    kb::Ref<kb::GameObject> Playerobj;                     // replaced by the spawned bus
    kb::Ref<kb::GameObject> Mapbaseset;

private:
    int count = 0;  // index of the selected start point

public:
    static inline kb::Ref<kb::GameObject> Instantiateplayerobj;  // the bus of the current level
    static inline int GoodsCount = 0;                            // cargo still on board

private:
    bool isGameStart = false;  // cargo watch armed

public:
    void Awake() override;
    void Start() override;
    void Update() override;

    static void reflect(kb::ClassBuilder<Leveltarget>& c);
};
