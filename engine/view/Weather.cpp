/*
 * Registers the sky, rain and wetness by name, tied to the stored statics and not to the clamping
 * setters.
 */
#include "engine/view/Weather.h"

namespace kb {

void Weather::reflect(ClassBuilder<Weather>& c) {
    c.staticField("skySet", &Weather::skySet_)
        .staticField("horizon", &Weather::horizon_)
        .staticField("zenith", &Weather::zenith_)
        .staticField("rain", &Weather::rain_)
        .staticField("wetness", &Weather::wetness_);
}

}  // namespace kb

KB_CLASS_NAMED(kb::Weather, Weather);
