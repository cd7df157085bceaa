// Appending only where it is safe: a count slot that names no valid number of games is refused
// as when reading, a full index ends the run with a fatal message, and a second writer on the
// same database is turned away while the first one finishes.
#include "faults.h"
#include "fixture/generate.h"
#include "support/runner.h"
#include "support/slots.h"
#include "writers_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using writers::inDirectory;
using writers::recordOf;
using writers::simpleGame;

// Drives the writing programs with -append against databases that cannot take the games, and
// checks both the message and the bytes left on disk. The first group gives three writers an index
// with an impossible count and expects the same refusal a reader gives. The second builds a sparse
// index at or just below the largest count and looks at single slots afterwards. The last tests
// hold one writer in the middle of its run while others try the same database, and then let one
// program use a database twice.
struct WriterCase {
    // Serves both as the program to start and as the end of the test name.
    const char *name;
    std::vector<std::string> options; // before -append d src
};

class CountSlotBelowOne : public ::testing::TestWithParam<WriterCase> {};

// The reader runs first on the same files, so the writer's text is held against a refusal that was
// just confirmed. Index and data are then compared with the bytes put there before the runs.
TEST_P(CountSlotBelowOne, IsRefusedAsWhenReadingAndNothingIsWritten) {
    TempDir dir;
    fixture::writeDatabase(dir.file("src"), {simpleGame("Morphy-Anderssen")});
    std::string cbf;
    // The data file holds real records, so only the count slot is at fault, and any write to it
    // would show in the final comparison.
    for (int k = 0; k < 20; ++k) cbf += recordOf(simpleGame("Old-Game", "Kept", 1900 + k));
    writeFile(dir.file("d.cbf"), cbf);
    // The slot holds the number of games plus one. Taking one away gives 0xFFFFFFFF, 0xFFFFFFFE
    // and 0x80000000, all above the largest number of games, 0x7FFFFFFF. The last value is the
    // first one beyond the limit.
    for (uint32_t count : {0U, 0xFFFFFFFFU, 0x80000001U}) {
        SCOPED_TRACE(count);
        std::string cbi = slotBytes({count, 1, 2, 3});
        writeFile(dir.file("d.cbi"), cbi);
        const std::string refusal = "Could not allocate index for d.cbi\n"
                                    "Fatal: Cannot open ChessBase file d\n";
        RunResult read = runProgram(binPath("zkstats"), {"d"}, inDirectory(dir));
        EXPECT_EQ(read.status, 1);
        EXPECT_EQ(read.err, refusal);

        std::vector<std::string> args = GetParam().options;
        args.insert(args.end(), {"-append", "d", "src"});
        RunResult r = runProgram(binPath(GetParam().name), args, inDirectory(dir));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, refusal);
        // Compared inside EXPECT_TRUE so that a failure does not print the raw bytes of both
        // files.
        EXPECT_TRUE(readFile(dir.file("d.cbi")) == cbi);
        EXPECT_TRUE(readFile(dir.file("d.cbf")) == cbf);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, CountSlotBelowOne,
                         ::testing::Values(WriterCase{"zkmerge", {}}, WriterCase{"zkclean", {}},
                                           WriterCase{"zksort", {"-year"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// An index of the largest number of games, kept sparse: only the count slot and the end slot
// are stored, some gigabytes apart.
class FullIndex : public ::testing::Test {
  protected:
    TempDir dir;
    std::string old = recordOf(simpleGame("Old-Game", "Kept", 1900));
    std::vector<fixture::GameDescription> games = {simpleGame("Morphy-Anderssen", "", 1858),
                                                   simpleGame("Steinitz-Lasker", "", 1894)};

    // Reads one slot instead of the whole file, which is some 8 GB long. The slot number is 64
    // bits wide because the byte offset passes 32 bits: slot 0x80000000 lies at 2^33. A read past
    // the end leaves the bytes at zero, so a slot that is not there gives 0.
    static uint32_t slotAtOffset(const std::string &path, uint64_t slot) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(4 * slot));
        char bytes[4] = {0, 0, 0, 0};
        in.read(bytes, 4);
        return slotAt(std::string(bytes, 4), 0);
    }
    static void putSlot(std::fstream &out, uint64_t slot, uint32_t value) {
        out.seekp(static_cast<std::streamoff>(4 * slot));
        out.write(slotBytes({value}).data(), 4);
    }
    // False when the file system stores the gap instead of leaving it out.
    bool makeIndex(uint32_t count) {
        // The count slot is one more than the number of games: 0x7FFFFFFF stands for 2147483646
        // games, which leaves room for exactly one.
        uint32_t listed = count - 1;
        std::string path = dir.file("d.cbi");
        writeFile(path, "");
        // Slot 0 is the count, one slot follows for each game, and the end slot closes the index,
        // which makes listed + 2. The sum is done in 64 bits because the size does not fit in 32.
        // Growing the empty file this way stores no data for the gap.
        std::filesystem::resize_file(path, 4 * (uint64_t{listed} + 2));
        struct stat st {};
        // st_blocks counts units of 512 bytes on Linux, so the limit is 1 MiB. A file system that
        // really stores the gap is far above it, and the test is skipped.
        if (stat(path.c_str(), &st) != 0 || st.st_blocks > 2048) return false;
        // Opened for reading as well as writing, because opening for output alone would cut the
        // file back to nothing.
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        putSlot(out, 0, count);
        // The end slot stores the size of the data file plus the number of games plus one; the new
        // games are placed from there.
        putSlot(out, uint64_t{listed} + 1, static_cast<uint32_t>(old.size()) + listed + 1);
        writeFile(dir.file("d.cbf"), old);
        fixture::writeDatabase(dir.file("src"), games);
        return static_cast<bool>(out);
    }
};

// There is room for one of the two games. The first is written and gets its dot, then the second
// ends the run with status 1.
TEST_F(FullIndex, TakesTheGamesItCanCountThenEndsTheRun) {
    if (!makeIndex(0x7FFFFFFFU)) GTEST_SKIP() << "no sparse files here";
    RunResult r = runProgram(binPath("zkmerge"), {"-append", "d", "src"}, inDirectory(dir));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "ChessBase database src (2 games)\n"
              "Writing games 1 - 2 to database d\n"
              ".\n"
              "Fatal: Database d is full (its index cannot count more than 2147483647 games)\n");
    // Game 2^31 - 1 is the first one of src, and the index is complete behind it.
    std::string path = dir.file("d.cbi");
    EXPECT_EQ(slotAtOffset(path, 0), 0x80000000U);
    // A game's slot stores its offset plus its number plus one. The new game starts where the old
    // data ended, so old.size() is its offset. This was the end slot before the run, when it held
    // one less.
    EXPECT_EQ(slotAtOffset(path, 0x7FFFFFFFU), old.size() + 0x7FFFFFFFU + 1);
    std::string first = recordOf(games[0]);
    // The end slot has moved up by one and now points behind the new record.
    EXPECT_EQ(slotAtOffset(path, 0x80000000U), old.size() + first.size() + 0x7FFFFFFFU + 1);
    EXPECT_EQ(std::filesystem::file_size(path), 4 * (uint64_t{0x7FFFFFFF} + 2));
    EXPECT_TRUE(readFile(dir.file("d.cbf")) == old + first);
}

// The count is at its limit from the start, so no dot appears. The two stored slots, the length of
// the index and the data file must all be as they were made.
TEST_F(FullIndex, AlreadyFullTakesNothing) {
    if (!makeIndex(0x80000000U)) GTEST_SKIP() << "no sparse files here";
    RunResult r = runProgram(binPath("zkmerge"), {"-append", "d", "src"}, inDirectory(dir));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "ChessBase database src (2 games)\n"
              "Writing games 1 - 2 to database d\n"
              "\n"
              "Fatal: Database d is full (its index cannot count more than 2147483647 games)\n");
    std::string path = dir.file("d.cbi");
    EXPECT_EQ(slotAtOffset(path, 0), 0x80000000U);
    EXPECT_EQ(slotAtOffset(path, 0x80000000U), old.size() + 0x7FFFFFFFU + 1);
    EXPECT_EQ(std::filesystem::file_size(path), 4 * (uint64_t{0x7FFFFFFF} + 2));
    EXPECT_TRUE(readFile(dir.file("d.cbf")) == old);
}

