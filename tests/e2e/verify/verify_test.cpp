// zkverify end to end: the four checks, the index walk, the progress dots and the summary.
#include "fixture/builder.h"
#include "fixture/generate.h"
#include "fixture/plaingames.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixture::GameDescription;
using fixture::plainGame;
using fixture::plainGames;

// Runs zkverify on small databases built for each test and compares its standard error text,
// character by character, with the expected one. One parameterised test body serves three tables
// of cases, for default checks and ranges, for the index walk and for names; each case brings its
// games, arguments and full expected text. Helpers bend single games out of shape, and shared
// message strings are joined with dots and summaries in the order the program prints them. Two
// plain tests at the end cover a large generated database and the help text.
const std::string noSummary = "\n";
// Builds the closing block of an index walk. Its leading line end finishes the row of dots, so
// expected texts put it straight after the last dot or message.
std::string summary(int displaced, int wasted) {
    std::string text = "\n";
    char line[64];
    // The numbers are padded to six columns, so summary(1, 35) must give five blanks before the 1
    // and four before the 35, besides the blanks in the label.
    std::snprintf(line, sizeof line, "Games displaced:  %6d\n", displaced);
    text += line;
    std::snprintf(line, sizeof line, "Bytes wasted:     %6d\n", wasted);
    text += line;
    // The advice appears as soon as one of the two counts is not zero: a gap of 10 bytes with no
    // displaced game is enough.
    if (displaced != 0 || wasted != 0) text += "Use ``zkclean'' to correct the above\n";
    return text;
}

// One run of the program. The title becomes part of the test name, so it may hold only letters,
// digits and underscores and must be unique within its table.
struct Case {
    const char *title;
    std::vector<GameDescription> games;
    std::vector<std::string> args; // "db" names the database
    std::string err;
    // The cases in this document leave this at 0, those with reported errors included: findings in
    // a database do not change the exit status.
    int status = 0;
};

// Runs in cwd with the symbol file found through ZEMLOKDIR.
RunSetup inTemp(const std::string &cwd) {
    return {.cwd = cwd, .env = {{"ZEMLOKDIR", std::string(ZK_BIN_DIR) + "/"}}};
}

class Verify : public ::testing::TestWithParam<Case> {};

// Each case gets its own directory, so no database is left over from another one. The program runs
// inside it and is given the bare name db, which is why the messages can be compared without any
// path.
TEST_P(Verify, ReportsOnStandardErrorOnly) {
    const Case &c = GetParam();
    TempDir dir;
    fixture::writeDatabase(dir.file("db"), c.games);
    RunResult r = runProgram(binPath("zkverify"), c.args, inTemp(dir.path()));
    EXPECT_EQ(r.err, c.err);
    // Standard output must stay empty even when the run finds nothing wrong.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, c.status);
}

// Puts one special game into a list in place of game n. The list comes by value, so the caller's
// copy is untouched. n counts from 1 as in the program's messages and must lie between 1 and the
// size of the list; 0 would wrap around to a huge index.
std::vector<GameDescription> withGame(std::vector<GameDescription> games, size_t n,
                                      GameDescription game) {
    games[n - 1] = std::move(game);
    return games;
}

// Game 2 holds a move byte whose ordinal selects nothing, game 3 a result code outside the
// table: the header check sees only game 3, the moves check both.
std::vector<GameDescription> badMovesAndResult() {
    std::vector<GameDescription> games = plainGames(3);
    // Game 2 keeps one readable move before the bad byte, and its header stays good. A report on
    // it therefore shows that the moves were really played through.
    games[1].moves = "e2e4 #0x7F";
    games[2].result = 4;
    return games;
}

// The message starts with a line end and has none behind it. The next dot or message follows on
// the same line, and the cases add the final line end themselves.
const std::string badMoves2 =
    "\nGame      2: [ 17] Cannot interpret all moves of the game (data error)";
const std::string badResult3 = "\nGame      3: [ 15] Illegal result in game";

