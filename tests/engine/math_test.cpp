/*
 * Checks that Euler angles survive conversion to a quaternion and back.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace kb;

TEST(Math, EulerRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 90, 0}, {45, 135, 270}, {350, 10, 5}, {89, 0, 0}, {0, 0, 180}};
    for (const Vec3& e : cases) {
        Vec3 back = toEuler(fromEuler(e));
        // Compares rotations, since different angles can mean the same one: 350 equals -10.
        Quat a = fromEuler(e), b = fromEuler(back);
        EXPECT_LT(angleBetween(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}