// Looks every 10 ms for at most 6000 rounds, about a minute, and then gives up so that a program
// that never reaches its pause cannot hang the test.
bool waitFor(const std::string &path) {
    for (int k = 0; k < 6000; ++k) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(TwoWriters, TheSecondIsTurnedAwayAndTheFirstFinishes) {
    TempDir dir;
    fixture::generateDatabase(dir.file("d"), 1500, 31);
    fixture::generateDatabase(dir.file("big"), 2500, 32);
    fixture::writeDatabase(dir.file("small"),
                           {simpleGame("Morphy-Anderssen"), simpleGame("Steinitz-Lasker")});
    // What the first run makes when it runs alone.
    writers::copyDatabase(dir.file("d"), dir.file("alone"));
    // This run gives the files that the disturbed run must match. Without it there is nothing to
    // compare, so a failure ends the test here.
    ASSERT_EQ(runProgram(binPath("zkmerge"), {"-append", "alone", "big"}, inDirectory(dir)).status,
              0);
    const std::string cbi = readFile(dir.file("d.cbi"));
    const std::string cbf = readFile(dir.file("d.cbf"));

    // The first run is held at its first write of game data, with the database open.
    RunResult first;
    // The run is started from a second thread because runProgram returns only when the program has
    // ended. The thread writes to first, which must not be read before the join.
    std::thread writer([&] {
        first = runProgram(
            binPath("zkmerge"), {"-append", "d", "big"},
            writers::withFault(
                inDirectory(dir),
                {.files = "d.cbf", .at = 1, .action = "pause", .report = dir.file("held")}));
    });
    bool held = waitFor(dir.file("held"));
    RunResult second, reader;
    // The other programs are started only while the first is known to be held; otherwise they
    // would race with it and the results would mean nothing.
    if (held) {
        second = runProgram(binPath("zkmerge"), {"-append", "d", "small"}, inDirectory(dir));
        reader = runProgram(binPath("zkstats"), {"d"}, inDirectory(dir));
    }
    // Lets the held program go on. It is done whether or not the marker was seen, since the join
    // would otherwise wait for a program that is still paused.
    writeFile(dir.file("held") + ".go", "");
    writer.join();
    // Stands after the join on purpose: a failed assertion leaves the function, and destroying a
    // thread that is still joinable ends the whole test program.
    ASSERT_TRUE(held) << first.err;

    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "Fatal: Database d is in use by another program\n");
    // Readers take no lock.
    EXPECT_EQ(reader.status, 0) << reader.err;
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(readFile(dir.file("d.cbi")) == readFile(dir.file("alone.cbi")));
    EXPECT_TRUE(readFile(dir.file("d.cbf")) == readFile(dir.file("alone.cbf")));
    // Makes sure the first run changed the index at all, so the two comparisons above cannot pass
    // on untouched files.
    EXPECT_TRUE(readFile(dir.file("d.cbi")) != cbi);
    // The old data must still stand unchanged at the front, with the new records behind it.
    EXPECT_EQ(readFile(dir.file("d.cbf")).compare(0, cbf.size(), cbf), 0);

    // The database is free again once the first run has ended.
    RunResult third = runProgram(binPath("zkmerge"), {"-append", "d", "small"}, inDirectory(dir));
    EXPECT_EQ(third.status, 0) << third.err;
}

