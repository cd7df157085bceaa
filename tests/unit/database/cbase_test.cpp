/*
 * Writes small index and game file pairs by hand, opens them with openCBase for reading, appending
 * or creating, and compares the state in memory and the files on disk with worked values. The
 * first index slot holds the number of games plus 1, the entry of game n its offset plus n + 1
 * with the top bit as the deleted mark, and the end slot the data size plus the number of games
 * plus 1. A failed open either returns null or ends the run; the tests see the second as RunEnded
 * while a CatchEndRun lives.
 */
#include "core/errors.h"
#include "database/cbase.h"
#include "support/endrun.h"
#include "support/runner.h"
#include "support/slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The directory must be declared before base, whose initial value is taken from it. The base name
// carries no extension; the constructor adds one for each file.
struct Pair {
    TempDir dir;
    std::string base = dir.file("db");
    Pair(const std::string &cbi, const std::string &cbf) {
        writeFile(base + ".cbi", cbi);
        writeFile(base + ".cbf", cbf);
    }
};

TEST(CBaseRead, EmptyDatabase) {
    Pair pair(slotBytes({1, 1}), "");
    CBase *base = openCBase(pair.base.c_str(), "r");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(gamesCBase(base), 0);
    EXPECT_EQ(base->dataEnd, 0);
    // A number that is too low becomes 1 even without games, while one that is too high becomes
    // the number of games, here 0.
    EXPECT_EQ(clampGameCBase(base, -3), 1);
    EXPECT_EQ(clampGameCBase(base, 1), 0);
    EXPECT_EQ(clampGameCBase(base, 5), 0);
    // A game that does not exist gives 0, which is also the true offset of a first game, so the
    // result does not prove that the game exists.
    EXPECT_EQ(offsetGameCBase(base, 1), 0);
    CapturedStream out;
    printCBase(base, out.stream());
    EXPECT_EQ(out.text(), "ChessBase database " + pair.base + " (0 games)\n");
    closeCBase(base);
}

TEST(CBaseRead, EntriesOffsetsAndDeletedMarks) {
    // Three games at offsets 0, 40 and 95; game 2 stored as deleted; data ends at 130.
    Pair pair(slotBytes({4, 0 + 2, (40 + 3) | 0x80000000U, 95 + 4, 130 + 4, 0xDEADBEEF}),
              std::string(130, 'x'));
    // Game 2 is stored as 43 with the top bit set: the bit is taken off before 2 + 1 is
    // subtracted, giving 40. The slot behind the end slot is not used.
    CBase *base = openCBase(pair.base.c_str(), "r");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(gamesCBase(base), 3);
    EXPECT_EQ(base->dataEnd, 130);
    EXPECT_EQ(offsetGameCBase(base, 1), 0);
    EXPECT_EQ(offsetGameCBase(base, 2), 40);
    EXPECT_EQ(offsetGameCBase(base, 3), 95);
    EXPECT_EQ(base->index[1], 40U | DeletedMark);
    EXPECT_EQ(isDeletedCBase(base, 2), 1);
    EXPECT_EQ(isDeletedCBase(base, 3), 0);
    for (int32_t n : {0, -1, 4}) {
        EXPECT_EQ(offsetGameCBase(base, n), 0);
        // Numbers outside 1 to 3 must change nothing, since they would index outside the three
        // entries.
        deleteGameCBase(base, n);
    }
    deleteGameCBase(base, 3);
    EXPECT_EQ(isDeletedCBase(base, 3), 1);
    EXPECT_EQ(offsetGameCBase(base, 3), 95);
    EXPECT_EQ(clampGameCBase(base, 0), 1);
    EXPECT_EQ(clampGameCBase(base, 2), 2);
    EXPECT_EQ(clampGameCBase(base, 9), 3);
    closeCBase(base);
    // Nothing is written back.
    EXPECT_EQ(readFile(pair.base + ".cbi"),
              slotBytes({4, 2, 43 | 0x80000000U, 99, 134, 0xDEADBEEF}));
}

// Less 1, these slots give -1 and, read as a signed number, -2 games. The open returns null here
// and does not end the run.
TEST(CBaseRead, CountSlotBelowOneCannotAllocate) {
    for (uint32_t count : {0U, 0xFFFFFFFFU}) {
        Pair pair(slotBytes({count, 1}), "");
        CapturedStream err;
        EXPECT_EQ(openCBase(pair.base.c_str(), "r"), nullptr);
    }
}

