/*
 * Checks a hash table that counts strings, from its hash values up to its growth. A key starts at
 * the slot its hash gives and moves on to the next free one, wrapping at the end, and printing
 * walks the slots in order. The printed text thus reveals where keys lie, and many expected values
 * here depend on the exact hash, the table size and the order of insertion.
 */
#include "names/counttable.h"

#include "support/endrun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

OwnedCountTable makeTable(int32_t size) {
    return OwnedCountTable(newCountTable(size));
}

// The format applies to the count alone; the table itself adds two blanks, the key and a line end
// after it.
std::string printed(const CountTable *table, const char *format = "%4ld") {
    CapturedStream out;
    printCountTable(table, format, out.stream());
    return out.text();
}

struct HashCase {
    std::string key;
    int32_t size;
    int32_t slot;
};

// The hash adds the bytes, each shifted one bit further than the one before, in 32 bits, and takes
// the remainder by the table size. Bytes count as signed: "\x81" is -127, which wraps to
// 4294967169 and leaves 169.
TEST(CountTableHash, WorkedExamples) {
    const std::vector<HashCase> cases = {
        {"abc", 1000, 689}, // 97 + 98*2 + 99*4
        {"abc", 2000, 689},
        {"\x81", 1000, 169}, // -127 read as unsigned 32-bit
        {"", 1000, 0},
        // The shift restarts after 24 bytes: 97 * (2^24 - 1) + 97 = 1627389952.
        {std::string(25, 'a'), 1000, 952},
        // 24 bytes 0xFF: -(2^24 - 1) wraps to 4278190081.
        {std::string(24, '\xff'), 1000, 81},
        {"C", 4, 3},
        {"K", 8, 3},
    };
    for (const HashCase &c : cases) {
        auto table = makeTable(c.size);
        EXPECT_EQ(hashKeyCountTable(table.get(), c.key.c_str()), c.slot) << c.key;
    }
}

TEST(CountTableHash, NextSlotWraps) {
    auto table = makeTable(1000);
    EXPECT_EQ(nextSlotCountTable(table.get(), 0), 1);
    EXPECT_EQ(nextSlotCountTable(table.get(), 998), 999);
    EXPECT_EQ(nextSlotCountTable(table.get(), 999), 0);
}

TEST(CountTableCounting, SameKeyTwiceGivesOneEntry) {
    auto table = makeTable(1000);
    incrementCountTable(table.get(), "abc");
    incrementCountTable(table.get(), "abc");
    EXPECT_EQ(table->count, 1);
    EXPECT_EQ(lookupCountTable(table.get(), "abc"), 2);
    EXPECT_EQ(printed(table.get()), "   2  abc\n");
}

TEST(CountTableCounting, EmptyKeyAndCaseSensitiveKeys) {
    auto table = makeTable(1000);
    incrementCountTable(table.get(), "");
    incrementCountTable(table.get(), "abc");
    incrementCountTable(table.get(), "Abc");
    EXPECT_EQ(table->count, 3);
    // "" in slot 0, "Abc" = 65 + 196 + 396 = 657, "abc" 689.
    EXPECT_EQ(printed(table.get()), "   1  \n   1  Abc\n   1  abc\n");
}

TEST(CountTableCounting, CallerMayReuseItsBuffer) {
    auto table = makeTable(1000);
    std::string buffer = "abc";
    incrementCountTable(table.get(), buffer.c_str());
    buffer[0] = 'x';
    // The table must hold its own copy of the key. With only the caller's pointer, the entry would
    // now read "xbc" and this lookup would find nothing.
    EXPECT_EQ(lookupCountTable(table.get(), "abc"), 1);
    EXPECT_EQ(memberCountTable(table.get(), "xbc"), 0);
}

TEST(CountTableCounting, LookupSetAndMemberOnAbsentKeys) {
    auto table = makeTable(1000);
    EXPECT_EQ(lookupCountTable(table.get(), "none"), 0);
    EXPECT_EQ(memberCountTable(table.get(), "none"), 0);
    // Setting changes only keys that are present and silently ignores others; a new key enters by
    // insertion or by a first increment.
    setCountTable(table.get(), "none", 7);
    EXPECT_EQ(table->count, 0);
    EXPECT_EQ(memberCountTable(table.get(), "none"), 0);
    const char *copy = insertCountTable(table.get(), "none", 7);
    EXPECT_STREQ(copy, "none");
    EXPECT_EQ(memberCountTable(table.get(), "none"), 1);
    setCountTable(table.get(), "none", 9);
    EXPECT_EQ(lookupCountTable(table.get(), "none"), 9);
}

TEST(CountTablePrinting, WideCountKeepsTwoBlanks) {
    auto table = makeTable(1000);
    insertCountTable(table.get(), "abc", 12345);
    EXPECT_EQ(printed(table.get()), "12345  abc\n");
    EXPECT_EQ(printed(table.get(), "%ld:"), "12345:  abc\n");
}

