// The ghost of the level's best run: a see-through copy of the player's bus that drives that run
// beside the live one, and the gap to it as each stop is served ("GHOST +2.4 S" behind, "-2.4 S"
// ahead). It is only drawn: it has no collider and no body, and the world's hash leaves its
// objects out, so a run plays the same with it or without it. The track comes from whoever
// installs `Findtrack` (the game simulates the best run's record once; the ghost never does).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "level/GhostTrack.h"

namespace kb {
class Text;
}

class Ghostbus : public kb::Component {
public:
    kb::Ref<kb::Text> Gaptext;          // the gap at each stop, for Gapseconds
    float Gapseconds = 4;
    float Alpha = 0.35f;                // how solid the ghost is drawn
    kb::Color Aheadcolor{0.55f, 0.95f, 0.45f, 1};
    kb::Color Behindcolor{1, 0.5f, 0.15f, 1};

    // Read-outs.
    bool Shown = false;                 // a ghost is driving this run
    float Lastgap = 0;                  // seconds behind the ghost at the last stop (negative: ahead)

    static inline kb::Ref<Ghostbus> Obj;  // the current level's

    // The track of the best run of `level`, into `out`: 1 when it is there, 0 while it is still
    // being made (ask again later), -1 when the level has none to show.
    static inline std::function<int(int level, GhostTrack& out)> Findtrack;

    // Game seconds since this level began: the clock a ghost track is timed by.
    double Leveltime() const;
    bool Levelstarted() const { return started_; }
    // When this run served each stop and finished, in level seconds, as this component saw them
    // (the moment a ghost's gap is taken): a track made from this run holds these.
    const std::vector<double>& Stopsseen() const { return stopsSeen_; }
    double Finishseen() const { return finishSeen_; }
    // The track the ghost drives, once it has one; else null.
    const GhostTrack* Drawntrack() const { return haveTrack_ ? &track_ : nullptr; }
    // The ghost's root while it is shown, else null.
    const kb::GameObject* Ghostobject() const { return root_.get(); }
    // An object of a ghost (its root or a part): the world's hash leaves these out.
    static bool Owns(const kb::GameObject& g);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void reflect(kb::ClassBuilder<Ghostbus>& c);

private:
    void askForTrack();
    void build();
    void showGap(int stop);
    void watchRun();

    GhostTrack track_;
    kb::Ref<kb::GameObject> root_;
    double start_ = 0;
    bool started_ = false;
    bool wanted_ = false;     // ghosts are on and a track may come
    bool haveTrack_ = false;
    float askAgainIn_ = 0;
    float gapLeft_ = 0;
    int stops_ = 0;
    bool finishShown_ = false;
    std::vector<double> stopsSeen_;
    double finishSeen_ = -1;
};