// A dot follows each step of games except the last one. Three games give 2 dots, 50 games with
// step 1 give 49, and 120 games with step 2 give 60 - 1 = 59. The range cases run on 3 games: from
// 4 is an empty range and still prints the summary, while from 5 stops after the database line.
// Flags act on the databases named after them, so the same database given three times shows a
// summary only in the middle.
INSTANTIATE_TEST_SUITE_P(
    Checks, Verify,
    ::testing::Values(
        Case{"DefaultFlagsCleanDatabase",
             plainGames(3),
             {"db"},
             "ChessBase database db (3 games)\n..\n"},
        Case{"DefaultFlagsCheckHeaderAndMoves",
             badMovesAndResult(),
             {"db"},
             "ChessBase database db (3 games)\n." + badMoves2 + "." + badResult3 + "\n"},
        Case{"NoverifyOnlySelects",
             badMovesAndResult(),
             {"-noverify", "db"},
             "ChessBase database db (3 games)\n..\n"},
        Case{"NoverifyThenMovesChecksMovesWithTheirHeader",
             badMovesAndResult(),
             {"-noverify", "-moves", "db"},
             "ChessBase database db (3 games)\n." + badMoves2 + "." + badResult3 + "\n"},
        Case{"NomovesChecksHeaderOnly",
             badMovesAndResult(),
             {"-nomoves", "db"},
             "ChessBase database db (3 games)\n.." + badResult3 + "\n"},
        Case{"VerifyTurnsBothBackOn",
             badMovesAndResult(),
             {"-noverify", "-verify", "db"},
             "ChessBase database db (3 games)\n." + badMoves2 + "." + badResult3 + "\n"},
        Case{"FlagsApplyToTheDatabasesAfterThem",
             plainGames(2),
             {"db", "-indexes", "db", "-noindex", "db"},
             "ChessBase database db (2 games)\n.\n"
             "ChessBase database db (2 games)\n." +
                 summary(0, 0) + "ChessBase database db (2 games)\n.\n"},
        Case{"FromZeroReportsGameZeroAndCountsItForTheDots",
             plainGames(3),
             {"-from", "0", "-index", "db"},
             "ChessBase database db (3 games)\n"
             "\nGame      0: [  6] Game number out of range (3 in base)..." +
                 summary(0, 0)},
        Case{"EmptyRangeStillCloses",
             plainGames(3),
             {"-from", "4", "-index", "db"},
             "ChessBase database db (3 games)\n" + summary(0, 0)},
        Case{"RangeBelowEmptyEndsEarly",
             plainGames(3),
             {"-from", "5", "-index", "db"},
             "ChessBase database db (3 games)\n"},
        Case{"HundredTwentyGamesShowFiftyNineDots",
             plainGames(120),
             {"db"},
             "ChessBase database db (120 games)\n" + std::string(59, '.') + "\n"},
        Case{"FiftyGamesShowFortyNineDots",
             plainGames(50),
             {"-noverify", "db"},
             "ChessBase database db (50 games)\n" + std::string(49, '.') + "\n"}),
    [](const auto &info) { return std::string(info.param.title); });

// Leaves unused bytes in front of the game's record. With four plain games of 35 bytes ahead and a
// gap of 10, the record starts at 150 instead of 140.
GameDescription gapBefore(int bytes) {
    GameDescription game = plainGame();
    game.gapBefore = bytes;
    return game;
}

// Sets only what the index entry says. The record itself is still written in its usual place, so
// the games behind it keep their offsets.
GameDescription atOffset(uint32_t offset) {
    GameDescription game = plainGame();
    game.offset = offset;
    return game;
}

// The record of game 2 claims 65535 move bytes (move field 0) and cannot be read.
GameDescription unreadable() {
    GameDescription game = plainGame();
    // The small databases that use this game hold roughly a hundred bytes of data, far fewer than
    // the record claims, so reading it runs past the end of the file.
    game.headerBytes = {{2, 0}, {3, 0}};
    return game;
}

// As with the other numbered messages, no line end follows; the dot for game 2 comes directly
// behind it.
const std::string unreadable2 = "\nGame      2: [ 10] Could not extract game header (data error)";

