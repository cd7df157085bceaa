// zkclean: a copy of each database without the games whose header carries the deleted flag.
#include "writers_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixture::GameDescription;
using writers::inDirectory;
using writers::readStoredDatabase;
using writers::recordsOf;
using writers::simpleGame;

// Runs zkclean on a database of ten games, two of them flagged as deleted, and compares messages
// and stored records with what should be left. The fixture writes the source afresh for each test,
// and the tests read the output back and set it against records made from the same descriptions.
// The program works in two steps that the expected texts follow: a scan that names the games to
// drop, then a copy. The other tests deal with empty output, index marks, unreadable games,
// missing arguments and the help text.
const std::string EmptyIndex("\0\0\0\1\0\0\0\1", 8);

class Clean : public ::testing::Test {
  protected:
    TempDir dir;
    // Ten games; 3 and 7 carry the deleted flag in their headers.
    std::vector<GameDescription> games = [] {
        std::vector<GameDescription> list;
        for (int n = 1; n <= 10; ++n)
            list.push_back(simpleGame("White" + std::to_string(n) + "-Black",
                                      "Source " + std::to_string(n), 1980 + n));
        // Positions count from 0 and game numbers from 1, so entries 2 and 6 are games 3 and 7.
        list[2].deleted = true;
        list[6].deleted = true;
        return list;
    }();

    // Writes the games as they stand before the test body. A test that changes the list afterwards
    // has to write the database again.
    void SetUp() override { fixture::writeDatabase(dir.file("db"), games); }
    RunResult clean(const std::vector<std::string> &args) {
        return runProgram(binPath("zkclean"), args, inDirectory(dir));
    }
    std::vector<std::string> records(const std::string &base) {
        return readStoredDatabase(dir.file(base)).records;
    }
};

const std::string Header = "ChessBase database db (10 games)\n";
const std::string Deleting3 = "Deleting game      3:  White3-Black, Source 3\n";
const std::string Deleting7 = "Deleting game      7:  White7-Black, Source 7\n";
// The copy always announces the full range, and its dots count the games passed over as well: ten
// games give nine dots even when only eight are written.
const std::string Copy = "Writing games 1 - 10 to database out\n.........\n";