// A -dump whose new pair's empty index cannot be synced gives the pair up, while an -append of
// the same name runs. The -append is refused at each of these steps; had it reported success,
// its games would have to be there.
enum class RaceStep {
    AppendDuringRemoval, // the -append runs while the -dump is held at its removal
    AppendHeldAtLock,    // the -append opens the pair and is held at its lock until the -dump ends
    NewPairBeforeLock,   // as above, and a second -dump makes the pair anew before the lock
};
const char *const raceStepNames[] = {"AppendDuringRemoval", "AppendHeldAtLock",
                                     "NewPairBeforeLock"};

class FailedCreateRace : public ::testing::TestWithParam<RaceStep> {};

TEST_P(FailedCreateRace, TheAppendIsRefusedAndNoReportedGameIsLost) {
    const RaceStep step = GetParam();
    const bool appendHeldAtLock = step != RaceStep::AppendDuringRemoval;
    TempDir dir;
    const std::vector<fixture::GameDescription> games = {simpleGame("Morphy-Anderssen"),
                                                         simpleGame("Steinitz-Lasker")};
    const std::vector<fixture::GameDescription> newGames = {simpleGame("Tal-Botvinnik")};
    fixture::writeDatabase(dir.file("src"), games);
    fixture::writeDatabase(dir.file("new"), newGames);
    const RunSetup setup = inDirectory(dir);
    const std::string removing = dir.file("removing"), locking = dir.file("locking");

    RunResult dump, append, newDump;
    std::thread dumpRun([&] {
        dump = runProgram(binPath("zkmerge"), {"-dump", "out", "src"},
                          writers::withFault(setup, {.files = "out.cbi",
                                                     .on = "sync",
                                                     .action = "fail",
                                                     .report = removing,
                                                     .hold = "unlink"}));
    });
    bool dumpHeld = waitFor(removing), appendHeld = false;
    std::thread appendRun;
    if (dumpHeld && appendHeldAtLock) {
        appendRun = std::thread([&] {
            append = runProgram(
                binPath("zkmerge"), {"-append", "out", "src"},
                writers::withFault(
                    setup, {.files = "out.cbi", .action = "", .report = locking, .hold = "lock"}));
        });
        appendHeld = waitFor(locking);
    } else if (dumpHeld) {
        append = runProgram(binPath("zkmerge"), {"-append", "out", "src"}, setup);
    }
    writeFile(removing + ".go", "");
    dumpRun.join();
    if (appendRun.joinable()) {
        if (step == RaceStep::NewPairBeforeLock)
            newDump = runProgram(binPath("zkmerge"), {"-dump", "out", "new"}, setup);
        writeFile(locking + ".go", "");
        appendRun.join();
    }
    ASSERT_TRUE(dumpHeld) << dump.err;
    if (appendHeldAtLock) {
        ASSERT_TRUE(appendHeld) << append.err;
    }

    EXPECT_EQ(dump.status, 1);
    EXPECT_EQ(dump.err, "Fatal: Could not write to file out.cbi\n");
    EXPECT_EQ(append.status, 1);
    EXPECT_EQ(append.err, "Fatal: Database out is in use by another program\n");
    if (step == RaceStep::NewPairBeforeLock) {
        EXPECT_EQ(newDump.status, 0) << newDump.err;
        // Whatever the -append did, the pair under the name holds the second -dump's games.
        EXPECT_EQ(writers::readStoredDatabase(dir.file("out")).records,
                  writers::recordsOf(newGames, {1}));
    } else if (append.status == 0) {
        EXPECT_EQ(writers::readStoredDatabase(dir.file("out")).records,
                  writers::recordsOf(games, {1, 2}));
    } else {
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.cbi")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.cbf")));
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, FailedCreateRace,
                         ::testing::Values(RaceStep::AppendDuringRemoval,
                                           RaceStep::AppendHeldAtLock, RaceStep::NewPairBeforeLock),
                         [](const auto &info) {
                             return std::string(raceStepNames[static_cast<int>(info.param)]);
                         });

