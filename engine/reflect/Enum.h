// An enumeration whose names and numbers scene data and printing use, written once:
//
//   KB_ENUM_CLASS(LightType, Directional, Point)            // Directional = 0, Point = 1
//   KB_ENUM_CLASS(Mood, Calm, Angry = 3)                    // explicit numbers as in C++
//
// declares `enum class LightType { Directional, Point }` in the current namespace and, beside
// it, the name table the reflection finds for it. Use it at namespace scope; an enumeration
// nested in a class keeps KB_ENUM_DECL / KB_ENUM (Reflect.h).
#pragma once

#include "engine/reflect/Value.h"

namespace kb {

// The name table of a KB_ENUM_CLASS list as the preprocessor writes it ("Calm, Angry = 3"):
// names in order, numbered as C++ numbers them (an entry's number, else one past the last).
EnumInfo enumInfoFromList(const char* enumName, const char* list);

}  // namespace kb

#define KB_ENUM_CLASS(E, ...) KB_ENUM_CLASS_EXPANDED(E, __VA_ARGS__)
// A second step so a list built by another macro is expanded before it is written as text.
#define KB_ENUM_CLASS_EXPANDED(E, ...)                                              \
    enum class E { __VA_ARGS__ };                                                   \
    inline const ::kb::EnumInfo& kbEnumInfo(E) {                                    \
        static const ::kb::EnumInfo info = ::kb::enumInfoFromList(#E, #__VA_ARGS__); \
        return info;                                                                \
    }
