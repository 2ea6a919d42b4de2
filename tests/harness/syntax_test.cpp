// How the harness splits script lines into words and reads the values written in them.
#include <gtest/gtest.h>

#include "app/harness/ScriptSyntax.h"

using kb::harness::Literal;

namespace {

// Pins the two steps that turn script text into values: splitWords cuts a line into words, and
// parseLiteral reads one word as a typed value. Splitting leaves quotes, escapes and brackets as
// written, so that parsing can still tell a string from a name. Both return false and fill an
// error text on malformed input.
struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(HarnessSyntax, SplitKeepsQuotesAndBracketsWholeAndDropsComments) {
    // What '#' means depends on its place. It starts a comment at the beginning of a line, or
    // later when followed by a blank or '!'; before a name or a quote it begins a path, and inside
    // quotes it is plain text.
    const SplitCase cases[] = {
        {"  set #A.label \"two words\"  ", {"set", "#A.label", "\"two words\""}},
        {"expect #A.label \"say \\\"hi\\\" # not a comment\"", {"expect", "#A.label", "\"say \\\"hi\\\" # not a comment\""}},
        {"expect #A.position (1, 2, 3) 0.1", {"expect", "#A.position", "(1, 2, 3)", "0.1"}},
        {"expect #A.items [a, \"b, c\", (1, 2, 3)]", {"expect", "#A.items", "[a, \"b, c\", (1, 2, 3)]"}},
        {"print #\"Main Camera\".position", {"print", "#\"Main Camera\".position"}},
        {"print #A.count # trailing comment", {"print", "#A.count"}},
        {"print #A.count #! directive-like", {"print", "#A.count"}},
        {"#! exit 1", {}},
        {"#comment", {}},
        {"   # indented comment", {}},
        {"\t\r", {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> words;
        std::string error;
        ASSERT_TRUE(kb::harness::splitWords(c.line, words, error)) << error;
        EXPECT_EQ(words, c.words);
    }
    // The third line has a closing bracket that was never opened, which is as much an error as one
    // left open.
    for (const char* bad : {"set #A.label \"open", "expect #A.p (1, 2", "expect #A.p 1, 2)"}) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_FALSE(kb::harness::splitWords(bad, words, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(HarnessSyntax, LiteralsReadAsTheyPrint) {
    using K = Literal::Kind;
    struct Case {
        const char* text;
        K kind;
    };
    // Anything that is not a plain decimal number falls back to a name, as "nan" and "0x10" do. An
    // exponent makes a float, so "1e-3" is not an integer.
    const Case cases[] = {
        {"none", K::None}, {"true", K::Bool}, {"-12", K::Int}, {"+3", K::Int}, {"1.25", K::Float},
        {"-0.5", K::Float}, {"1e-3", K::Float}, {"\"\"", K::String}, {"\"a \\\"b\\\"\"", K::String},
        {"(1, 2, 3)", K::Tuple}, {"(1, 0.5, 0, 1)", K::Tuple}, {"[]", K::List}, {"[1, [2, 3]]", K::List},
        {"Busstop1", K::Name}, {"Menu.Open(2)", K::Name}, {"nan", K::Name}, {"0x10", K::Name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Literal l;
        std::string error;
        ASSERT_TRUE(kb::harness::parseLiteral(c.text, l, error)) << error;
        EXPECT_EQ(l.kind, c.kind);
        EXPECT_EQ(l.text, c.text);
    }
    // This one object is reused by the calls below, so parseLiteral must replace old contents: 3
    // items after the tuple, then 5 after the list, not 8.
    Literal l;
    std::string error;
    ASSERT_TRUE(kb::harness::parseLiteral("\"a \\\"b\\\" \\\\ c\"", l, error));
    // s holds the text without its outer quotes and with escapes resolved, whereas text keeps the
    // source spelling.
    EXPECT_EQ(l.s, "a \"b\" \\ c");
    ASSERT_TRUE(kb::harness::parseLiteral("(1, -2.5, 3)", l, error));
    // Stops the test on a wrong size, since items[1] would otherwise read past the end.
    ASSERT_EQ(l.items.size(), 3u);
    EXPECT_DOUBLE_EQ(l.items[1].f, -2.5);
    // The comma and ']' inside quotes neither separate nor close anything, so the list has 5
    // items, the last being an empty list.
    ASSERT_TRUE(kb::harness::parseLiteral("[a, \"b, ]c\", Menu.Open(2), [(1, 2, 3)], []]", l, error)) << error;
    ASSERT_EQ(l.items.size(), 5u);
    EXPECT_EQ(l.items[1].s, "b, ]c");
    EXPECT_EQ(l.items[2].s, "Menu.Open(2)");
    EXPECT_EQ(l.items[3].items.front().kind, K::Tuple);
    EXPECT_EQ(l.items[3].items.front().text, "(1, 2, 3)");
    // A tuple has 3 or 4 numbers, so 2 and 5 are refused. Lists allow no empty item, trailing
    // comma or missing comma.
    for (const char* bad : {"(1, 2)", "(1, 2, 3, 4, 5)", "(1, a, 3)", "[1, , 2]", "\"open", "\"a\"b\"", "(1, 2, 3",
                            "[1, 2)", "[1, 2] x", "[1,]", "[[1] 2]"}) {
        EXPECT_FALSE(kb::harness::parseLiteral(bad, l, error)) << bad;
    }
    // Nesting is bounded (a hostile line cannot exhaust the stack) and read in one pass.
    const std::string deep = std::string(32, '[') + std::string(32, ']');
    EXPECT_TRUE(kb::harness::parseLiteral(deep, l, error)) << error;
    // 33 is the first depth over the limit; the larger ones would overflow the stack if each level
    // cost a call.
    for (size_t depth : {33u, 20000u, 1000000u}) {
        const std::string tooDeep = std::string(depth, '[') + std::string(depth, ']');
        EXPECT_FALSE(kb::harness::parseLiteral(tooDeep, l, error));
        EXPECT_NE(error.find("nested more than 32 deep"), std::string::npos) << error;
        std::vector<std::string> words;
        // The limit belongs to parseLiteral alone: splitWords accepts the same text because its
        // brackets balance.
        EXPECT_TRUE(kb::harness::splitWords("expect #A.items " + tooDeep, words, error));
    }
}

}  // namespace