// Source and output are the same files here. The source must be taken as the three games it had at
// the start; the six expected records show that the copy does not run on into the games it has
// just added.
TEST(OneWriter, AppendsADatabaseToItself) {
    TempDir dir;
    std::vector<fixture::GameDescription> games = {simpleGame("Morphy-Anderssen", "", 1858),
                                                   simpleGame("Steinitz-Lasker", "", 1894),
                                                   simpleGame("Tal-Botvinnik", "", 1960)};
    fixture::writeDatabase(dir.file("a"), games);
    RunResult r = runProgram(binPath("zkmerge"), {"-append", "a", "a"}, inDirectory(dir));
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> records = writers::recordsOf(games, {1, 2, 3, 1, 2, 3});
    EXPECT_EQ(writers::readStoredDatabase(dir.file("a")).records, records);
}

TEST(OneWriter, NamesTheSameOutputAgain) {
    TempDir dir;
    std::vector<fixture::GameDescription> games = {simpleGame("Morphy-Anderssen", "", 1858),
                                                   simpleGame("Steinitz-Lasker", "", 1894)};
    fixture::writeDatabase(dir.file("a"), {games[0]});
    fixture::writeDatabase(dir.file("b"), {games[1]});
    fixture::writeDatabase(dir.file("out"), {});
    // The first handle is closed when the second one opens, so it holds no lock against it.
    RunResult r = runProgram(binPath("zkmerge"), {"-append", "out", "a", "-append", "out", "b"},
                             inDirectory(dir));
    EXPECT_EQ(r.status, 0) << r.err;
    // The game from a must still be there, so the second -append goes on behind the first and does
    // not start the database afresh.
    EXPECT_EQ(writers::readStoredDatabase(dir.file("out")).records,
              writers::recordsOf(games, {1, 2}));
}

} // namespace
