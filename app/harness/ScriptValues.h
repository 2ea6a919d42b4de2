// Comparing and converting values the way scripts write them (see ScriptSyntax.h).
#pragma once

#include <string>

#include "app/harness/ScriptSyntax.h"
#include "engine/reflect/Value.h"

namespace kb::harness {

// Does `actual` equal what the script wrote? Numbers and vector parts within `tol`; with `angles`
// vector parts are Euler degrees and compare around the circle (359.9999 is 0). A reference
// compares by its object's name (or asset name), `none` by being empty; an enum by name or number.
bool matchesLiteral(const Value& actual, const Literal& want, double tol, bool angles);

// Two read values: numbers and vectors within `tol`, references by the object they name.
bool sameValues(const Value& a, const Value& b, double tol, bool angles);

// Converts a literal for a slot of declared type `type`; false with `error` set when it does not fit.
// A reference is written as an object's name or #path (`none` clears it).
bool literalToValue(const Literal& lit, const TypeDesc& type, Value& out, std::string& error);
// The same for a plain kind (object properties, operation arguments).
bool literalToValue(const Literal& lit, Kind kind, Value& out, std::string& error);

}  // namespace kb::harness
