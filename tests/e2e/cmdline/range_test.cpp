// The range of games on a database of more than 999,999 games: without -to the programs go on
// to the last game, and an explicit -to still ends the range where it says.
#include "fixture/builder.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using fixture::GameDescription;

// 1,000,005 games of 18 bytes each: all alike but game 1,000,002, whose header carries the
// deleted flag, and the last one.
constexpr uint32_t bigGames = 1000005;
const GameDescription common = {
    .players = "A-B", .year = 1990, .result = fixture::WhiteWins, .moves = "e2e4"};
const GameDescription deleted = {.players = "Deleted-Game",
                                 .year = 1990,
                                 .result = fixture::WhiteWins,
                                 .deleted = true,
                                 .moves = "e2e4"};
const GameDescription last = {
    .players = "Last-Game", .year = 2000, .result = fixture::Draw, .moves = "e2e4"};

const std::string databaseLine = "ChessBase database big (1000005 games)\n";
// Copies of 999,999 and of 1,000,005 games both take 50 dots: every 19,999 or 20,000 games.
const std::string dots = std::string(50, '.') + "\n";

class Range : public ::testing::Test {
  protected:
    TempDir dir;

    void SetUp() override {
        fixture::writeRepeatedDatabase(dir.file("big"), bigGames, common,
                                       {{1000002, deleted}, {bigGames, last}});
        writeFile(dir.file("off"), "list.* 0\n");
    }
    RunResult run(const std::string &program, const std::vector<std::string> &args) {
        RunSetup setup;
        setup.cwd = dir.path();
        setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
        return runProgram(binPath(program), args, setup);
    }
    // Expects the pair base to hold the bytes of the pair expected; compared whole and not
    // printed, since they are megabytes.
    void expectSamePair(const std::string &base, const std::string &expected,
                        const std::string &title) {
        EXPECT_TRUE(readFile(dir.file(base + ".cbi")) == readFile(dir.file(expected + ".cbi")))
            << title;
        EXPECT_TRUE(readFile(dir.file(base + ".cbf")) == readFile(dir.file(expected + ".cbf")))
            << title;
    }
};

struct ReaderCase {
    const char *title;
    const char *program;
    std::vector<std::string> args;
    std::string out;
    std::string err;
};

TEST_F(Range, ReadersGoOnToTheLastGameUnlessToEndsTheRangeBefore) {
    const std::vector<std::string> listColumns = {"-defaults", "off",      "-number",
                                                  "7",         "-players", "9"};
    auto listArgs = [&](std::vector<std::string> range) {
        std::vector<std::string> args = listColumns;
        args.insert(args.end(), range.begin(), range.end());
        args.push_back("big");
        return args;
    };
    // Number (7) and players (9), a blank after each.
    const std::string listedUpTo999999 = " 999998 A-B       \n"
                                         " 999999 A-B       \n";
    const std::vector<ReaderCase> cases = {
        {"StatsCountsEveryGame",
         "zkstats",
         {"big"},
         "\n"
         "Total games     1000005\n"
         "======================\n"
         "Won by White    1000004  (100.0%)\n"
         "Won by Black         0  ( 0.0%)\n"
         "Drawn                1  ( 0.0%)\n"
         "Lines                0  ( 0.0%)\n"
         "\n"
         "Distribution by year\n"
         "====================\n"
         "1990     1000004  (100.0%)\n"
         "2000          1  ( 0.0%)\n",
         databaseLine},
        {"StatsStopsAtTo",
         "zkstats",
         {"-to", "999999", "big"},
         "\n"
         "Total games     999999\n"
         "======================\n"
         "Won by White    999999  (100.0%)\n"
         "Won by Black         0  ( 0.0%)\n"
         "Drawn                0  ( 0.0%)\n"
         "Lines                0  ( 0.0%)\n"
         "\n"
         "Distribution by year\n"
         "====================\n"
         "1990     999999  (100.0%)\n",
         databaseLine},
        {"ListReachesTheLastGame", "zklist", listArgs({"-from", "999998"}),
         listedUpTo999999 + "1000000 A-B       \n"
                            "1000001 A-B       \n"
                            "1000002 Deleted-G \n"
                            "1000003 A-B       \n"
                            "1000004 A-B       \n"
                            "1000005 Last-Game \n",
         databaseLine},
        {"ListStopsAtTo", "zklist", listArgs({"-from", "999998", "-to", "999999"}),
         listedUpTo999999, databaseLine},
        // Eight games and two: a dot before every game but the first.
        {"VerifyWalksToTheLastGame",
         "zkverify",
         {"-from", "999998", "big"},
         "",
         databaseLine + ".......\n"},
        {"VerifyStopsAtTo",
         "zkverify",
         {"-from", "999998", "-to", "999999", "big"},
         "",
         databaseLine + ".\n"},
    };
    for (const ReaderCase &c : cases) {
        RunResult r = run(c.program, c.args);
        EXPECT_EQ(r.out, c.out) << c.title;
        EXPECT_EQ(r.err, c.err) << c.title;
        EXPECT_EQ(r.status, 0) << c.title;
    }
}

struct CopierCase {
    const char *title;
    const char *program;
    std::vector<std::string> args;
    std::string err;
    uint32_t games;                                // of the expected copy, in order:
    std::map<uint32_t, GameDescription> different; // its games unlike common
};

TEST_F(Range, CopiersTakeEveryGameUnlessToEndsTheRangeBefore) {
    const std::map<uint32_t, GameDescription> allOfBig = {{1000002, deleted}, {bigGames, last}};
    const std::vector<CopierCase> cases = {
        {"MergeCopiesEveryGame",
         "zkmerge",
         {"-dump", "m", "big"},
         databaseLine + "Writing games 1 - 1000005 to database m\n" + dots,
         bigGames,
         allOfBig},
        {"MergeStopsAtTo",
         "zkmerge",
         {"-dump", "m", "-to", "999999", "big"},
         databaseLine + "Writing games 1 - 999999 to database m\n" + dots,
         999999,
         {}},
        // Game 1,000,002 is left out: the last game moves up to number 1,000,004.
        {"CleanScansEveryGame",
         "zkclean",
         {"-dump", "m", "big"},
         databaseLine + "Deleting game 1000002:  Deleted-Game, \n" +
             "Writing games 1 - 1000005 to database m\n" + dots,
         bigGames - 1,
         {{bigGames - 1, last}}},
        // The scan ends at -to; the copy takes the whole database all the same.
        {"CleanScanStopsAtTo",
         "zkclean",
         {"-dump", "m", "-to", "999999", "big"},
         databaseLine + "Writing games 1 - 1000005 to database m\n" + dots,
         bigGames,
         allOfBig},
    };
    for (const CopierCase &c : cases) {
        RunResult r = run(c.program, c.args);
        EXPECT_EQ(r.out, "") << c.title;
        EXPECT_EQ(r.err, c.err) << c.title;
        EXPECT_EQ(r.status, 0) << c.title;
        fixture::writeRepeatedDatabase(dir.file("expected"), c.games, common, c.different);
        expectSamePair("m", "expected", c.title);
        for (const char *file : {"m.cbi", "m.cbf", "expected.cbi", "expected.cbf"})
            std::filesystem::remove(dir.file(file));
    }
}

} // namespace
