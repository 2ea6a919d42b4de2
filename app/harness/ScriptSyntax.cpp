/*
 * Turns script text into words, and words into Literal values. splitWords cuts a line at blanks
 * outside quotes and brackets and leaves quotes and escapes in the word. parseLiteral then sends a
 * word that starts with a bracket to parseBracketed, which calls itself for nested brackets, and
 * any other word to parseScalar. Both steps report failure as false with a message in `error`, and
 * nothing is kept between calls.
 */
#include "app/harness/ScriptSyntax.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kb::harness {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Lists nest lists; no script needs more than a few levels, and a bound keeps a hostile line
// from exhausting the stack.
constexpr int kMaxDepth = 32;

// Where a plain element inside brackets ends: at the next ',' or closing bracket of its own
// level. A name may hold brackets of its own ("Menu.Open(2)"), which are counted, not parsed.
size_t elementEnd(std::string_view s, size_t k) {
    // Quoted text is skipped whole, so in ["a,b", c] the first element ends at the comma after the
    // closing quote. Both bracket kinds share one depth count; whether the closer is of the right
    // kind is for the caller to test.
    int depth = 0;
    bool quoted = false;
    for (; k < s.size(); ++k) {
        char c = s[k];
        if (quoted) {
            // A backslash at the very end leaves k one past the size, which is why the caller
            // tests k >= s.size() rather than equality.
            if (c == '\\') ++k;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '(' || c == '[') ++depth;
        else if (c == ')' || c == ']') {
            if (depth == 0) return k;
            --depth;
        } else if (c == ',' && depth == 0) {
            return k;
        }
    }
    return k;
}

bool parseScalar(std::string_view word, Literal& out, std::string& error);

// The bracketed value starting at s[k], read in one pass; k ends past its closing bracket.
// `whole` is the word as written, for messages.
bool parseBracketed(std::string_view s, size_t& k, Literal& out, std::string& error, int depth,
                    std::string_view whole) {
    if (depth > kMaxDepth) {
        error = "brackets nested more than " + std::to_string(kMaxDepth) + " deep";
        return false;
    }
    const bool tuple = s[k] == '(';
    const char close = tuple ? ')' : ']';
    auto unclosed = [&] {
        error = "unclosed bracket in " + std::string(whole);
        return false;
    };
    auto blanks = [&] {
        while (k < s.size() && isBlank(s[k])) ++k;
    };
    ++k;
    blanks();
    // An empty pair skips the loop: [] is a valid empty list, while () goes on to fail the count
    // of 3 or 4 below.
    if (k < s.size() && s[k] == close) {
        ++k;
    } else {
        for (;;) {
            blanks();
            if (k >= s.size()) return unclosed();
            Literal item;
            size_t from = k;
            if (s[k] == '(' || s[k] == '[') {
                if (!parseBracketed(s, k, item, error, depth + 1, whole)) return false;
                // The nested call fills in only kind and items, so the text of the element is cut
                // out here.
                item.text = std::string(s.substr(from, k - from));
            } else {
                size_t to = elementEnd(s, k);
                std::string_view text = trim(s.substr(from, to - from));
                // Catches [a,,b] and also a trailing comma: in [a,] the last element starts and
                // ends at the ']'.
                if (text.empty()) {
                    error = "empty element in " + std::string(whole);
                    return false;
                }
                if (!parseScalar(text, item, error)) return false;
                k = to;
            }
            // This also refuses brackets inside a vector, as in ((1, 2, 3), 4, 5), since a nested
            // item is a Tuple or a List. Code that gets a Tuple can therefore read f of its items
            // without looking at their kind.
            if (tuple && !item.isNumber()) {
                error = "a vector holds numbers: " + std::string(whole);
                return false;
            }
            out.items.push_back(std::move(item));
            blanks();
            if (k >= s.size()) return unclosed();
            if (s[k] == close) {
                ++k;
                break;
            }
            // Reached by a closer of the wrong kind, as in (1, 2, 3], or by text right after a
            // nested bracket, as in [(1, 2, 3)x].
            if (s[k] != ',') return unclosed();
            ++k;
        }
    }
    if (tuple && (out.items.size() < 3 || out.items.size() > 4)) {
        error = "a vector has 3 numbers (a colour 4): " + std::string(whole);
        return false;
    }
    out.kind = tuple ? Literal::Kind::Tuple : Literal::Kind::List;
    return true;
}

}  // namespace

bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t k = 0;
    const size_t n = line.size();
    while (k < n) {
        while (k < n && isBlank(line[k])) ++k;
        if (k >= n) break;
        // No command starts with '#', so a first word that does is a comment ("#! exit 1" too).
        if (line[k] == '#' && (words.empty() || k + 1 >= n || isBlank(line[k + 1]) || line[k + 1] == '!')) break;
        std::string word;
        int depth = 0;
        bool quoted = false;
        while (k < n) {
            char c = line[k];
            if (quoted) {
                word += c;
                // The backslash and the character after it are copied as a pair, so \" does not
                // end the quote; parseScalar does the unescaping later.
                if (c == '\\' && k + 1 < n) word += line[++k];
                else if (c == '"') quoted = false;
                ++k;
                continue;
            }
            if (isBlank(c) && depth == 0) break;
            if (c == '"') quoted = true;
            else if (c == '(' || c == '[') ++depth;
            else if (c == ')' || c == ']') {
                if (--depth < 0) {
                    error = "unbalanced '" + std::string(1, c) + "'";
                    return false;
                }
            }
            word += c;
            ++k;
        }
        if (quoted) {
            error = "unclosed quote";
            return false;
        }
        if (depth != 0) {
            error = "unclosed bracket";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool parseInt(std::string_view w, int64_t& out) {
    if (w.empty()) return false;
    const char* b = w.data();
    const char* e = w.data() + w.size();
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // The whole word must be used up: "5x" fails on ptr, and a number beyond 64 bits fails on ec.
    return r.ec == std::errc() && r.ptr == e;
}

bool parseNumber(std::string_view w, double& out) {
    if (w.empty()) return false;
    std::string s(w);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    // strtod also reads "nan", "inf" and hex; a script writes plain decimals.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    // 1e999 overflows to infinity in strtod and is refused here. `out` has been written by then,
    // so it counts only when the result is true.
    return std::isfinite(out);
}

namespace {

// none, true/false, a number, a "string" or a name: `word` is trimmed and not empty.
bool parseScalar(std::string_view word, Literal& out, std::string& error) {
    out.text = std::string(word);
    if (word == "none") { out.kind = Literal::Kind::None; return true; }
    if (word == "true" || word == "false") {
        out.kind = Literal::Kind::Bool;
        out.b = word == "true";
        return true;
    }
    // The order decides the kind: 2 is an Int, 2.0 a Float, and an integer too large for 64 bits
    // falls through to Float. A failed try may leave something in i or f, so read only the fields
    // that belong to the final kind.
    if (parseInt(word, out.i)) {
        out.kind = Literal::Kind::Int;
        out.f = static_cast<double>(out.i);
        return true;
    }
    if (parseNumber(word, out.f)) {
        out.kind = Literal::Kind::Float;
        return true;
    }
    if (word.front() == '"') {
        if (word.size() < 2 || word.back() != '"') {
            error = "unclosed quote in " + std::string(word);
            return false;
        }
        std::string_view inner = word.substr(1, word.size() - 2);
        for (size_t k = 0; k < inner.size(); ++k) {
            char c = inner[k];
            if (c == '\\' && k + 1 < inner.size()) {
                char e = inner[++k];
                // \n and \t become newline and tab; any other escaped character stands for itself,
                // which covers \" and \\.
                out.s += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else if (c == '"') {
                error = "stray quote in " + std::string(word);
                return false;
            } else {
                out.s += c;
            }
        }
        out.kind = Literal::Kind::String;
        return true;
    }
    // A bare name: an object, asset or enum name, or a binding as it prints ("Menu.Open(2)").
    out.kind = Literal::Kind::Name;
    out.s = std::string(word);
    return true;
}

}  // namespace

bool parseLiteral(std::string_view word, Literal& out, std::string& error) {
    // Clearing lets a caller reuse a Literal: parseBracketed appends to items and parseScalar
    // appends to s.
    out = Literal{};
    std::string_view trimmed = trim(word);
    if (trimmed.empty()) {
        out.text = std::string(word);
        error = "empty value";
        return false;
    }
    if (trimmed.front() != '(' && trimmed.front() != '[') {
        bool ok = parseScalar(trimmed, out, error);
        out.text = std::string(word);
        return ok;
    }
    out.text = std::string(word);
    size_t k = 0;
    if (!parseBracketed(trimmed, k, out, error, 1, trimmed)) return false;
    // Text after the closing bracket, as in [a]b, makes the whole word invalid.
    if (k != trimmed.size()) {
        error = "unclosed bracket in " + std::string(trimmed);
        return false;
    }
    return true;
}

}  // namespace kb::harness
