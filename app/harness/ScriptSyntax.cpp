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

// Splits the inside of (...) or [...] at top-level commas.
bool splitItems(std::string_view inner, std::vector<std::string_view>& items) {
    inner = trim(inner);
    if (inner.empty()) return true;
    int depth = 0;
    bool quoted = false;
    size_t start = 0;
    for (size_t k = 0; k < inner.size(); ++k) {
        char c = inner[k];
        if (quoted) {
            if (c == '\\') ++k;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '(' || c == '[') ++depth;
        else if (c == ')' || c == ']') --depth;
        else if (c == ',' && depth == 0) {
            items.push_back(trim(inner.substr(start, k - start)));
            start = k + 1;
        }
    }
    items.push_back(trim(inner.substr(start)));
    for (std::string_view i : items)
        if (i.empty()) return false;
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
    return std::isfinite(out);
}

bool parseLiteral(std::string_view word, Literal& out, std::string& error) {
    out = Literal{};
    out.text = std::string(word);
    word = trim(word);
    if (word.empty()) {
        error = "empty value";
        return false;
    }
    if (word == "none") { out.kind = Literal::Kind::None; return true; }
    if (word == "true" || word == "false") {
        out.kind = Literal::Kind::Bool;
        out.b = word == "true";
        return true;
    }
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
    if (word.front() == '(' || word.front() == '[') {
        bool tuple = word.front() == '(';
        if (word.back() != (tuple ? ')' : ']')) {
            error = "unclosed bracket in " + std::string(word);
            return false;
        }
        std::vector<std::string_view> items;
        if (!splitItems(word.substr(1, word.size() - 2), items)) {
            error = "empty element in " + std::string(word);
            return false;
        }
        for (std::string_view item : items) {
            Literal l;
            if (!parseLiteral(item, l, error)) return false;
            if (tuple && !l.isNumber()) {
                error = "a vector holds numbers: " + std::string(word);
                return false;
            }
            out.items.push_back(std::move(l));
        }
        if (tuple && (items.size() < 3 || items.size() > 4)) {
            error = "a vector has 3 numbers (a colour 4): " + std::string(word);
            return false;
        }
        out.kind = tuple ? Literal::Kind::Tuple : Literal::Kind::List;
        return true;
    }
    // A bare name: an object, asset or enum name, or a binding as it prints ("Menu.Open(2)").
    out.kind = Literal::Kind::Name;
    out.s = std::string(word);
    return true;
}

}  // namespace kb::harness
