#include "profile/KeyBindings.h"

#include <cctype>

#include "engine/core/KeyMap.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

constexpr const char* kPrefsKey = "Keybindings";

// Letter case is ignored, so "space" and "Space" count as one key when looking for clashes.
bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A key name the profile can hold: short, printable, without the separators.
bool storable(std::string_view key) {
    if (key.empty() || key.size() >= static_cast<size_t>(kb::KeyMap::kMaxName)) return false;
    for (char c : key)
        if (c == ',' || c == '=' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

struct Keys {
    std::string key[kKeyActionCount];
};

// Far above the thirteen pairs the page writes (a few hundred bytes): a longer text is not one
// the game wrote, and is not read at all.
constexpr size_t kMaxStoredText = 1024;

// The profile's keys; a pair for an unknown action, an unusable name, or a key another action
// already has (a hand-edited profile) leaves that action on its default.
Keys load() {
    Keys k;
    for (int i = 0; i < kKeyActionCount; ++i) k.key[i] = std::string(kKeyActions[i].defaultKey);
    const std::string stored = kb::PlayerPrefs::getString(kPrefsKey);
    size_t at = 0;
    while (stored.size() <= kMaxStoredText && at < stored.size()) {
        size_t end = stored.find(',', at);
        if (end == std::string::npos) end = stored.size();
        const std::string_view pair(stored.data() + at, end - at);
        at = end + 1;
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view id = pair.substr(0, eq), key = pair.substr(eq + 1);
        if (!storable(key) || sameKey(key, kFixedKey)) continue;
        for (int i = 0; i < kKeyActionCount; ++i)
            if (kKeyActions[i].id == id) k.key[i] = std::string(key);
    }
    // Of two actions on one key, the later goes home; if home is that very key, the earlier
    // does. A move home can make a new clash, so this runs until none is left. It ends: only an
    // action off its default ever moves, and it moves onto its default, where it stays (two
    // actions on their own defaults never clash, the defaults being all different).
    for (bool moved = true; moved;) {
        moved = false;
        for (int i = 0; i < kKeyActionCount && !moved; ++i)
            for (int j = 0; j < i && !moved; ++j)
                if (sameKey(k.key[i], k.key[j])) {
                    const int back = sameKey(kKeyActions[i].defaultKey, k.key[j]) ? j : i;
                    k.key[back] = std::string(kKeyActions[back].defaultKey);
                    moved = true;
                }
    }
    return k;
}

void store(const Keys& k) {
    std::string text;
    for (int i = 0; i < kKeyActionCount; ++i) {
        if (sameKey(k.key[i], kKeyActions[i].defaultKey)) continue;
        if (!text.empty()) text += ',';
        text += std::string(kKeyActions[i].id) + "=" + k.key[i];
    }
    // With everything on its default the entry is removed instead of being saved empty.
    if (text.empty()) kb::PlayerPrefs::deleteKey(kPrefsKey);
    else kb::PlayerPrefs::setString(kPrefsKey, text);
}

void apply(const Keys& k) {
    // Earlier bindings are dropped first, or a key moved back to its default could keep its old
    // mapping.
    kb::KeyMap::clear();
    for (int i = 0; i < kKeyActionCount; ++i) kb::KeyMap::bind(kKeyActions[i].defaultKey, k.key[i]);
}

}  // namespace

std::string boundKey(int action) {
    if (action < 0 || action >= kKeyActionCount) return {};
    return load().key[action];
}

void applyKeyBindings() { apply(load()); }

RebindResult rebindKey(int action, std::string_view key) {
    RebindResult r;
    if (action < 0 || action >= kKeyActionCount) return r;
    if (sameKey(key, kFixedKey) || !storable(key)) {
        r.refused = true;
        return r;
    }
    Keys k = load();
    // Choosing the key the action already has writes nothing and leaves changed false.
    if (sameKey(k.key[action], key)) return r;
    for (int i = 0; i < kKeyActionCount; ++i)
        if (i != action && sameKey(k.key[i], key)) {
            // The old key must be handed over before the assignment after the loop overwrites it.
            // Moving the horn from H to C gives the camera H and sets swappedWith to 5.
            k.key[i] = k.key[action];
            r.swappedWith = i;
        }
    k.key[action] = std::string(key);
    store(k);
    apply(k);
    r.changed = true;
    return r;
}

void resetKeyBindings() {
    // With the entry gone, load finds no pairs and the defaults are applied.
    kb::PlayerPrefs::deleteKey(kPrefsKey);
    applyKeyBindings();
}

std::string keyLabel(std::string_view key) {
    std::string s(key);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
