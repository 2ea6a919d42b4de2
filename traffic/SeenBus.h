// What the AI drivers see of the player's bus this frame: its box on the road (and its rear half's,
// for an articulated bus), how it moves and which way it indicates. The bus is the scene's object tagged "Player" with a box collider; the
// first driver to look in a frame takes the reading, the others share it.
#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "traffic/BusGap.h"

class SeenBus {
public:
    bool present = false;
    traffic::Footprint box;
    // An articulated bus's rear half, a body of its own behind the joint: its box and how it moves.
    bool hasRear = false;
    traffic::Footprint rear;
    int indicating = 0;  // -1 left, +1 right, 0 neither (hazards ask for nothing)
    kb::GameObject* object() const { return present ? bus_.get() : nullptr; }
    kb::GameObject* rearObject() const { return present && hasRear ? rear_.get() : nullptr; }

    // This frame's reading (taken on the first call in a frame, and again once its bus is gone).
    static const SeenBus& now();
    // The last reading taken, as it was (in a contact report: how things stood before the step).
    static const SeenBus& lastReading();

private:
    void read(uint64_t frame);
    kb::Ref<kb::GameObject> bus_;
    kb::Ref<kb::GameObject> rear_;
    uint64_t frame_ = UINT64_MAX;
    uint64_t lookedAt_ = 0;  // the last frame the scene was searched for a bus
};
