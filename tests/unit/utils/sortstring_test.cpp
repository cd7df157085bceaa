// The sort strings of the Sort utility: escaping, the text, year and ECO components, the
// whole block with its index entry, and the byte order of the strings.
#include "sort/sortstring.h"

#include "support/endrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned>;

Bytes bytesOf(const std::string &text) {
    Bytes bytes;
    for (char c : text) bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

// The whole block of a sort string: entry, string and NUL.
Bytes blockOf(const char *string) {
    // The index entry sits in the four bytes ahead of the pointer makeSortString hands out, hence
    // the step back by 4. The reinterpret_cast to unsigned char lets the bytes compare with values
    // such as 0xC6.
    const auto *start = reinterpret_cast<const unsigned char *>(string) - 4;
    // strlen finds the true end because the string holds no zero byte of its own: putSortByte
    // turns 0x00 into 0x01. The length is 4 for the entry, the string, and 1 for the NUL.
    return Bytes(start, start + 4 + std::strlen(string) + 1);
}

class SortKeys : public ::testing::Test {
  protected:
    // The key table is global, and addSortKey appends to it. Resetting the count before and after
    // each test keeps the keys of one test out of the next one's strings.
    void SetUp() override { sortKeyCount = 0; }
    void TearDown() override { sortKeyCount = 0; }
};

TEST(PutSortByte, EscapesTheLowBytesAndKeepsTheRest) {
    // 0x01 and 0x02 get 0x02 in front, which keeps the byte order: 01 < 02 01 < 02 02 < 03. 0x00
    // becomes the same single 0x01 as the end mark.
    const std::vector<std::pair<unsigned, Bytes>> cases = {
        {0x00, {0x01}}, {0x01, {0x02, 0x01}}, {0x02, {0x02, 0x02}},
        {0x03, {0x03}}, {0x41, {0x41}},       {0xFF, {0xFF}}};
    for (const auto &[byte, expected] : cases) {
        // The leading "x" shows that putSortByte appends to what is there; the returned size
        // counts only the added bytes, so substr(1) drops the "x" before comparing.
        std::string buffer = "x";
        int16_t size = putSortByte(buffer, static_cast<uint8_t>(byte));
        EXPECT_EQ(size, static_cast<int16_t>(expected.size())) << byte;
        EXPECT_EQ(bytesOf(buffer.substr(1)), expected) << byte;
    }
}

TEST(PutSortText, TakesCountCharactersAndOneMore) {
    struct Case {
        const char *text;
        int16_t count;
        Bytes expected;
    };
    // A count of n allows n + 1 characters, and the end mark 0x01 follows only when the text stops
    // before that limit. With count 3, "Abcd" fills all four places and gets no mark, while "Abc"
    // does. Null acts like an empty text. The literal with \x01 is split in two so that B isn't
    // read as another hex digit.
    const std::vector<Case> cases = {
        {nullptr, 5, {0x01}},
        {"", 0, {0x01}},
        {"", 3, {0x01}},
        {"Abcde", 0, {'A'}},
        {"Abcde", 3, {'A', 'b', 'c', 'd'}},
        {"Abcd", 3, {'A', 'b', 'c', 'd'}},
        {"Ab", 3, {'A', 'b', 0x01}},
        {"Abc", 3, {'A', 'b', 'c', 0x01}},
        {"A\x01"
         "B",
         5,
         {'A', 0x02, 0x01, 'B', 0x01}},
        {"\x02", 0, {0x02, 0x02}},
        {"B12", 7, {'B', '1', '2', 0x01}},
    };
    for (const Case &c : cases) {
        std::string buffer;
        int16_t size = putSortText(buffer, c.text, c.count);
        EXPECT_EQ(bytesOf(buffer), c.expected) << (c.text ? c.text : "(none)") << " " << c.count;
        EXPECT_EQ(size, static_cast<int16_t>(buffer.size()));
    }
}

TEST(PutSortYear, HighBytePlus80ThenLowByte) {
    // 1990 is 7 * 256 + 198, giving 0x80 + 7 = 0x87 and 0xC6. The low byte goes through the
    // escaping: 1793 ends in 0x01 and becomes 02 01, and year 0 gives 80 01.
    const std::vector<std::pair<int16_t, Bytes>> cases = {
        {0, {0x80, 0x01}},          {1990, {0x87, 0xC6}}, {1793, {0x87, 0x02, 0x01}},
        {1794, {0x87, 0x02, 0x02}}, {2026, {0x87, 0xEA}}, {1772, {0x86, 0xEC}}};
    for (const auto &[year, expected] : cases) {
        std::string buffer;
        EXPECT_EQ(putSortYear(buffer, year), static_cast<int16_t>(expected.size()));
        EXPECT_EQ(bytesOf(buffer), expected) << year;
    }
}

TEST_F(SortKeys, YearThenWhiteTwoGivesTheBlocksOfTheExample) {
    addSortKey(SortByYear, 0);
    addSortKey(SortByWhite, 2);
    // The entry 0x1234 is stored high byte first, as 00 00 12 34. White's count of 2 takes three
    // letters, so "Abcde" is cut to "Abc" and needs no end mark.
    char *abcde = makeSortString("Black", "Abcde", "Source", 1990, "B12", 0x1234);
    EXPECT_EQ(blockOf(abcde), (Bytes{0x00, 0x00, 0x12, 0x34, 0x87, 0xC6, 0x41, 0x62, 0x63, 0x00}));
    // The end mark behind the two letters is the last byte and is removed.
    char *ab = makeSortString("Black", "Ab", "Source", 1990, "B12", 0x1234);
    EXPECT_EQ(blockOf(ab), (Bytes{0x00, 0x00, 0x12, 0x34, 0x87, 0xC6, 0x41, 0x62, 0x00}));
    EXPECT_EQ(entrySortString(ab), 0x1234U);
    freeSortString(abcde);
    freeSortString(ab);
}

TEST_F(SortKeys, EveryKindTakesItsOwnValue) {
    addSortKey(SortByBlack, 0);
    addSortKey(SortBySource, 1);
    addSortKey(SortByEco, 0);
    addSortKey(SortByWhite, 0);
    char *s = makeSortString("Karpov", "Kasparov", "Moscow", 1985, "B44/12", 0x7FFFFFFF);
    // The parts follow the order in which the keys were added, not the argument order. The ECO
    // code goes in whole despite its count of 0, and its end mark stays because White's 'K'
    // follows. The year is left out, having no key.
    EXPECT_EQ(blockOf(s), (Bytes{0x7F, 0xFF, 0xFF, 0xFF, 'K', 'M', 'o', 'B', '4', '4', '/', '1',
                                 '2', 0x01, 'K', 0x00}));
    freeSortString(s);
    // Missing texts give the end mark alone; only the very last one is removed.
    char *none = makeSortString(nullptr, nullptr, nullptr, 0, nullptr, 7);
    EXPECT_EQ(blockOf(none), (Bytes{0, 0, 0, 7, 0x01, 0x01, 0x01, 0x00}));
    freeSortString(none);
}

TEST_F(SortKeys, ALongStringIsHeldWhole) {
    // A count of 100 is more than the 63 characters, so each key's text ends early and gets its
    // end mark.
    for (int k = 0; k < MaxSortKeys; ++k) addSortKey(SortBySource, 100);
    // 63 characters, each escaped to two bytes, and the end mark: 127 bytes per key.
    std::string source(63, '\x01');
    char *s = makeSortString(nullptr, nullptr, source.c_str(), 0, nullptr, 1);
    EXPECT_EQ(std::strlen(s), 10U * 127U - 1U);
    // Index 1268 is the last byte left, the second half of the final escaped pair. It is 0x01 like
    // an end mark, so this checks that just one trailing byte was removed.
    EXPECT_EQ(static_cast<unsigned char>(s[10 * 127 - 2]), 0x01U);
    freeSortString(s);
}

TEST_F(SortKeys, TheTableHoldsTenKeysAndRefusesMore) {
    for (int k = 0; k < MaxSortKeys; ++k) EXPECT_EQ(addSortKey(SortByYear, 0), 1);
    EXPECT_EQ(addSortKey(SortByWhite, 3), 0);
    EXPECT_EQ(sortKeyCount, MaxSortKeys);
}

TEST_F(SortKeys, AnUnknownKindEndsTheRun) {
    // The unknown kind is not refused here; it comes to light only when a string is built from the
    // table.
    addSortKey(9, 0);
    CatchEndRun catcher;
    testing::internal::CaptureStderr();
    // The status starts at -1, so a makeSortString that returned normally would fail the check
    // below.
    int status = -1;
    try {
        makeSortString(nullptr, nullptr, nullptr, 0, nullptr, 0);
    } catch (const RunEnded &ended) {
        status = ended.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Internal error: Unknown sort option (9)\n");
}

// Sort strings of one key, in ascending order.
std::vector<std::string> sortedStrings(std::vector<char *> strings) {
    // compareSortStrings takes pointers to the string pointers, as a qsort comparison does, hence
    // &a and &b.
    std::sort(strings.begin(), strings.end(),
              [](const char *a, const char *b) { return compareSortStrings(&a, &b) < 0; });
    std::vector<std::string> texts;
    for (char *s : strings) {
        // The text is copied before its block is freed; the caller's pointers are dead after this
        // function.
        texts.emplace_back(s);
        freeSortString(s);
    }
    return texts;
}

TEST_F(SortKeys, StringsCompareAsUnsignedBytesShorterFirst) {
    addSortKey(SortByWhite, 0);
    addSortKey(SortByYear, 0);
    // White's first character, then the year: the escaped low bytes stay between the end
    // mark and 0x03, bytes of 0x80 and above come last.
    std::vector<char *> strings = {
        makeSortString(nullptr, "\xE9", nullptr, 1900, nullptr, 0),
        makeSortString(nullptr, "\x03", nullptr, 1900, nullptr, 0),
        makeSortString(nullptr, "\x02", nullptr, 1900, nullptr, 0),
        makeSortString(nullptr, "\x01", nullptr, 1900, nullptr, 0),
        makeSortString(nullptr, "", nullptr, 1900, nullptr, 0),
        makeSortString(nullptr, "A", nullptr, 1990, nullptr, 0),
        makeSortString(nullptr, "A", nullptr, 0, nullptr, 0),
    };
    std::vector<std::string> sorted = sortedStrings(strings);
    std::vector<std::string> firsts;
    // An escaped first character takes two bytes, so a string starting with 0x02 is cut after the
    // second.
    for (const std::string &s : sorted) firsts.push_back(s.substr(0, s[0] == '\x02' ? 2 : 1));
    EXPECT_EQ(firsts,
              (std::vector<std::string>{"\x01", "\x02\x01", "\x02\x02", "\x03", "A", "A", "\xE9"}));
    // The game without a year sorts before the game of 1990.
    EXPECT_EQ(bytesOf(sorted[4]), (Bytes{0x41, 0x80}));
    // Year 0 gives 80 01, and its trailing 0x01 is removed just as an end mark would be, which
    // leaves 41 80 above.
    EXPECT_EQ(bytesOf(sorted[5]), (Bytes{0x41, 0x87, 0xC6}));
}

TEST_F(SortKeys, ACutNameSortsBeforeLongerNamesWithTheSameStart) {
    addSortKey(SortByWhite, 3);
    std::vector<std::string> sorted =
        sortedStrings({makeSortString(nullptr, "Abcx", nullptr, 0, nullptr, 0),
                       makeSortString(nullptr, "Abcdef", nullptr, 0, nullptr, 0),
                       makeSortString(nullptr, "Ab", nullptr, 0, nullptr, 0),
                       makeSortString(nullptr, "Abc", nullptr, 0, nullptr, 0)});
    // Count 3 keeps four letters, so "Abcdef" is listed as "Abcd". The shorter names lost their
    // final mark and sort first as plain prefixes.
    EXPECT_EQ(sorted, (std::vector<std::string>{"Ab", "Abc", "Abcd", "Abcx"}));
}

TEST_F(SortKeys, NoEcoSortsFirstAndB12BeforeB12Sub) {
    addSortKey(SortByEco, 0);
    std::vector<std::string> sorted =
        sortedStrings({makeSortString(nullptr, nullptr, nullptr, 0, "B12/03", 0),
                       makeSortString(nullptr, nullptr, nullptr, 0, "A00", 0),
                       makeSortString(nullptr, nullptr, nullptr, 0, "B12", 0),
                       makeSortString(nullptr, nullptr, nullptr, 0, nullptr, 0)});
    // The missing ECO code leaves an empty string, its only byte being the removed mark.
    EXPECT_EQ(sorted, (std::vector<std::string>{"", "A00", "B12", "B12/03"}));
}

} // namespace
