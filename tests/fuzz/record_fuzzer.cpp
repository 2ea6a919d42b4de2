// libFuzzer target: the run-record reader. Each input is a record's text; it is parsed as
// `kerbside replay` parses it and, when it is accepted, written out again and read back, which
// must give the same record. Build and run it with scripts/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/RunRecord.h"

namespace {

// The record's own checksum over `body`: a mutated record would almost never carry the right
// one, so each input is also tried sealed afresh, which takes the fuzzer past the checksum into
// the lines themselves.
std::string sealed(std::string_view text) {
    const size_t end = text.rfind("\nend ");
    std::string body(end == std::string_view::npos ? text : text.substr(0, end + 1));
    if (body.empty() || body.back() != '\n') body += '\n';
    uint64_t h = 1469598103934665603ull;
    for (char c : body) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char line[32];
    std::snprintf(line, sizeof line, "end %016llx\n", static_cast<unsigned long long>(h));
    return body + line;
}

void check(std::string_view text) {
    kb::app::RunRecord r;
    std::string error;
    if (!kb::app::parseRunRecord(text, r, error)) {
        // Refusals name what is wrong in a short message, never the input whole.
        if (error.empty() || error.size() > 1000) std::abort();
        return;
    }
    kb::app::RunRecord again;
    if (!kb::app::parseRunRecord(kb::app::formatRunRecord(r), again, error)) std::abort();
    if (again.frames != r.frames || again.inputs.size() != r.inputs.size() || again.events.size() != r.events.size() ||
        again.hashes.size() != r.hashes.size() || !(again.outcome == r.outcome) || again.prefs.size() != r.prefs.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text);
    check(sealed(text));
    return 0;
}