// The walk keeps the offset where the next record should start, beginning at 0 whatever the first
// game is. Plain records take 35 bytes. In the displaced case games 1 and 2 move it to 70; game 3
// names 35, which is lower, so it is displaced and the offset stays at 70. Game 4 at 105 then
// shows 105 - 70 = 35 wasted bytes. An unreadable record adds nothing either: after game 1 the
// offset is 35, and game 3 at 70 again gives 35. The walk reports such a record even under
// -noverify.
INSTANTIATE_TEST_SUITE_P(
    Index, Verify,
    ::testing::Values(Case{"BackToBackFromZero",
                           plainGames(4),
                           {"-index", "db"},
                           "ChessBase database db (4 games)\n..." + summary(0, 0)},
                      Case{"GapOfTenBytesBeforeGame5",
                           withGame(plainGames(6), 5, gapBefore(10)),
                           {"-index", "db"},
                           "ChessBase database db (6 games)\n...."
                           "\nGame      5: 10 bytes wasted (140, 150)." +
                               summary(0, 10)},
                      // Game 3's entry names game 2's record; game 3's own record still lies at 70.
                      Case{"DisplacedGameLeavesTheExpectedOffset",
                           withGame(plainGames(5), 3, atOffset(35)),
                           {"-index", "db"},
                           "ChessBase database db (5 games)\n.."
                           "\nGame      3: Game is displaced (70, 35)."
                           "\nGame      4: 35 bytes wasted (70, 105)." +
                               summary(1, 35)},
                      Case{"FirstGameAboveOne",
                           plainGames(5),
                           {"-from", "3", "-index", "db"},
                           "ChessBase database db (5 games)\n"
                           "\nGame      3: 70 bytes wasted (0, 70).." +
                               summary(0, 70)},
                      Case{"UnreadableRecordCountsAsNoBytes",
                           withGame(plainGames(3), 2, unreadable()),
                           {"-index", "db"},
                           "ChessBase database db (3 games)\n." + unreadable2 +
                               ".\nGame      3: 35 bytes wasted (35, 70)" + summary(0, 35)},
                      Case{"UnreadableRecordReportedWithoutLaterChecks",
                           withGame(plainGames(3), 2, unreadable()),
                           {"-noverify", "-index", "db"},
                           "ChessBase database db (3 games)\n." + unreadable2 +
                               ".\nGame      3: 35 bytes wasted (35, 70)" + summary(0, 35)},
                      Case{"DeletedMarksPlayNoPart",
                           [] {
                               std::vector<GameDescription> games = plainGames(3);
                               // Both marks are set, the one in the index and the one in the
                               // header, so the case covers either of them. The records still lie
                               // back to back and must give a zero summary.
                               for (GameDescription &g : games) g.indexDeleted = g.deleted = true;
                               return games;
                           }(),
                           {"-index", "db"},
                           "ChessBase database db (3 games)\n.." + summary(0, 0)}),
    [](const auto &info) { return std::string(info.param.title); });

// Changes only the two texts the names check looks at. The default source is harmless, so a case
// that spoils the players gets no second message from the source.
GameDescription withPlayers(const std::string &players, const std::string &source = "Open 2026") {
    GameDescription game = plainGame();
    game.players = players;
    game.source = source;
    return game;
}

