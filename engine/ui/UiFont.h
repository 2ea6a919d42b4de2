// The typeface every Text is drawn in: the first of these that is installed (Debian's
// fonts-dejavu-core). Without any the window falls back to a small built-in bitmap font, which
// `kerbside validate` reports as a fault of the installation.
#pragma once

#include <filesystem>

namespace kb {

inline constexpr const char* kUiFontFaces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// The first installed face, or nullptr.
inline const char* installedUiFontFace() {
    for (const char* f : kUiFontFaces) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(f, ec)) return f;
    }
    return nullptr;
}

}  // namespace kb
