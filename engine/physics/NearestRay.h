// A ray query over Bullet's dynamic-tree broadphase that visits the candidates nearest first and
// skips every branch the ray enters beyond the nearest hit found so far. Bullet's own rayTest
// walks every box along the whole ray (it reads the callback's m_lambda_max once, at the start),
// so a long sensor ray in dense traffic pays for every car behind the first.
//
// The callback is a btBroadphaseRayCallback prepared for the ray (direction inverse and signs set);
// its process() may lower m_lambda_max to the nearest hit so far, which prunes what follows.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <utility>
#include <vector>

namespace kb {

// Where the ray enters the box within [0, limit], or false.
inline bool rayEntersBox(const btVector3& from, const btVector3& inverse, const btVector3& mins, const btVector3& maxs,
                         btScalar limit, btScalar& enter) {
    btScalar tmin = 0, tmax = limit;  // from the origin up to the limit
    for (int i = 0; i < 3; ++i) {
        btScalar t1 = (mins[i] - from[i]) * inverse[i], t2 = (maxs[i] - from[i]) * inverse[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    enter = tmin;
    return true;
}

// `sets` picks the trees walked: bit 0 the moving objects' tree, bit 1 the resting ones'.
inline void nearestRayTest(btDbvtBroadphase& broadphase, const btVector3& from, btBroadphaseRayCallback& callback,
                           unsigned sets = 3u) {
    struct Entry {
        const btDbvtNode* node;
        btScalar enter = 0;
    };
    // Kept between calls, and sized at the first for far deeper trees than a level builds (the
    // walk holds at most one entry a level of the tree, plus one), so a ray that first meets a
    // deeper stretch of the tree in play allocates nothing.
    static std::vector<Entry> stack;
    if (stack.capacity() < 256) stack.reserve(256);
    const btVector3& inv = callback.m_rayDirectionInverse;
    for (unsigned k = 0; k < 2; ++k) {
        if (!(sets & (1u << k))) continue;
        const btDbvtNode* root = broadphase.m_sets[k].m_root;
        btScalar enter = 0;
        if (!root || !rayEntersBox(from, inv, root->volume.Mins(), root->volume.Maxs(), callback.m_lambda_max, enter))
            continue;
        stack.clear();
        stack.push_back({root, enter});
        while (!stack.empty()) {
            const Entry e = stack.back();
            stack.pop_back();
            if (e.enter > callback.m_lambda_max) continue;  // the nearest hit is closer than this branch
            if (e.node->isleaf()) {
                callback.process(static_cast<const btBroadphaseProxy*>(e.node->data));
                continue;
            }
            const btDbvtNode* a = e.node->childs[0];
            const btDbvtNode* b = e.node->childs[1];
            btScalar ta = 0, tb = 0;
            const bool hitA = rayEntersBox(from, inv, a->volume.Mins(), a->volume.Maxs(), callback.m_lambda_max, ta);
            const bool hitB = rayEntersBox(from, inv, b->volume.Mins(), b->volume.Maxs(), callback.m_lambda_max, tb);
            // The nearer child goes on top, so it is searched first.
            if (hitA && hitB) {
                if (ta <= tb) {
                    stack.push_back({b, tb});
                    stack.push_back({a, ta});
                } else {
                    stack.push_back({a, ta});
                    stack.push_back({b, tb});
                }
            } else if (hitA) {
                stack.push_back({a, ta});
            } else if (hitB) {
                stack.push_back({b, tb});
            }
        }
    }
}

}  // namespace kb
