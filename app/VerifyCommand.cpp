// kerbside verify FILE: plays a record again headless and prints what it proves (the
// certificate); exit 0 only when every world hash and the outcome are the record's.
#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "app/RecordCheck.h"
#include "engine/core/TextFile.h"
#include "profile/Runrecords.h"

namespace kb::app {

void printCertificate(const RunRecord& r, const RecordCheck& c) {
    const RunOutcome& o = c.outcome;
    std::printf("kerbside run certificate\n");
    std::printf("  level       %d (%s)\n", c.level, c.levelScene.empty() ? "-" : c.levelScene.c_str());
    std::printf("  bus         %d\n", c.bus);
    std::printf("  outcome     %s\n", o.screen.c_str());
    std::printf("  time        %s (%d s)\n", clockText(o.timeTaken).c_str(), o.timeTaken);
    std::printf("  stars       %d\n", o.stars);
    std::printf("  stops       %d\n", o.stops);
    std::printf("  passengers  %d\n", o.passengers);
    std::printf("  build       %s\n", clipForMessage(r.build).c_str());
    std::printf("  frames      %lld (%.1f s)\n", static_cast<long long>(c.frames),
                static_cast<double>(c.frames) * static_cast<double>(r.frameSeconds));
    std::printf("  hashes      %zu of %zu matched (%zu due)\n", c.hashesMatched, c.hashesRecorded, c.hashesDue);
}

// Says why a simulated record is not proven; nothing when it is.
void printShortfall(const RunRecord& r, const RecordCheck& c) {
    if (!c.problem.empty()) std::fprintf(stderr, "verify: %s\n", c.problem.c_str());
    if (c.firstBadFrame >= 0)
        std::fprintf(stderr, "verify: the world differs from the record by frame %lld (%.2f s into the run)\n",
                     static_cast<long long>(c.firstBadFrame), static_cast<double>(c.firstBadFrame) * r.frameSeconds);
    if (c.firstMisplacedFrame >= 0 || c.hashesRecorded != c.hashesDue)
        std::fprintf(stderr,
                     "verify: the record holds %zu world hashes where the run makes %zu (one a game second; the "
                     "first out of place at frame %lld)\n",
                     c.hashesRecorded, c.hashesDue, static_cast<long long>(c.firstMisplacedFrame));
    if (!c.outcomeMatches)
        std::fprintf(stderr,
                     "verify: the run ends %s with %d stops, %d passengers, %d stars, %d s, cash %d; the record "
                     "says %s with %d stops, %d passengers, %d stars, %d s, cash %d\n",
                     c.outcome.screen.c_str(), c.outcome.stops, c.outcome.passengers, c.outcome.stars,
                     c.outcome.timeTaken, c.outcome.cash, clipForMessage(r.outcome.screen, 40).c_str(), r.outcome.stops,
                     r.outcome.passengers, r.outcome.stars, r.outcome.timeTaken, r.outcome.cash);
}

bool loadRecordForCheck(const std::string& file, const char* command, std::string& text, RunRecord& r,
                        size_t maxBytes) {
    std::string why;
    if (!readTextFile(file, text, why, maxBytes)) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", command, file.c_str(), why.c_str());
        return false;
    }
    if (!parseRunRecord(text, r, why)) {
        std::fprintf(stderr, "%s: %s: %s\n", command, file.c_str(), why.c_str());
        return false;
    }
    if (const std::string refusal = buildRefusal(r); !refusal.empty()) {
        std::fprintf(stderr, "%s: %s: refused: %s\n", command, file.c_str(), refusal.c_str());
        return false;
    }
    return true;
}

int runVerify(const VerifyOptions& o) {
    std::string text;
    RunRecord r;
    if (!loadRecordForCheck(o.file, "verify", text, r)) return 2;
    const RecordCheck c = simulateRecord(r);
    if (!o.quiet) printCertificate(r, c);
    if (!c.verified()) {
        printShortfall(r, c);
        if (!o.quiet) std::printf("NOT VERIFIED\n");
        return 1;
    }
    if (!o.quiet) std::printf("VERIFIED: every world hash and the outcome are the record's\n");
    if (!o.track.empty()) {
        std::string error;
        if (c.track.empty()) {
            std::fprintf(stderr, "verify: the run drives no level, so it has no ghost track\n");
            return 1;
        }
        if (!writeGhostTrack(c.track, ghostTrackStamp(text), o.track, error)) {
            std::fprintf(stderr, "verify: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace kb::app
