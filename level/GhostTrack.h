// Where the best run's bus was, as simulating its record yields it: the bus's pose at moments of
// the level's own clock (game seconds since the level began), and the clock at each stop served.
// A ghost drawn from it is only a picture of that run; nothing of it is simulated again.
#pragma once

#include <vector>

#include "engine/core/Math.h"

struct GhostPose {
    double t = 0;  // level seconds
    kb::Vec3 position;
    kb::Quat rotation;
};

struct GhostTrack {
    std::vector<GhostPose> poses;   // in time order
    std::vector<double> stopTimes;  // level seconds at which stop 1, 2, ... was served
    double finishTime = -1;         // when the run completed; -1 when it did not
    bool empty() const { return poses.empty(); }
};

// The pose at level time `t`: between two samples it is interpolated, before the first and after
// the last it stands at that end. The track must not be empty.
GhostPose ghostPoseAt(const GhostTrack& track, double t);

// The live run's gap to the ghost at stop `stop` (1-based) served at level time `t`: positive
// when the live bus is behind. False when the ghost never served that stop.
bool ghostGapAtStop(const GhostTrack& track, int stop, double t, double& gap);
