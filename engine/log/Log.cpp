/*
 * Puts each log line into an in-memory capture first and then, if its level passes the minimum,
 * sends it to the one spdlog logger the current sink selects. Everything works on a single state
 * object built at first use, without locking, so calls from several threads need outside
 * synchronisation.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <memory>

namespace kb::log {

namespace {

constexpr size_t kCaptureLimit = 4096;

struct State {
    std::shared_ptr<spdlog::logger> err = spdlog::stderr_logger_st("kerbside-err");
    std::shared_ptr<spdlog::logger> out = spdlog::stdout_logger_st("kerbside-out");
    Sink sink = Sink::Stderr;
    Level minimum = Level::Info;
    std::vector<std::string> capture;
    State() {
        err->set_pattern("%v");
        out->set_pattern("%v");
        err->set_level(spdlog::level::trace);
        out->set_level(spdlog::level::trace);
        capture.reserve(256);
    }
};

State& state() {
    static State s;
    return s;
}

spdlog::level::level_enum toSpd(Level l) {
    switch (l) {
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void write(Level level, std::string_view message) {
    State& s = state();
    // At 4096 lines the oldest 2048 go in one erase, so the append leaves 2049 and shifting is
    // rare.
    if (s.capture.size() >= kCaptureLimit) s.capture.erase(s.capture.begin(), s.capture.begin() + kCaptureLimit / 2);
    s.capture.emplace_back(message);
    // Tested after the capture, so a Debug line under the Info minimum is still captured though
    // not printed.
    if (level < s.minimum) return;
    switch (s.sink) {
        case Sink::Stderr: s.err->log(toSpd(level), "{}", message); break;
        case Sink::Stdout: s.out->log(toSpd(level), "{}", message); break;
        case Sink::None: break;
    }
}

void setSink(Sink sink) { state().sink = sink; }
void setMinimumLevel(Level level) { state().minimum = level; }
const std::vector<std::string>& captured() { return state().capture; }
void clearCapture() { state().capture.clear(); }

}  // namespace kb::log
