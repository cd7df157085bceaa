/*
 * Checks the small text helpers, which work on C strings with plain byte comparison; those that
 * modify do so in place, so the tests hand them copies or local strings.
 */
#include "games/textutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The same affix is tried at both ends of the text, so one row covers both functions.
struct PrefixCase {
    const char *text;
    const char *affix;
    int startsWith;
    int endsWith;
};

// Case matters, an empty affix matches any text, and an affix longer than the text never matches.
TEST(TextUtil, StartsAndEndsWith) {
    const PrefixCase cases[] = {
        {"Wijk aan Zee", "Wijk ", 1, 0},
        {"Wijk aan Zee", "Zee", 0, 1},
        {"abc", "", 1, 1},
        {"", "", 1, 1},
        {"ab", "abc", 0, 0},
        {"ab", "xab", 0, 0},
        {"abc", "abc", 1, 1},
        {"Abc", "abc", 0, 0},
        {"Smith,x", ",x", 0, 1},
        {"\x81\x82", "\x81", 1, 0},
    };
    for (const PrefixCase &c : cases) {
        EXPECT_EQ(startsWith(c.text, c.affix), c.startsWith) << c.text << " / " << c.affix;
        EXPECT_EQ(endsWith(c.text, c.affix), c.endsWith) << c.text << " / " << c.affix;
    }
}

TEST(TextUtil, TranslateChars) {
    std::string text = "a_b;c-d:e__";
    // The two lists pair up by position: '_' becomes a blank, ';' a comma, '-' and ':' blanks.
    // They must therefore be equally long.
    translateChars(text.data(), "_;-:", " ,  ");
    EXPECT_EQ(text, "a b,c d e  ");
    std::string untouched = "abc";
    translateChars(untouched.data(), "_;", " ,");
    EXPECT_EQ(untouched, "abc");
}

struct TrimCase {
    std::string text;
    std::string trimmed;
};

TEST(TextUtil, TrimBlanksRemovesExactlyTheSixWhitespaceCharacters) {
    const TrimCase cases[] = {
        {" \t\n\v\f\rTal \t\n\v\f\r", "Tal"},
        {"  a b  ", "a b"},
        {"", ""},
        {" \t ", ""},
        {"x", "x"},
        // Bytes 0x80 and above and other control bytes are never whitespace.
        {"\xA0Tal\xA0", "\xA0Tal\xA0"},
        {"\x85 Tal \x85", "\x85 Tal \x85"},
        {"\x1cTal\x1f", "\x1cTal\x1f"},
    };
    for (const TrimCase &c : cases) {
        std::string text = c.text;
        trimBlanks(text.data());
        // Trimming moves the terminator but not the size of the std::string, so the comparison
        // goes through c_str().
        EXPECT_EQ(std::string(text.c_str()), c.trimmed) << '"' << c.text << '"';
    }
}

// The text ends at the first of the given characters, then is trimmed: " Tal [x] " becomes " Tal "
// and then "Tal".
TEST(TextUtil, CutAtAnyTrimsOnlyWhenItCuts) {
    const TrimCase cases[] = {
        {"Tal  (USSR)", "Tal"},
        {" Tal [x] ", "Tal"},
        {"(anonymous)", ""},
        {"  Tal  ", "  Tal  "}, // nothing to cut: left as it is, blanks and all
        {"Tal*", "Tal"},
        {"", ""},
    };
    for (const TrimCase &c : cases) {
        std::string text = c.text;
        cutAtAny(text.data(), "([*");
        EXPECT_EQ(std::string(text.c_str()), c.trimmed) << '"' << c.text << '"';
    }
}

} // namespace