TEST_F(Clean, LeavesOutTheFlaggedGamesAndKeepsTheOrder) {
    RunResult r = clean({"-dump", "out", "db"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, Header + Deleting3 + Deleting7 + Copy);
    EXPECT_EQ(records("out"), recordsOf(games, {1, 2, 4, 5, 6, 8, 9, 10}));
}

// A range limits only the scan for deleted games, not the copy. With -from 5 game 3 is not scanned
// and stays in the output, while game 7 goes. From 11 is an empty scan and all ten games are
// copied; from 12 ends the work on the database before the copy, so nothing is written.
TEST_F(Clean, OptionsAndRanges) {
    struct Case {
        const char *name;
        std::vector<std::string> args;
        std::string err;
        std::vector<int> kept;
    };
    const std::vector<Case> cases = {
        {"nodelete",
         {"-dump", "out", "-nodelete", "db"},
         Header + Copy,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"delete after nodelete",
         {"-dump", "out", "-nodelete", "-delete", "db"},
         Header + Deleting3 + Deleting7 + Copy,
         {1, 2, 4, 5, 6, 8, 9, 10}},
        {"from 5 to 10",
         {"-dump", "out", "-from", "5", "-to", "10", "db"},
         Header + Deleting7 + Copy,
         {1, 2, 3, 4, 5, 6, 8, 9, 10}},
        {"to 4",
         {"-dump", "out", "-to", "4", "db"},
         Header + Deleting3 + Copy,
         {1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {"first one past the last",
         {"-dump", "out", "-from", "11", "db"},
         Header + Copy,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"first two past the last", {"-dump", "out", "-from", "12", "db"}, Header, {}},
    };
    for (const Case &c : cases) {
        // A new output directory for each case keeps the records of one case away from the next.
        TempDir out;
        std::vector<std::string> args = c.args;
        // Replaces the bare name behind -dump, so every case in the table must have the output
        // database as its second argument.
        args[1] = out.file("out");
        RunResult r = clean(args);
        EXPECT_EQ(r.status, 0) << c.name;
        std::string err = r.err;
        // The output database is named by its full path here.
        for (size_t at; (at = err.find(out.file("out"))) != std::string::npos;)
            err.replace(at, out.file("out").size(), "out");
        EXPECT_EQ(err, c.err) << c.name;
        EXPECT_EQ(readStoredDatabase(out.file("out")).records, recordsOf(games, c.kept)) << c.name;
    }
}

TEST_F(Clean, NothingWrittenStillLeavesAValidOutputDatabase) {
    RunResult r = clean({"-dump", "out", "-from", "12", "db"});
    EXPECT_EQ(r.status, 0);
    // The eight bytes are two slots of value 1, high byte first: the count, which is no games plus
    // one, and the end slot, which is data size 0 plus no games plus one. The constant is built
    // with an explicit length because its first byte is zero and would end a plain C string.
    EXPECT_EQ(readFile(dir.file("out.cbi")), EmptyIndex);
    EXPECT_EQ(readFile(dir.file("out.cbf")), "");
}

// Only the flag in the header is under the control of -nodelete. Games 3 and 7 therefore stay,
// while game 5 is dropped for its mark in the index.
TEST_F(Clean, GamesMarkedInTheIndexAreLeftOutToo) {
    games[4].indexDeleted = true;
    fixture::writeDatabase(dir.file("db"), games);
    RunResult r = clean({"-dump", "out", "-nodelete", "db"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(records("out"), recordsOf(games, {1, 2, 3, 4, 6, 7, 8, 9, 10}));
}

TEST_F(Clean, SeveralDatabasesEndUpOneAfterTheOther) {
    std::vector<GameDescription> other = {simpleGame("Other-One"), simpleGame("Other-Two")};
    other[0].deleted = true;
    fixture::writeDatabase(dir.file("other"), other);
    // -nodelete stands between the two databases and acts only on the second, so the flagged first
    // game of other is kept although those of db are removed.
    RunResult r = clean({"-dump", "out", "db", "-nodelete", "other"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, Header + Deleting3 + Deleting7 + Copy +
                         "ChessBase database other (2 games)\n"
                         "Writing games 1 - 2 to database out\n.\n");
    std::vector<std::string> expected = recordsOf(games, {1, 2, 4, 5, 6, 8, 9, 10});
    for (const std::string &record : recordsOf(other, {1, 2})) expected.push_back(record);
    EXPECT_EQ(records("out"), expected);
}

TEST_F(Clean, AnUnreadableGameIsReportedInTheScanAndInTheCopy) {
    std::vector<GameDescription> three = {simpleGame("A-1"), simpleGame("A-2"), simpleGame("A-3")};
    // The offset lies far behind the end of the three short records, so the header of game 2
    // cannot be read.
    three[1].offset = 5000;
    fixture::writeDatabase(dir.file("bad"), three);
    RunResult r = clean({"-dump", "out", "bad"});
    EXPECT_EQ(r.status, 0);
    // The numbered messages end without a line end; the next output follows directly.
    EXPECT_EQ(r.err, "ChessBase database bad (3 games)\n"
                     "\nGame      2: [  8] Could not extract game header (data error)"
                     "Writing games 1 - 3 to database out\n"
                     ".\nGame      2: [  8] Could not extract game header (data error)"
                     "; Game not written to database\n"
                     ".\n");
    EXPECT_EQ(records("out"), recordsOf(three, {1, 3}));
}

// The missing output is noticed only after the source has been opened, so its database line is
// already printed when the run fails with status 1.
TEST_F(Clean, WithoutOutputDatabaseTheDatabaseLineComesFirst) {
    RunResult r = clean({"db"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, Header + "No output database specified (-dump or -append option)\n");
}

// Without a database nothing is opened, so the missing output is not reported either and the
// status is 0.
TEST_F(Clean, WithoutDatabaseAndOutputNothingHappens) {
    RunResult r = clean({"-nodelete"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(Clean, SourceFilesStayUnchanged) {
    std::string cbi = readFile(dir.file("db.cbi"));
    std::string cbf = readFile(dir.file("db.cbf"));
    RunResult r = clean({"-dump", "out", "db"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(dir.file("db.cbi")), cbi);
    EXPECT_EQ(readFile(dir.file("db.cbf")), cbf);
}

TEST_F(Clean, HelpListsNodeleteFirst) {
    RunResult r = clean({"-help"});
    EXPECT_EQ(r.status, 0);
    std::string tail = "-version      Prints version information\n\n"
                       "Clean utility options:\n"
                       "-nodelete     Does not remove deleted games\n"
                       "-delete       Removes deleted games (default)\n";
    // Ends the test when the text is too short, since the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(r.err.size(), tail.size());
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
}

TEST_F(Clean, RunsWithoutTheSymbolFile) {
    // Only the working directory is set here, with no ZEMLOKDIR to lead to the symbol file. The
    // result must be the same as in a normal run, as copying games needs no symbols.
    RunSetup setup;
    setup.cwd = dir.path();
    RunResult r = runProgram(binPath("zkclean"), {"-dump", "out", "db"}, setup);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(records("out"), recordsOf(games, {1, 2, 4, 5, 6, 8, 9, 10}));
}

} // namespace
