// kerbside verify FILE: plays a record again headless and prints what it proves (the
// certificate); exit 0 only when every world hash and the outcome are the record's.
#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "app/RecordCheck.h"

namespace kb::app {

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
