// zkstats end to end: counts by result and by year, one report per database.
#include "fixture/builder.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Games are described with designated initializers that leave out what they do not need.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using fixture::GameDescription;

// Runs the program with the test's temporary directory as its working directory, so a bare name
// such as "a" finds the database written to dir.file("a"), relative output names land there too,
// and the banner on standard error shows the short name instead of a path that changes with each
// run.
RunResult runStats(const TempDir &dir, const std::vector<std::string> &args) {
    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    return runProgram(binPath("zkstats"), args, setup);
}

// Eight games: two won by White, one by Black, one draw, and four "Lines": no result, an
// evaluation in place of a result, an illegal result code (error 15, year kept) and a record
// cut short (error 8, no result and no year).
std::vector<GameDescription> eightGames() {
    // The order matters: error messages give a game's position in this list, so inserting an entry
    // before the last two changes the expected "Game 7" and "Game 8". A new or changed entry also
    // shifts the counts and percentages in eightReport.
    return {
        {.players = "A-B", .year = 1990, .result = fixture::WhiteWins, .moves = "e2e4"},
        {.players = "C-D", .year = 1990, .result = fixture::BlackWins, .moves = "d2d4"},
        {.players = "E-F", .year = 1991, .result = fixture::Draw},
        {.players = "G-H", .year = 0, .result = fixture::NoResult},
        {.players = "I-J", .year = 1991, .result = 7},
        {.players = "K-L", .year = 1991, .result = fixture::WhiteWins},
        {.players = "M-N", .year = 1985, .result = 4},
        {.players = "O-P", .year = 2000, .result = fixture::WhiteWins, .keep = 5},
    };
}

// Traced from eightGames: games 1 and 6 are White's wins, 2 of 8 or 25.0%; games 4, 5, 7 and 8 are
// the Lines. Unknown holds game 4 (year 0) and game 8, whose 2000 is lost with its header, so 2000
// has no row. Both tables add up to 8. The text is compared byte for byte, so the spacing counts:
// the Unknown figure stands in column 14, the year figures in column 15.
const std::string eightReport = "\n"
                                "Total games          8\n"
                                "======================\n"
                                "Won by White         2  (25.0%)\n"
                                "Won by Black         1  (12.5%)\n"
                                "Drawn                1  (12.5%)\n"
                                "Lines                4  (50.0%)\n"
                                "\n"
                                "Distribution by year\n"
                                "====================\n"
                                "Unknown      2  (25.0%)\n"
                                "1985          1  (12.5%)\n"
                                "1990          2  (25.0%)\n"
                                "1991          3  (37.5%)\n";

// With a total of zero each share prints as 0.0, padded to four characters, and the year table
// ends after its heading, because only years that occur get a row.
const std::string emptyReport = "\n"
                                "Total games          0\n"
                                "======================\n"
                                "Won by White         0  ( 0.0%)\n"
                                "Won by Black         0  ( 0.0%)\n"
                                "Drawn                0  ( 0.0%)\n"
                                "Lines                0  ( 0.0%)\n"
                                "\n"
                                "Distribution by year\n"
                                "====================\n";

TEST(Stats, CountsResultsAndYearsWithErrorsAfterTheirGames) {
    TempDir dir;
    fixture::writeDatabase(dir.file("a"), eightGames());
    RunResult r = runStats(dir, {"a"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, eightReport);
    // Each error message starts with a newline and ends without one. Game 5, with its result code
    // 7, is counted without a message. Errors in single games leave the exit status at 0.
    EXPECT_EQ(r.err, "ChessBase database a (8 games)\n"
                     "\nGame      7: [ 15] Illegal result in game"
                     "\nGame      8: [  8] Could not extract game header (data error)");
}

TEST(Stats, EmptyRangeStillPrintsTheReport) {
    TempDir dir;
    fixture::writeDatabase(dir.file("a"), eightGames());
    // The first list needs its type spelled out, since the element type cannot be deduced from
    // nested braces alone. The ranges end before game 1, start just past game 8 and start far past
    // it.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"-to", "0", "a"}, {"-from", "9", "a"}, {"-from", "20", "a"}}) {
        RunResult r = runStats(dir, args);
        EXPECT_EQ(r.status, 0) << args[1];
        EXPECT_EQ(r.out, emptyReport) << args[1];
        // A start beyond the last game gives no range error, unlike game 0 in RangeAndGameZero.
        EXPECT_EQ(r.err, "ChessBase database a (8 games)\n") << args[1];
    }
}