// The message about player names starts without a line end and closes with one, unlike the
// numbered messages, so it follows the last dot on the same line. The symbol message gives the
// byte in octal: 0x9b is 155, which is 2 * 64 + 3 * 8 + 3, hence 233. In the players text the
// hyphen after \x9b also ends the escape, which would otherwise swallow further hex digits.
INSTANTIATE_TEST_SUITE_P(
    Names, Verify,
    ::testing::Values(Case{"OneHyphenOfPrintableTextPasses",
                           plainGames(2),
                           {"-names", "db"},
                           "ChessBase database db (2 games)\n.\n"},
                      Case{"NoHyphen",
                           withGame(plainGames(3), 2, withPlayers("Nobody")),
                           {"-names", "db"},
                           "ChessBase database db (3 games)\n."
                           "Game      2: Could not extract player names\n"
                           "             -- Players: Nobody\n"
                           ".\n"},
                      Case{"NamesOffByDefault",
                           withGame(plainGames(3), 2, withPlayers("Nobody")),
                           {"db"},
                           "ChessBase database db (3 games)\n..\n"},
                      Case{"TwoHyphensWithoutKnownName",
                           withGame(plainGames(1), 1, withPlayers("Smith-Jones-Brown")),
                           {"-names", "db"},
                           "ChessBase database db (1 games)\n"
                           "Game      1: Could not extract player names\n"
                           "             -- Players: Smith-Jones-Brown\n"
                           "\n"},
                      // White is asked first, so the known name resolves the text for Black too.
                      Case{"KnownHyphenatedNamePasses",
                           withGame(plainGames(1), 1, withPlayers("Arakhamia-Grant-Short")),
                           {"-names", "db"},
                           "ChessBase database db (1 games)\n\n"},
                      Case{"ByteWithoutSymbolInSource",
                           withGame(plainGames(2), 2, withPlayers("Alpha-Beta", "Open\x9b")),
                           {"-names", "db"},
                           "ChessBase database db (2 games)\n."
                           "\nGame      2: [ 26] Unknown symbol (ASCII octal 233)\n"},
                      Case{"ByteWithoutSymbolInPlayers",
                           withGame(plainGames(2), 2, withPlayers("Al\x9b-Beta")),
                           {"-names", "db"},
                           "ChessBase database db (2 games)\n."
                           "\nGame      2: [ 26] Unknown symbol (ASCII octal 233)\n"},
                      // The names check after an unreadable record: the questions give no name and
                      // the read error follows the two lines.
                      Case{"UnreadableRecord",
                           withGame(plainGames(3), 2, unreadable()),
                           {"-noverify", "-names", "db"},
                           "ChessBase database db (3 games)\n."
                           "Game      2: Could not extract player names\n"
                           "             -- Players: \n" +
                               unreadable2 + ".\n"}),
    [](const auto &info) { return std::string(info.param.title); });

// A generated database (variations, comments, set-up games, deleted games, double names)
// passes every check: 2000 games show 49 dots (step 40) and a zero summary.
TEST(VerifyGenerated, CleanDatabasePassesEveryCheck) {
    TempDir dir;
    fixture::generateDatabase(dir.file("db"), 2000, 7);
    // Only the index and names checks need a flag; header and moves are on by default, so this one
    // run covers all four.
    RunResult r = runProgram(binPath("zkverify"), {"-index", "-names", "db"}, inTemp(dir.path()));
    // The 2000 games form 50 steps of 40, and the last step shows no dot.
    EXPECT_EQ(r.err, "ChessBase database db (2000 games)\n" + std::string(49, '.') + summary(0, 0));
    EXPECT_EQ(r.status, 0);
}

// The help is compared in three parts: the fixed head, the utility's own options at the very end,
// and one heading that must occur somewhere in the text. The wording of the generic options
// between them is left open.
TEST(VerifyHelp, GenericHelpThenOwnOptionsOnStandardError) {
    RunResult r = runProgram(binPath("zkverify"), {"-help"}, inTemp(""));
    const std::string own = "Verify utility options:\n"
                            "-index        Verifies index entries for gaps\n"
                            "-moves        Verifies moves (default)\n"
                            "-names        Verifies names of players and source\n"
                            "-noindex      Does not verify index entries for gaps (default)\n"
                            "-nomoves      Does not verify moves\n"
                            "-nonames      Does not verify names of players and source (default)\n"
                            "-noverify     Does not verify header and moves\n"
                            "-verify       Verifies header and moves (default)\n";
    const std::string head = "Welcome to Zemlok Archive Tools (ZEMLOK).\n"
                             "Verify utility 1.1.0, based on ZEMLOK 0.9.0.\n";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // Must come before the substr calls and must end the test on failure: with a shorter text the
    // unsigned subtraction below would wrap around and substr would throw.
    ASSERT_GE(r.err.size(), head.size() + own.size());
    EXPECT_EQ(r.err.substr(0, head.size()), head);
    EXPECT_EQ(r.err.substr(r.err.size() - own.size()), own);
    // The line ends on both sides make sure the heading stands on a line of its own.
    EXPECT_NE(r.err.find("\nGeneric options of all ZEMLOK utilities:\n"), std::string::npos);
}

} // namespace
