// Which physical key stands for each of the game's key names, for keys the player has moved.
// The game names its keys by their default key ("W" accelerates, "H" sounds the horn); the
// window and the script harness turn each physical key press into that name before anything
// handles it, so every key-driven path (the drive keys, the buttons' shortcuts, the camera key)
// follows the player's choice. With nothing bound every key stands for itself.
//
// A capture hands the next key press to whoever asked for it (a controls page waiting for the
// key to bind) instead of handling it. Fixed-size storage: no allocation on a key press.
#pragma once

#include <cstdint>
#include <string_view>

namespace kb {

class KeyMap {
public:
    static constexpr int kMaxBindings = 32;
    static constexpr int kMaxName = 24;

    // The game's key `name` is now on the physical key `physical`; binding a name to itself
    // drops its entry. Returns false when the table is full or a name is too long.
    static bool bind(std::string_view name, std::string_view physical);
    static void clear();
    // The key name a press of `physical` stands for: the name bound to it; else its own name,
    // unless that name has been moved to another key (then nothing: an empty view).
    static std::string_view translate(std::string_view physical);
    // The physical key the game's key `name` is on now.
    static std::string_view physicalFor(std::string_view name);
    // Counts changes, for a reader that caches what the table gives.
    static uint32_t generation() { return generation_; }

    static void startCapture();
    static void cancelCapture();
    static bool capturing() { return capturing_; }
    // A key press during a capture is taken here (returns true) and kept for takeCaptured.
    static bool offerCapture(std::string_view physical);
    // The captured key's name, once; empty while none.
    static std::string_view takeCaptured();

private:
    struct Entry {
        char name[kMaxName];
        char physical[kMaxName];
    };
    static inline Entry entries_[kMaxBindings]{};
    static inline int count_ = 0;
    static inline uint32_t generation_ = 0;
    static inline bool capturing_ = false;
    static inline bool captured_ = false;
    static inline char capturedName_[kMaxName]{};
};

}  // namespace kb
