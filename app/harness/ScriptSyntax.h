// The text level of a harness script: splitting a line into words and reading literal values.
// A word keeps "quoted text" (with \" and \\ escapes), (x, y, z) and [a, b] whole, spaces and all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kb::harness {

// Splits a line into words. A line whose first word starts with '#' is a comment; after a command,
// a '#' followed by a blank (or "#!") starts a comment, while "#Name" is a path.
// False (and `error` set) for an unclosed quote or bracket.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error);

// A value as a script writes it.
struct Literal {
    enum class Kind { None, Int, Float, Bool, String, Tuple, List, Name };
    Kind kind = Kind::None;
    int64_t i = 0;
    double f = 0;          // Int and Float both set it
    bool b = false;
    std::string s;         // String text (unescaped), Name
    std::vector<Literal> items;  // Tuple (numbers), List
    std::string text;      // as written

    bool isNumber() const { return kind == Kind::Int || kind == Kind::Float; }
};

// Parses one word; false with `error` set when it is not a value.
bool parseLiteral(std::string_view word, Literal& out, std::string& error);

// "2", "-3": a plain decimal integer.
bool parseInt(std::string_view word, int64_t& out);
// Any decimal number.
bool parseNumber(std::string_view word, double& out);

}  // namespace kb::harness
