// The template light's kind: a plain record the scene data fills in; the template layer names
// it with its game-state enumerations. Red/green lights cycle; an amber one only blinks.
#pragma once

#include "engine/reflect/Reflect.h"

KB_ENUM_CLASS_OF(Signals, int32_t, None = 0, Red = 1, Yellow = 2, Green = 3)

struct SignalType {
    Signals eSignalType = Signals::None;
};

// A SignalType is written in scene data as the value of its one field ("eSignalTypeState": "Yellow").
template <>
struct kb::Reflected<SignalType> {
    static const TypeDesc& desc() { return Reflected<Signals>::desc(); }
    static Value get(const SignalType& s) { return Reflected<Signals>::get(s.eSignalType); }
    static bool set(SignalType& s, const Value& v) { return Reflected<Signals>::set(s.eSignalType, v); }
};
