// The look of each hour and weather, and what the destination display can say.
#include <gtest/gtest.h>

#include <string>

#include "level/Destinationsign.h"
#include "level/Levelweather.h"

namespace {
// Plain sum of the three channels, alpha left out; the tests only compare two sums, so its scale
// does not matter.
float brightness(const kb::Color& c) { return c.r + c.g + c.b; }
}  // namespace

TEST(Skylook, EachHourLightsWhatItShould) {
    const Skylook day = skylookFor(Daytime::Day, false), dusk = skylookFor(Daytime::Dusk, false),
                  night = skylookFor(Daytime::Night, false);
    // A dry day is the scene's own: its sun, its cameras' sky, no lamps, dry roads.
    EXPECT_TRUE(day.ownSun && day.ownSky);
    EXPECT_FALSE(day.lamps || day.headlights);
    EXPECT_EQ(day.wetness, 0);
    for (const Skylook* s : {&dusk, &night}) {
        EXPECT_FALSE(s->ownSun || s->ownSky);
        EXPECT_TRUE(s->lamps && s->headlights);
        EXPECT_EQ(s->rain, 0);
    }
    // Strict comparisons, so a retuned dusk must keep a lower sun than day and a stronger one than
    // night.
    EXPECT_LT(dusk.sunPitch, day.sunPitch);
    EXPECT_LT(night.sunIntensity, dusk.sunIntensity);
    EXPECT_LT(brightness(night.horizon), brightness(dusk.horizon));
}

TEST(Skylook, RainWetsTheRoadsAndDimsTheHour) {
    for (Daytime t : {Daytime::Day, Daytime::Dusk, Daytime::Night}) {
        const Skylook dry = skylookFor(t, false), wet = skylookFor(t, true);
        EXPECT_EQ(wet.rain, 1);
        EXPECT_EQ(wet.wetness, 1);
        EXPECT_TRUE(wet.headlights);
        EXPECT_FALSE(wet.ownSky);
        EXPECT_LT(wet.sunIntensity, dry.sunIntensity);
        // Lamps follow the hour, not the rain: a wet day has headlights on but lamps off.
        EXPECT_EQ(wet.lamps, t != Daytime::Day);
    }
    // Grey by day, and darker at night than by day.
    EXPECT_LT(brightness(skylookFor(Daytime::Night, true).horizon), brightness(skylookFor(Daytime::Day, true).horizon));
}

// Route and stop number are each right-aligned in two cells: 2 for the route, a space, 4 for
// "StOP" and 2 for the stop fill 9. Stop 0 gives the finish word instead. Fewer cells cut the text
// on the right (4 leave " 4 S"), more pad it with spaces.
TEST(Destinationsign, SaysTheRouteAndTheNextStopInItsCells) {
    struct Case {
        int route, stop, cells;
        const char* want;
    } cases[] = {{12, 3, 9, "12 StOP 3"}, {7, 1, 9, " 7 StOP 1"}, {3, 12, 9, " 3 StOP12"}, {15, 0, 9, "15 FInISH"},
                 {4, 2, 4, " 4 S"}, {5, 2, 11, " 5 StOP 2  "}};
    for (const Case& c : cases) EXPECT_EQ(destinationText(c.route, c.stop, c.cells), c.want) << c.route << "/" << c.stop;
}

// Between them these four texts hold all ten digits and the letters of both words.
TEST(Destinationsign, EveryCharacterItCanSayIsDrawn) {
    for (const std::string& s : {destinationText(10, 1, 9), destinationText(98, 76, 9), destinationText(54, 32, 9),
                                 destinationText(1, 0, 9)})
        for (char ch : s)
            if (ch != ' ') {
                EXPECT_NE(segmentsOf(ch), 0) << "'" << ch << "' in " << s;
            }
    EXPECT_EQ(segmentsOf('8'), 0x7f);
    EXPECT_EQ(segmentsOf('1'), 0x06);  // the right-hand pair
    // An unknown character lights nothing, which is why a zero above means a character that cannot
    // be drawn.
    EXPECT_EQ(segmentsOf('?'), 0);
}
