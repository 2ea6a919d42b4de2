// A curve given as points (x rising), read by straight lines between them and held flat past
// either end: the drivetrain's and the steering's tuning tables.
#pragma once

#include <cstddef>

namespace kb {

struct CurvePoint {
    float x, y;
};

template <size_t N>
float readCurve(const CurvePoint (&pts)[N], float x) {
    if (x <= pts[0].x) return pts[0].y;
    for (size_t k = 1; k < N; ++k) {
        if (x <= pts[k].x) {
            const float t = (x - pts[k - 1].x) / (pts[k].x - pts[k - 1].x);
            return pts[k - 1].y + (pts[k].y - pts[k - 1].y) * t;
        }
    }
    return pts[N - 1].y;
}

}  // namespace kb
