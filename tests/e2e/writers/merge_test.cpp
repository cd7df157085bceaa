// zkmerge: databases appended one after the other to one output database, byte for byte.
#include "faults.h"
#include "writers_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using fixture::GameDescription;
using writers::inDirectory;
using writers::readStoredDatabase;
using writers::recordsOf;
using writers::simpleGame;

// Runs the real zkmerge program on databases that SetUp writes afresh into a temporary directory
// for each test. A test calls merge, checks the exit status and the text on standard error, and
// then compares the output pair on disk with the records that recordsOf gives for the descriptions
// of the source games.
class Merge : public ::testing::Test {
  protected:
    TempDir dir;
    // The three games differ in content, so that a byte-for-byte copy has something to prove: a
    // plain one, one with a comment and a variation among its moves, and one that starts from a
    // set-up position.
    std::vector<GameDescription> a = {
        simpleGame("Alpha-One", "First", 1990),
        {.players = "Alpha-Two",
         .source = "Second",
         .year = 1991,
         .eco = "B12/03",
         .moves = "e2e4 {A comment} c7c6 (e7e5 g1f3) d2d4"},
        {.players = "Set-Up", .setup = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 40", .moves = "e2e4"},
    };
    // One game fewer than in a, so that a range bound of 3 fits a and lies beyond b.
    std::vector<GameDescription> b = {simpleGame("Beta-One", "Third"),
                                      simpleGame("Beta-Two", "Fourth")};

    void SetUp() override {
        fixture::writeDatabase(dir.file("a"), a);
        fixture::writeDatabase(dir.file("b"), b);
    }
    // The program runs inside dir, so tests pass bare names such as a or out, and the expected
    // messages show the same short names.
    RunResult merge(const std::vector<std::string> &args) {
        return runProgram(binPath("zkmerge"), args, inDirectory(dir));
    }
    std::vector<std::string> records(const std::string &base) {
        return readStoredDatabase(dir.file(base)).records;
    }
};

// Because first is a copy, the insertion is valid even if a caller passes the same vector twice,
// and the caller's lists stay as they were.
std::vector<std::string> concat(std::vector<std::string> first,
                                const std::vector<std::string> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The progress line has one dot fewer than the printed range has games: 3 games give two dots, 2
// games give one, and a single game leaves the line empty.
TEST_F(Merge, TwoDatabasesIntoOneInOrderAndByteForByte) {
    RunResult r = merge({"-dump", "out", "a", "b"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ChessBase database a (3 games)\n"
                     "Writing games 1 - 3 to database out\n"
                     "..\n"
                     "ChessBase database b (2 games)\n"
                     "Writing games 1 - 2 to database out\n"
                     ".\n");
    EXPECT_EQ(records("out"), concat(recordsOf(a, {1, 2, 3}), recordsOf(b, {1, 2})));
    // Equal record lists alone would not show stray bytes between or behind the records; comparing
    // the whole game files does.
    EXPECT_EQ(readFile(dir.file("out.cbf")),
              readFile(dir.file("a.cbf")) + readFile(dir.file("b.cbf")));
}

TEST_F(Merge, RangesApplyToTheDatabasesNamedAfterThem) {
    struct Case {
        std::vector<std::string> args;
        std::vector<int> fromA, fromB;
        std::string err;
    };
    // Bounds are cut to the size of each database: with -to 3, b with its 2 games is copied up to
    // game 2. A range that holds no game copies nothing, although its line still names one: -from
    // 3 on b prints 2 - 2, and -to 0 on a prints 1 - 1.
    const std::vector<Case> cases = {
        {{"-dump", "out", "-from", "2", "-to", "3", "a", "b"},
         {2, 3},
         {2},
         "ChessBase database a (3 games)\nWriting games 2 - 3 to database out\n.\n"
         "ChessBase database b (2 games)\nWriting games 2 - 2 to database out\n\n"},
        {{"-dump", "out", "a", "-from", "2", "b"},
         {1, 2, 3},
         {2},
         "ChessBase database a (3 games)\nWriting games 1 - 3 to database out\n..\n"
         "ChessBase database b (2 games)\nWriting games 2 - 2 to database out\n\n"},
        {{"-dump", "out", "-to", "1", "a", "b"},
         {1},
         {1},
         "ChessBase database a (3 games)\nWriting games 1 - 1 to database out\n\n"
         "ChessBase database b (2 games)\nWriting games 1 - 1 to database out\n\n"},
        {{"-dump", "out", "-from", "3", "a", "b"},
         {3},
         {},
         "ChessBase database a (3 games)\nWriting games 3 - 3 to database out\n\n"
         "ChessBase database b (2 games)\nWriting games 2 - 2 to database out\n\n"},
        {{"-dump", "out", "-to", "0", "a"},
         {},
         {},
         "ChessBase database a (3 games)\nWriting games 1 - 1 to database out\n\n"},
    };
    for (const Case &c : cases) {
        // The output of the previous case has to go first, since -dump refuses to write over
        // existing files.
        std::filesystem::remove(dir.file("out.cbi"));
        std::filesystem::remove(dir.file("out.cbf"));
        RunResult r = merge(c.args);
        EXPECT_EQ(r.status, 0);
        // The fourth argument labels the case on failure, as it differs in every row (2, -from, 1,
        // 3, 0). A new row needs at least four arguments for this access to be valid.
        EXPECT_EQ(r.err, c.err) << c.args[3];
        EXPECT_EQ(records("out"), concat(recordsOf(a, c.fromA), recordsOf(b, c.fromB)))
            << c.args[3];
    }
}

TEST_F(Merge, GamesMarkedDeletedInTheIndexAreLeftOut) {
    std::vector<GameDescription> games = {simpleGame("A-1"), simpleGame("A-2"), simpleGame("A-3"),
                                          simpleGame("A-4")};
    // Only this mark in the index makes zkmerge pass over a game. The skipped game still counts
    // for the progress line, which shows three dots for the range 1 - 4.
    games[1].indexDeleted = true;
    games[2].deleted = true; // the header flag alone is no reason for zkmerge
    fixture::writeDatabase(dir.file("c"), games);
    RunResult r = merge({"-dump", "out", "c"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "ChessBase database c (4 games)\nWriting games 1 - 4 to database out\n...\n");
    EXPECT_EQ(records("out"), recordsOf(games, {1, 3, 4}));
    EXPECT_EQ(readStoredDatabase(dir.file("out")).marked, (std::vector<bool>{false, false, false}));
}

TEST_F(Merge, AnUnreadableGameIsReportedAndTheCopyGoesOn) {
    std::vector<GameDescription> games = {simpleGame("A-1"), simpleGame("A-2"), simpleGame("A-3")};
    // At this offset no game header can be extracted. The message for game 2 then breaks into the
    // progress line, and the exit status stays 0 because one bad game does not fail the run.
    games[1].offset = 5000;
    fixture::writeDatabase(dir.file("c"), games);
    RunResult r = merge({"-dump", "out", "c"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "ChessBase database c (3 games)\n"
                     "Writing games 1 - 3 to database out\n"
                     ".\nGame      2: [  8] Could not extract game header (data error)"
                     "; Game not written to database\n"
                     ".\n");
    EXPECT_EQ(records("out"), recordsOf(games, {1, 3}));
}

TEST_F(Merge, WithoutOutputDatabaseNothingIsPrintedForTheDatabase) {
    RunResult r = merge({"a", "b"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "No output database specified (-dump or -append option)\n");
}

// The demand for an output database comes up only once a source database is named, so an empty
// command line ends with status 0 and no message.
TEST_F(Merge, WithoutDatabaseNothingHappens) {
    RunResult r = merge({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(Merge, AnEmptySourceStillLeavesAValidOutput) {
    fixture::writeDatabase(dir.file("empty"), {});
    RunResult r = merge({"-dump", "out", "empty"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "ChessBase database empty (0 games)\nWriting games 0 - 0 to database out\n\n");
    // Two big-endian slots of four bytes, both 1: the first is the game count plus one, so 0
    // games, and the second puts the end of data at 1 - 0 - 1 = 0. The length 8 must be given,
    // since a string built from the bare literal would end at its first zero byte.
    EXPECT_EQ(readFile(dir.file("out.cbi")), std::string("\0\0\0\1\0\0\0\1", 8));
    EXPECT_EQ(readFile(dir.file("out.cbf")), "");
}

TEST_F(Merge, AppendingKeepsTheOldGamesAndWritesOnlyBehindThem) {
    std::vector<GameDescription> old = {simpleGame("Old-One"), simpleGame("Old-Two")};
    fixture::writeDatabase(dir.file("out"), old);
    // Taken before the run, because the run extends this very file; afterwards these bytes must
    // still be its beginning.
    std::string oldCbf = readFile(dir.file("out.cbf"));
    RunResult r = merge({"-append", "out", "b"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "ChessBase database b (2 games)\nWriting games 1 - 2 to database out\n.\n");
    EXPECT_EQ(records("out"), concat(recordsOf(old, {1, 2}), recordsOf(b, {1, 2})));
    EXPECT_EQ(readFile(dir.file("out.cbf")).substr(0, oldCbf.size()), oldCbf);
}

TEST_F(Merge, DumpNeverTouchesAnExistingDatabase) {
    // Both files of the pair exist here, and the message names the game file. The refusal comes
    // before any line about the source database.
    fixture::writeDatabase(dir.file("out"), {simpleGame("Old-One")});
    std::string cbi = readFile(dir.file("out.cbi"));
    std::string cbf = readFile(dir.file("out.cbf"));
    RunResult r = merge({"-dump", "out", "a"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nFatal [  3]: Could not overwrite existing file (out.cbf)");
    EXPECT_EQ(readFile(dir.file("out.cbi")), cbi);
    EXPECT_EQ(readFile(dir.file("out.cbf")), cbf);
}

TEST_F(Merge, AFailedWriteEndsTheRunNamingTheFile) {
    // An output database whose game file lies on a full disk.
    writeFile(dir.file("out.cbi"), std::string("\0\0\0\1\0\0\0\1", 8));
    // Writes to this device fail for lack of space, while opening it succeeds, so the run gets as
    // far as copying. The failure is reported behind the dots for all three games of a, and b is
    // never announced.
    std::filesystem::create_symlink("/dev/full", dir.file("out.cbf"));
    RunResult r = merge({"-append", "out", "a", "b"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ChessBase database a (3 games)\n"
                     "Writing games 1 - 3 to database out\n"
                     "..\n"
                     "Fatal: Could not write to file out.cbf\n");
}

TEST_F(Merge, AFailedIndexWriteEndsTheRunNamingTheFile) {
    // Every write to the index fails as on a full disk.
    writeFile(dir.file("out.cbi"), std::string("\0\0\0\1\0\0\0\1", 8));
    // An empty game file completes the pair that the index describes, so -append finds a database
    // of no games to extend.
    writeFile(dir.file("out.cbf"), "");
    RunResult r = runProgram(
        binPath("zkmerge"), {"-append", "out", "b"},
        writers::withFault(inDirectory(dir), {.files = "out.cbi", .at = 1, .action = "fail"}));
    EXPECT_EQ(r.status, 1);
    std::string tail = "Fatal: Could not write to file out.cbi\n";
    // Checked first because the subtraction below is unsigned: with a shorter text it would wrap
    // round and substr would throw instead of giving a readable failure.
    ASSERT_GE(r.err.size(), tail.size());
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
}

TEST_F(Merge, AnOutputDatabaseThatCannotBeCreatedEndsTheRun) {
    // Both files fail; the error names the game file, the last one tried.
    RunResult r = merge({"-dump", "missing/out", "a"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nFatal [  4]: Could not open file for writing (missing/out.cbf)");
}

TEST_F(Merge, AnOutputDatabaseInAReadOnlyDirectoryEndsTheRun) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    std::filesystem::create_directory(dir.file("ro"));
    // The directory can be entered and listed, but no file can be created in it.
    std::filesystem::permissions(dir.file("ro"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
    RunResult r = merge({"-dump", "ro/out", "a"});
    // Write permission is restored before the checks, so no result of theirs leaves a read-only
    // directory behind.
    std::filesystem::permissions(dir.file("ro"), std::filesystem::perms::owner_all);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nFatal [  4]: Could not open file for writing (ro/out.cbf)");
}

TEST_F(Merge, HelpHasNoOwnOptions) {
    RunResult r = merge({"-help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // A search backwards from position 0 can match only at the very start, which makes this a test
    // for a prefix.
    EXPECT_EQ(r.err.rfind("Welcome to Zemlok Archive Tools (ZEMLOK).\n", 0), 0U);
    // The text ends right behind the heading for the program's own options, which shows that none
    // follow.
    std::string tail = "-version      Prints version information\n\nMerge utility options:\n";
    ASSERT_GE(r.err.size(), tail.size());
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
}

TEST_F(Merge, RunsWithoutTheSymbolFile) {
    // The setup is built by hand with only the working directory, in place of the inDirectory
    // setup that the other tests use.
    RunSetup setup;
    setup.cwd = dir.path();
    RunResult r = runProgram(binPath("zkmerge"), {"-dump", "out", "b"}, setup);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(records("out"), recordsOf(b, {1, 2}));
}

} // namespace