// A count slot of 5 promises four entries and an end slot behind it, but the file holds two more
// slots.
TEST(CBaseRead, CountSlotBeyondTheFileIsEndOfFile) {
    CatchEndRun catcher;
    for (uint32_t count : {5U, 0x7FFFFFFFU}) {
        Pair pair(slotBytes({count, 2, 3}), "");
        EXPECT_THROW(openCBase(pair.base.c_str(), "r"), RunEnded) << count;
    }
}

TEST(CBaseRead, MissingFileIsFatal) {
    CatchEndRun catcher;
    TempDir dir;
    std::string base = dir.file("none");
    try {
        openCBase(base.c_str(), "r");
        FAIL();
    } catch (const RunEnded &e) {
        EXPECT_EQ(e.status, 1);
    }
    // Both missing: the error names the .cbf, the second one tried.
    EXPECT_EQ(errorState.name, base + ".cbf");
}

// Creating must not overwrite either file, and nothing new may be left behind when it is refused.
// With one file present the error names that file; with both it names the game file.
TEST(CBaseCreate, ExistingFilesAreRefusedAndLeftAlone) {
    CatchEndRun catcher;
    Pair both(slotBytes({1, 1}), "keep");
    EXPECT_THROW(openCBase(both.base.c_str(), "c"), RunEnded);
    EXPECT_EQ(errorState.name, both.base + ".cbf");
    EXPECT_EQ(readFile(both.base + ".cbf"), "keep");

    TempDir dir;
    std::string base = dir.file("only");
    writeFile(base + ".cbi", "old");
    EXPECT_THROW(openCBase(base.c_str(), "c"), RunEnded);
    EXPECT_EQ(errorState.name, base + ".cbi");
    EXPECT_EQ(readFile(base + ".cbi"), "old");
    EXPECT_FALSE(std::filesystem::exists(base + ".cbf"));

    // Only the game file exists: no index is left behind either.
    std::string other = dir.file("games");
    writeFile(other + ".cbf", "old");
    EXPECT_THROW(openCBase(other.c_str(), "c"), RunEnded);
    EXPECT_EQ(errorState.name, other + ".cbf");
    EXPECT_FALSE(std::filesystem::exists(other + ".cbi"));
}

TEST(CBaseCreate, NewPairIsEmptyAndWriteMode) {
    TempDir dir;
    std::string name = dir.file("new");
    CBase *base = openCBase(name.c_str(), "c");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->mode, WriteMode);
    EXPECT_EQ(gamesCBase(base), 0);
    EXPECT_EQ(base->dataEnd, 0);
    EXPECT_TRUE(base->index.empty());
    closeCBase(base);
    // A pair that never receives a game is still a valid, empty database.
    EXPECT_EQ(readFile(name + ".cbi"), slotBytes({1, 1}));
    EXPECT_EQ(readFile(name + ".cbf"), "");
}

// The end slot, 80, less 2 + 1 gives 77. The data end comes from there and not from the 90 bytes
// of the file, so the next game would go to offset 77.
TEST(CBaseAppend, ReadsOnlyCountAndEndSlots) {
    // The entries hold garbage: appending must not look at them.
    Pair pair(slotBytes({3, 0xFFFFFFFF, 0xFFFFFFFF, 77 + 3, 9, 9}), std::string(90, 'y'));
    CBase *base = openCBase(pair.base.c_str(), "a");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->mode, WriteMode);
    EXPECT_EQ(gamesCBase(base), 2);
    EXPECT_EQ(base->dataEnd, 77);
    closeCBase(base);
}

// Mode texts are matched exactly, so "rb" is refused although fopen accepts it. A mode number that
// fits neither mode ends the run too.
TEST(CBaseMode, WrongModeAndModeTextEndTheRun) {
    CatchEndRun catcher;
    Pair pair(slotBytes({1, 1}), "");
    EXPECT_THROW(openCBase(pair.base.c_str(), "rb"), RunEnded);
    CBase *base = openCBase(pair.base.c_str(), "r");
    ASSERT_NE(base, nullptr);
    EXPECT_NO_THROW(checkModeCBase(base, ReadMode));
    EXPECT_THROW(checkModeCBase(base, WriteMode), RunEnded);
    EXPECT_THROW(checkModeCBase(base, 7), RunEnded);
    closeCBase(base);
}

} // namespace
