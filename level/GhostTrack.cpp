/*
 * Reads a recorded track: a pose blended between samples, and a time gap looked up by stop.
 */
#include "level/GhostTrack.h"

#include <algorithm>

GhostPose ghostPoseAt(const GhostTrack& track, double t) {
    const std::vector<GhostPose>& p = track.poses;
    if (t <= p.front().t) return p.front();
    if (t >= p.back().t) return p.back();
    // The end checks leave t strictly inside, so both neighbours exist; 1.2 between samples at 1.0
    // and 1.5 gives f = 0.4.
    auto after = std::upper_bound(p.begin(), p.end(), t, [](double v, const GhostPose& s) { return v < s.t; });
    const GhostPose& b = *after;
    const GhostPose& a = *(after - 1);
    const double span = b.t - a.t;
    const float f = span > 0 ? static_cast<float>((t - a.t) / span) : 0.0f;
    return {t, kb::lerp(a.position, b.position, f), kb::slerp(a.rotation, b.rotation, f)};
}

bool ghostGapAtStop(const GhostTrack& track, int stop, double t, double& gap) {
    // On false, gap keeps the caller's value.
    if (stop < 1 || static_cast<size_t>(stop) > track.stopTimes.size()) return false;
    gap = t - track.stopTimes[static_cast<size_t>(stop) - 1];
    return true;
}
