// An enumeration whose names and numbers scene data and printing use, written once:
//
//   KB_ENUM_CLASS(LightType, Directional, Point)            // Directional = 0, Point = 1
//   KB_ENUM_CLASS(Mood, Calm, Angry = 3)                    // explicit numbers as in C++
//
// declares `enum class LightType { Directional, Point }` in the current namespace and, beside
// it, the name table the reflection finds for it (by argument-dependent lookup). Two variants:
//
//   KB_ENUM_CLASS_OF(eGAME_STATE, int32_t, None = 0, Mission = 2)   // an underlying type
//   class CheckSignal { KB_MEMBER_ENUM_CLASS(CheckSignal, Signalenum, Red, Green) ... };
//                                       // in a class: named "CheckSignal::Signalenum"
#pragma once

#include "engine/reflect/Value.h"

namespace kb {

// The name table of a KB_ENUM_CLASS list as the preprocessor writes it ("Calm, Angry = 3"):
// names in order, numbered as C++ numbers them (an entry's number, else one past the last).
EnumInfo enumInfoFromList(const char* enumName, const char* list);

}  // namespace kb

// Each goes through a second macro so a list built by another macro is expanded before it is
// written as text.
#define KB_ENUM_CLASS(E, ...) KB_ENUM_CLASS_EXPANDED(E, int, inline, #E, __VA_ARGS__)
#define KB_ENUM_CLASS_OF(E, Underlying, ...) KB_ENUM_CLASS_EXPANDED(E, Underlying, inline, #E, __VA_ARGS__)
#define KB_MEMBER_ENUM_CLASS(Owner, E, ...) KB_ENUM_CLASS_EXPANDED(E, int, friend, #Owner "::" #E, __VA_ARGS__)
#define KB_ENUM_CLASS_EXPANDED(E, Underlying, Linkage, Name, ...)                    \
    enum class E : Underlying { __VA_ARGS__ };                                       \
    Linkage const ::kb::EnumInfo& kbEnumInfo(E) {                                    \
        static const ::kb::EnumInfo info = ::kb::enumInfoFromList(Name, #__VA_ARGS__); \
        return info;                                                                 \
    }
