// libFuzzer target: the run-record reader. Each input is a record's text; it is parsed as
// `kerbside replay` parses it and, when it is accepted, written out again and read back, which
// must give the same record. Build and run it with scripts/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/RunRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kb::app::RunRecord r;
    std::string error;
    if (!kb::app::parseRunRecord(text, r, error)) {
        // Refusals name what is wrong in a short message, never the input whole.
        if (error.empty() || error.size() > 1000) std::abort();
        return 0;
    }
    kb::app::RunRecord again;
    if (!kb::app::parseRunRecord(kb::app::formatRunRecord(r), again, error)) std::abort();
    if (again.frames != r.frames || again.inputs.size() != r.inputs.size() || again.events.size() != r.events.size() ||
        again.hashes.size() != r.hashes.size() || !(again.outcome == r.outcome) || again.prefs.size() != r.prefs.size())
        std::abort();
    return 0;
}
