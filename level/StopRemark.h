// The short remarks of a run: "ON TIME", "RUNNING EARLY" or "LATE" as each stop is served, the
// fare of each passenger who boards, how many a full bus left waiting, and doors left open as
// the bus moved off. A stop is on time when
// it is served within its share of the level's countdown (stop k of n is due after k / (n + 1) of
// it), early when served more than half a share before that. Each boarding passenger pays a fare,
// the level's reward split over its passengers: the takings of the run, shown here and on the
// complete screen, which still pays the wallet the level's reward as it always has.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}
class Charactermove;

class StopRemark : public kb::Component {
public:
    kb::Ref<kb::Text> Remarktext;       // its object is shown for Showseconds
    kb::Ref<kb::Text> Faretext;
    float Showseconds = 2.5f;
    // The remark's colour says it before the words do: green on time, orange late.
    kb::Color Ontimecolor{0.55f, 0.95f, 0.45f, 1};
    kb::Color Latecolor{1, 0.5f, 0.15f, 1};
    kb::Color Earlycolor{0.45f, 0.75f, 1, 1};

    // Read-outs.
    std::string Lastremark;             // "ON TIME" / "RUNNING EARLY" / "LATE" / "DOORS OPEN" / ""
    int Ontimestops = 0;
    int Latestops = 0;
    int Earlystops = 0;                 // counted among the on-time ones too
    int Farescollected = 0;
    int Seated = 0;
    int Fare = 0;                       // per passenger

    void Start() override;
    void Update() override;

    static void reflect(kb::ClassBuilder<StopRemark>& c);

    // Seconds after the level start by which stop `k` (1-based) of `n` is on time.
    static int dueSeconds(int k, int n, int countdown);
    // Served before this many seconds after the start, stop `k` of `n` runs early.
    static int earlyBefore(int k, int n, int countdown);

private:
    void show(kb::Text* t, const char* s, float& left);
    int countSeated() const;

    std::vector<kb::Ref<Charactermove>> passengers_;
    int stops_ = 0;
    int leftWaiting_ = 0;
    int doorWarnings_ = 0;
    bool waitingShown_ = false;  // the fare line tells of passengers left waiting
    int countdown_ = -1;                // the level's starting countdown, read on the first frame
    float remarkLeft_ = 0;
    float fareLeft_ = 0;
};
