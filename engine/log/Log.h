// The engine log (spdlog underneath). Every line is also kept in a capture that the script
// harness reads for expect-log.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace kb::log {

enum class Level { Debug, Info, Warn, Error };

void write(Level level, std::string_view message);

template <class... A>
void info(fmt::format_string<A...> f, A&&... a) { write(Level::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void warn(fmt::format_string<A...> f, A&&... a) { write(Level::Warn, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void error(fmt::format_string<A...> f, A&&... a) { write(Level::Error, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void debug(fmt::format_string<A...> f, A&&... a) { write(Level::Debug, fmt::format(f, std::forward<A>(a)...)); }

// Where lines go besides the capture: standard error (default), standard output, or nowhere.
enum class Sink { Stderr, Stdout, None };
void setSink(Sink sink);
void setMinimumLevel(Level level);

// The capture: lines written since the last clear (oldest dropped past a few thousand).
const std::vector<std::string>& captured();
void clearCapture();

}  // namespace kb::log
