// The profile's wallet and unlock rule on the preference store. Static operations only: the
// garage page, the level screens and the menu call them without a page instance.
// Key names come from ProfileKeys; every value is written through at once, and each change of
// several keys is one transaction of the store.
#pragma once

namespace kb {
template <class C>
class ClassBuilder;
}

class Storepage {
public:
    // Writes the default of each bus-game key that does not exist yet; existing keys, whatever
    // their value, are left alone.
    static void Initializedata();

    // Wallet <- wallet + amount. A sum beyond the 32-bit range stops at its end rather than
    // wrapping, so a huge reward can never turn the wallet negative.
    static void Addcash(int amount);
    static int Getcash();

    // The level-complete rule: completing levelNumber when it is the highest unlocked level (or
    // beyond it) unlocks the next one and pays the reward. A replay writes and pays nothing.
    // True when it unlocked and paid.
    static bool Unlockandreward(int levelNumber, int reward);

    // Pays `price` from the wallet and records garage slot `slot` (0-based) as owned, both or
    // neither. False (nothing changes) when the wallet holds less than the price.
    static bool Buybus(int slot, int price);

    // Whether garage slot `slot` (0-based) is owned. A slot past the end of a short ownership
    // string, or a negative one, reads as not owned.
    static bool Isbusowned(int slot);

    // Defaults of the bus-game keys.
    static constexpr int kDefaultLevelsunlocked = 1;
    static constexpr const char* kDefaultUpgradestatus = "100000000000000";
    static constexpr int kDefaultTotalcash = 100;
    static constexpr const char* kDefaultUpgradepagehandshown = "false";

    static void reflect(kb::ClassBuilder<Storepage>& c);
};
