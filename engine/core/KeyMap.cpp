/*
 * Keeps an unordered table of moved keys and scans it in either direction, ignoring letter case.
 * Capture is separate from the table: startCapture arms it, offerCapture takes one key and disarms
 * it, and takeCaptured hands that key out once.
 */
#include "engine/core/KeyMap.h"

#include <cctype>
#include <cstring>

namespace kb {

namespace {

bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Checks no bounds: callers pass at most kMaxName - 1 (23) characters, which leaves room for the
// terminator.
void copyName(char* to, std::string_view from) {
    std::memcpy(to, from.data(), from.size());
    to[from.size()] = '\0';
}

}  // namespace

bool KeyMap::bind(std::string_view name, std::string_view physical) {
    if (name.empty() || physical.empty() || name.size() >= kMaxName || physical.size() >= kMaxName) return false;
    ++generation_;
    for (int i = 0; i < count_; ++i) {
        if (!same(entries_[i].name, name)) continue;
        if (same(name, physical)) {
            // The last entry fills the hole, so the table stays dense but its order changes.
            entries_[i] = entries_[--count_];
        } else {
            copyName(entries_[i].physical, physical);
        }
        return true;
    }
    if (same(name, physical)) return true;
    if (count_ == kMaxBindings) return false;
    copyName(entries_[count_].name, name);
    copyName(entries_[count_].physical, physical);
    ++count_;
    return true;
}

void KeyMap::clear() {
    count_ = 0;
    ++generation_;
}

std::string_view KeyMap::translate(std::string_view physical) {
    // Bindings are searched before moved names so that swapped keys work. With only W bound to Up,
    // pressing Up gives W and pressing W gives nothing.
    for (int i = 0; i < count_; ++i)
        if (same(entries_[i].physical, physical)) return entries_[i].name;
    for (int i = 0; i < count_; ++i)
        if (same(entries_[i].name, physical)) return {};
    return physical;
}

std::string_view KeyMap::physicalFor(std::string_view name) {
    for (int i = 0; i < count_; ++i)
        if (same(entries_[i].name, name)) return entries_[i].physical;
    // A name whose key now stands for another name has no key left.
    for (int i = 0; i < count_; ++i)
        if (same(entries_[i].physical, name)) return {};
    return name;
}

void KeyMap::startCapture() {
    capturing_ = true;
    captured_ = false;
}

void KeyMap::cancelCapture() {
    capturing_ = false;
    captured_ = false;
}

bool KeyMap::offerCapture(std::string_view physical) {
    if (!capturing_ || physical.empty()) return false;
    capturing_ = false;
    captured_ = true;
    copyName(capturedName_, physical.substr(0, kMaxName - 1));
    return true;
}

std::string_view KeyMap::takeCaptured() {
    if (!captured_) return {};
    captured_ = false;
    // The view points into the shared buffer, which the next captured key overwrites.
    return capturedName_;
}

}  // namespace kb