TEST(CountTableProbing, CollidingKeysFollowInsertionOrder) {
    // "erdx" = 101 + 228 + 400 + 960 = 1689 shares slot 689 with "abc".
    auto first = makeTable(1000);
    incrementCountTable(first.get(), "abc");
    incrementCountTable(first.get(), "erdx");
    incrementCountTable(first.get(), "erdx");
    EXPECT_EQ(printed(first.get()), "   1  abc\n   2  erdx\n");
    // The second key finds slot 689 taken and settles in 690. Inserted the other way round, as
    // below, the two swap places and so does the printed order.
    EXPECT_STREQ(first->keys[690], "erdx");

    auto second = makeTable(1000);
    incrementCountTable(second.get(), "erdx");
    incrementCountTable(second.get(), "abc");
    EXPECT_EQ(printed(second.get()), "   1  erdx\n   1  abc\n");
    EXPECT_EQ(lookupCountTable(second.get(), "abc"), 1);
}

TEST(CountTableProbing, ProbeWrapsFromLastSlotToFirst) {
    // "'((Z" = 39 + 80 + 160 + 720 = 999 and ")'(Z" = 41 + 78 + 160 + 720 = 999.
    auto table = makeTable(1000);
    incrementCountTable(table.get(), "'((Z");
    incrementCountTable(table.get(), ")'(Z");
    EXPECT_STREQ(table->keys[999], "'((Z");
    EXPECT_STREQ(table->keys[0], ")'(Z");
    // The key inserted last wrapped round to slot 0 and is therefore printed first.
    EXPECT_EQ(printed(table.get()), "   1  )'(Z\n   1  '((Z\n");
    EXPECT_EQ(lookupCountTable(table.get(), ")'(Z"), 1);
}

TEST(CountTableGrowth, SmallTableReplacesKeysInOldSlotOrder) {
    // Size 4: "C" (67) -> 3, "K" (75) -> 3, taken, wraps to 0, "A" (65) -> 1.
    auto table = makeTable(4);
    incrementCountTable(table.get(), "C");
    incrementCountTable(table.get(), "K");
    incrementCountTable(table.get(), "A");
    // Growth is checked before a key is added: with 2 keys present, 3 * 2 is not above 2 * 4, so
    // the third still fits in 4 slots.
    EXPECT_EQ(table->size, 4);
    EXPECT_EQ(printed(table.get()), "   1  K\n   1  A\n   1  C\n");
    // The fourth key finds 3 * 3 > 2 * 4: the table doubles; old slot 0 ("K") is placed
    // first, at 75 % 8 = 3, so "C" (67 % 8 = 3) moves on to 4. "B" (66) lands in 2.
    incrementCountTable(table.get(), "B");
    EXPECT_EQ(table->size, 8);
    EXPECT_EQ(table->count, 4);
    EXPECT_EQ(printed(table.get()), "   1  A\n   1  B\n   1  K\n   1  C\n");
    EXPECT_STREQ(table->keys[3], "K");
    EXPECT_STREQ(table->keys[4], "C");
}

// The table doubles when three times the keys present exceed twice the size. At 1000 slots that
// needs 667 keys (2001 > 2000), so the 668th triggers it; at 2000 slots it needs 1334 (4002 >
// 4000), so the 1335th does.
TEST(CountTableGrowth, DoublesAtThe668thAndThe1335thKey) {
    auto table = makeTable(1000);
    std::vector<std::string> keys;
    for (int k = 0; k < 1335; ++k) keys.push_back("key" + std::to_string(k));
    for (int k = 0; k < 1335; ++k) {
        incrementCountTable(table.get(), keys[static_cast<size_t>(k)].c_str());
        // k counts from 0, so after this pass the table holds k + 1 keys.
        if (k == 666) {
            EXPECT_EQ(table->size, 1000); // 667 keys
        }
        if (k == 667) {
            EXPECT_EQ(table->size, 2000); // 668 keys
        }
        if (k == 1333) {
            EXPECT_EQ(table->size, 2000);
        }
    }
    EXPECT_EQ(table->size, 4000);
    EXPECT_EQ(table->count, 1335);
    // Count every key a second time: all are found again after two growths.
    for (const std::string &key : keys) incrementCountTable(table.get(), key.c_str());
    EXPECT_EQ(table->count, 1335);
    for (const std::string &key : keys) EXPECT_EQ(lookupCountTable(table.get(), key.c_str()), 2);
}

TEST(CountTableGrowth, CollidingKeysFoundAfterGrowth) {
    // Keys whose sums are all 689 share their hash slot in every table of more slots.
    auto table = makeTable(1000);
    // For example "cac" is 99 + 194 + 396 = 689, like "abc". The six keys form one run of occupied
    // slots, which every doubling has to rebuild without losing a key.
    const std::vector<std::string> colliding = {"abc", "cac", "_cc", "e`c", "g_c", "]dc"};
    for (const std::string &key : colliding) incrementCountTable(table.get(), key.c_str());
    for (int k = 0; k < 3000; ++k)
        incrementCountTable(table.get(), ("f" + std::to_string(k)).c_str());
    // With 3006 keys the table has doubled three times, the last time when 2667 keys were present
    // (8001 > 8000). The next doubling would need 5334.
    EXPECT_EQ(table->size, 8000);
    for (const std::string &key : colliding) {
        EXPECT_EQ(lookupCountTable(table.get(), key.c_str()), 1) << key;
        EXPECT_EQ(memberCountTable(table.get(), key.c_str()), 1) << key;
    }
}

} // namespace
