// The level's outcome screens as a headless run leaves them, for the run summary, and the
// testing aid that declines the continue page for `play --fail`.
#pragma once

#include <string>

namespace kb::app {

struct OutcomeReport {
    std::string screen = "none";  // "complete", "fail", "continue" (page still up), "pause" or "none"
    std::string failSound;        // "Timerup" or "Crashed": the fail screen's clip; empty unless it is up
    int levelsUnlocked = 0;       // the stored "Levelsunlocked" after the run
    int cashPaid = 0;             // wallet after the run minus cashBefore
};

OutcomeReport readOutcomeScreens(int cashBefore);

// Presses the continue page's close button if the page is up; true when it did.
bool declineContinuePage();

}  // namespace kb::app
