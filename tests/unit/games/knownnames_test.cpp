/*
 * Checks the built-in list of hyphenated names and the function that turns such a name's hyphens
 * into blanks within a text. The list is one run of characters, so entries() first splits it into
 * strings. The tests then hold it to a strict form and order, which anyone adding a name has to
 * keep, and try the replacement on short examples.
 */
#include "games/knownnames.h"
#include "games/players.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> entries() {
    std::vector<std::string> list;
    // Each name ends with a zero byte and an empty name ends the list. The extra 1 steps over the
    // zero byte to the next name.
    for (const char *name = knownNames; *name != '\0'; name += std::strlen(name) + 1)
        list.emplace_back(name);
    return list;
}

TEST(KnownNames, ListHasTheRequiredForm) {
    std::vector<std::string> list = entries();
    ASSERT_EQ(list.size(), 146u);
    // The separate count must be changed together with the list.
    ASSERT_EQ(KnownNameCount, 146u);
    int twoHyphens = 0;
    int withDigits = 0;
    for (const std::string &name : list) {
        SCOPED_TRACE(name);
        EXPECT_GE(name.size(), 5u);
        EXPECT_LE(name.size(), 23u);
        int hyphens = 0;
        bool digits = false;
        for (size_t i = 0; i < name.size(); ++i) {
            char c = name[i];
            bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            bool digit = c >= '0' && c <= '9';
            EXPECT_TRUE(letter || digit || c == '-') << "character " << i;
            digits = digits || digit;
            if (c == '-') ++hyphens;
            // Every part, the first included, begins with a capital letter or a digit; this
            // also keeps hyphens away from the start, the end and each other.
            if (i == 0 || name[i - 1] == '-') {
                EXPECT_TRUE((c >= 'A' && c <= 'Z') || digit) << "part at " << i;
            }
        }
        EXPECT_TRUE(hyphens == 1 || hyphens == 2);
        if (hyphens == 2) ++twoHyphens;
        if (digits) ++withDigits;
    }
    // Just one name has two hyphens and just one has digits, so adding another of either kind
    // means changing these numbers.
    EXPECT_EQ(twoHyphens, 1);
    EXPECT_EQ(withDigits, 1);
}

TEST(KnownNames, StrictlyAscendingAndNoneInsideAnother) {
    // The order is by byte value, where a hyphen comes before digits and letters and capitals
    // before small letters. Equal neighbours fail too, which rules out duplicates.
    std::vector<std::string> list = entries();
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(std::strcmp(list[i - 1].c_str(), list[i].c_str()), 0) << list[i];
    // The replacement searches for a name anywhere in a text, so if "Lian-Ann" were listed beside
    // "Tan-Lian-Ann", it would match inside it and change only part of the name.
    for (const std::string &outer : list)
        for (const std::string &inner : list)
            if (&outer != &inner) {
                EXPECT_EQ(outer.find(inner), std::string::npos) << inner << " in " << outer;
            }
}

struct UnhyphenateCase {
    std::string text;
    const char *name;
    int found;
    std::string after;
};

TEST(KnownNames, UnhyphenateNameChangesOnlyTheFirstOccurrence) {
    // The match respects case but not word limits, and it changes the hyphens inside the name
    // only: the one before "-Tal" stays.
    const UnhyphenateCase cases[] = {
        {"Jean-Pierre-Jean-Pierre", "Jean-Pierre", 1, "Jean Pierre-Jean-Pierre"},
        {"XGarcia-PalermoX-Tal", "Garcia-Palermo", 1, "XGarcia PalermoX-Tal"},
        {"garcia-palermo-Tal", "Garcia-Palermo", 0, "garcia-palermo-Tal"},
        {"Tan-Lian-Ann-Tal", "Tan-Lian-Ann", 1, "Tan Lian Ann-Tal"},
        {"Garcia-Palerm", "Garcia-Palermo", 0, "Garcia-Palerm"},
        {"", "Garcia-Palermo", 0, ""},
    };
    for (const UnhyphenateCase &c : cases) {
        // The function writes into the text, so each case works on a copy. A hyphen becomes one
        // blank, which keeps the length.
        std::string text = c.text;
        EXPECT_EQ(unhyphenateName(text.data(), c.name), c.found) << c.text;
        EXPECT_EQ(text, c.after);
    }
}

} // namespace
