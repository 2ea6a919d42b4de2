// Which of the connected game controllers drives: the one used last. Pads are known by their
// instance ids and kept in order of use, most recent first; a newly connected pad waits at the
// back until it is used (or is the only one), and when the pad in use goes, the one used before
// it takes over. Fixed size: no allocation on a controller event.
#pragma once

#include <array>

namespace kb {

class PadChoice {
public:
    static constexpr int kMaxPads = 8;

    // False when kMaxPads are already connected (or the id is known).
    bool add(int id) {
        if (count_ == kMaxPads || find(id) >= 0) return false;
        ids_[static_cast<size_t>(count_++)] = id;
        return true;
    }
    void remove(int id) {
        const int at = find(id);
        if (at < 0) return;
        for (int i = at; i + 1 < count_; ++i) ids_[static_cast<size_t>(i)] = ids_[static_cast<size_t>(i + 1)];
        --count_;
    }
    // A press or a push on pad `id` makes it the one in use.
    void used(int id) {
        const int at = find(id);
        for (int i = at; i > 0; --i) ids_[static_cast<size_t>(i)] = ids_[static_cast<size_t>(i - 1)];
        if (at >= 0) ids_[0] = id;
    }
    // The pad in use, -1 when none is connected.
    int active() const { return count_ > 0 ? ids_[0] : -1; }
    int count() const { return count_; }

private:
    int find(int id) const {
        for (int i = 0; i < count_; ++i)
            if (ids_[static_cast<size_t>(i)] == id) return i;
        return -1;
    }
    std::array<int, kMaxPads> ids_{};
    int count_ = 0;
};

}  // namespace kb
