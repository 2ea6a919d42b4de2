// One version string: what --version prints is what a run record's build line starts with.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "app/RunRecord.h"
#include "app/Version.h"

namespace {

std::string run(const std::string& command) {
    std::string text;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
        if (pclose(p) != 0) text += "(failed)";
    }
    return text;
}

}  // namespace

TEST(Version, PrintedAndRecordedAlike) {
    const std::string v = kb::app::versionString();
    EXPECT_TRUE(std::regex_match(v, std::regex(R"(kerbside \d+\.\d+\.\d+ \(commit ([0-9a-f]{12}(-modified)?|unknown)\))"))) << v;
    EXPECT_EQ(run(std::string("'") + KB_BINARY + "' --version"), v + "\n");
    EXPECT_EQ(kb::app::buildId().rfind(v + " exe-", 0), 0u) << kb::app::buildId();
    // A wrong content variable is named as such rather than passed over.
    EXPECT_NE(run("KERBSIDE_CONTENT=/nonexistent '" + std::string(KB_BINARY) + "' validate 2>&1")
                  .find("$KERBSIDE_CONTENT: /nonexistent is not a folder"),
              std::string::npos);
}