TEST(Stats, OneYearShowsAHundredPercent) {
    TempDir dir;
    fixture::writeDatabase(dir.file("b"),
                           {{.players = "A-B", .year = 2026, .result = fixture::Draw},
                            {.players = "C-D", .year = 2026, .result = fixture::Draw},
                            {.players = "E-F", .year = 2026, .result = fixture::BlackWins}});
    RunResult r = runStats(dir, {"b"});
    EXPECT_EQ(r.status, 0);
    // One of three rounds to 33.3 and two of three to 66.7. The value 100.0 is wider than the
    // four-character field, so its closing bracket moves one place to the right.
    EXPECT_EQ(r.out, "\n"
                     "Total games          3\n"
                     "======================\n"
                     "Won by White         0  ( 0.0%)\n"
                     "Won by Black         1  (33.3%)\n"
                     "Drawn                2  (66.7%)\n"
                     "Lines                0  ( 0.0%)\n"
                     "\n"
                     "Distribution by year\n"
                     "====================\n"
                     "2026          3  (100.0%)\n");
    EXPECT_EQ(r.err, "ChessBase database b (3 games)\n");
}

TEST(Stats, TwoDatabasesGiveTwoSeparateReports) {
    TempDir dir;
    fixture::writeDatabase(dir.file("a"), eightGames());
    fixture::writeDatabase(dir.file("b"),
                           {{.players = "A-B", .year = 1772, .result = fixture::WhiteWins}});
    RunResult r = runStats(dir, {"a", "b"});
    EXPECT_EQ(r.status, 0);
    // The second report starts from fresh counts: its total is 1, and no year from the first
    // database reappears.
    EXPECT_EQ(r.out, eightReport + "\n"
                                   "Total games          1\n"
                                   "======================\n"
                                   "Won by White         1  (100.0%)\n"
                                   "Won by Black         0  ( 0.0%)\n"
                                   "Drawn                0  ( 0.0%)\n"
                                   "Lines                0  ( 0.0%)\n"
                                   "\n"
                                   "Distribution by year\n"
                                   "====================\n"
                                   "1772          1  (100.0%)\n");
    // Game 8's message has no newline at its end, so the banner of the second database follows on
    // the same line.
    EXPECT_EQ(r.err, "ChessBase database a (8 games)\n"
                     "\nGame      7: [ 15] Illegal result in game"
                     "\nGame      8: [  8] Could not extract game header (data error)"
                     "ChessBase database b (1 games)\n");
}

TEST(Stats, RangeAndGameZero) {
    TempDir dir;
    fixture::writeDatabase(dir.file("a"), eightGames());
    // -from without digits gives 0: game 0 is out of range, then game 1 follows.
    RunResult r = runStats(dir, {"-from", "x", "-to", "2", "a"});
    EXPECT_EQ(r.status, 0);
    // Game 0 is reported but not counted: the total is 2, not 3, and each win is 1 of 2, or 50.0%.
    EXPECT_EQ(r.out, "\n"
                     "Total games          2\n"
                     "======================\n"
                     "Won by White         1  (50.0%)\n"
                     "Won by Black         1  (50.0%)\n"
                     "Drawn                0  ( 0.0%)\n"
                     "Lines                0  ( 0.0%)\n"
                     "\n"
                     "Distribution by year\n"
                     "====================\n"
                     "1990          2  (100.0%)\n");
    EXPECT_EQ(r.err, "ChessBase database a (8 games)\n"
                     "\nGame      0: [  6] Game number out of range (8 in base)");
}

TEST(Stats, ReportGoesToTheOutputFile) {
    TempDir dir;
    fixture::writeDatabase(dir.file("a"), eightGames());
    RunResult r = runStats(dir, {"-to", "0", "-output", "report.txt", "a"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // The relative name resolves against the working directory set by runStats, which is why the
    // file is looked up in dir.
    EXPECT_EQ(readFile(dir.file("report.txt")), emptyReport);
}

TEST(Stats, HelpListsNoOwnOptions) {
    // No database is opened here, so the program is started directly, without a temporary
    // directory.
    RunResult r = runProgram(binPath("zkstats"), {"-help"},
                             {.env = {{"ZEMLOKDIR", std::string(ZK_BIN_DIR) + "/"}}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    const std::string tail = "-version      Prints version information\n"
                             "\n"
                             "Statistics utility options:\n";
    // This must stop the test first: with a shorter text the unsigned subtraction below would wrap
    // around and substr would throw.
    ASSERT_GE(r.err.size(), tail.size());
    // The text has to end with the options heading, so an option listed below it would fail here.
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The help text between prefix and tail is left unchecked.
    EXPECT_EQ(r.err.rfind("Welcome to Zemlok Archive Tools (ZEMLOK).\n"
                          "Statistics utility 1.1.0, based on ZEMLOK 0.9.0.\n",
                          0),
              0U);
}

} // namespace
