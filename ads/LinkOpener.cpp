/*
 * Hands a web link to `xdg-open` after a chain of checks, each of which can end the call with a
 * log line; the caller gets no result.
 */
#include "ads/LinkOpener.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace {

bool isWebLink(std::string_view link) {
    return link.starts_with("https://") || link.starts_with("http://");
}

}  // namespace

void LinkOpener::Open(std::string_view link) {
    if (!isWebLink(link)) {
        kb::log::warn("Link opener: refused a link that is not http(s): \"{}\"", link);
        return;
    }
    // Tested before the headless check, so that a headless replay still records its links.
    if (kb::platform::programStartsRefused()) {
        kb::platform::noteRefusedStart("xdg-open " + std::string(link));
        kb::log::info("Link opener: this run starts no programs: xdg-open [{}]", link);
        return;
    }
    if (kb::platform::headlessRequested() || !kb::platform::hasDesktop()) {
        kb::log::debug("Link opener: headless, not started: xdg-open [{}]", link);
        return;
    }
    const std::string opener = kb::platform::findOnPath("xdg-open");
    if (opener.empty()) {
        kb::log::debug("Link opener: no xdg-open on PATH: cannot open [{}]", link);
        return;
    }
    // An empty error string means that the program was started.
    if (std::string error = kb::platform::spawnDetached(opener, "xdg-open", {std::string(link)}); !error.empty()) {
        kb::log::warn("Link opener: xdg-open could not be started: {}", error);
        return;
    }
    kb::log::debug("Link opener: xdg-open [{}]", link);
}
