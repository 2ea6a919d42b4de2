/*
 * Hands out object slots, reusing the most recently freed one first, and retires a slot by raising
 * its generation before it can be taken again.
 */
#include "engine/core/Object.h"

namespace kb {

namespace {
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> v;
    return v;
}
}  // namespace

ObjectId ObjectTable::allocate() {
    auto& g = gens();
    auto& f = freeSlots();
    if (!f.empty()) {
        uint32_t slot = f.back();
        f.pop_back();
        return {slot, g[slot]};
    }
    g.push_back(1);
    return {static_cast<uint32_t>(g.size() - 1), 1};
}

void ObjectTable::release(ObjectId id) {
    auto& g = gens();
    if (!alive(id)) return;
    uint32_t next = g[id.slot] + 1;
    // A counter that wraps skips 0, which means no object.
    if (next == 0) next = 1;
    g[id.slot] = next;
    freeSlots().push_back(id.slot);
}

}  // namespace kb
