// zkpgn end to end: the tag roster, the move text and its wrapping, refused games, ranges
// and several databases. The texts come from the shipped ascii.sym.
#include "fixture/builder.h"
#include "support/helptext.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixture::GameDescription;

// The temporary directory is the working directory of the run, so a bare name in args, such as
// "a", "dots.sym" or "out.pgn", means a file the test has put there or expects there.
RunResult runPgn(const TempDir &dir, const std::vector<std::string> &args) {
    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    return runProgram(binPath("zkpgn"), args, setup);
}

// The seven tags of a game with the given values (already in their written form).
std::string tags(const std::string &event, const std::string &date, const std::string &round,
                 const std::string &white, const std::string &black, const std::string &result) {
    // The source text of a game stands in both Event and Site, which is why one parameter fills
    // two tags. Values go in unchanged, so a caller passes them with quotes and backslashes
    // already escaped. The blank line between the tags and the moves is not part of the result;
    // callers add that "\n" themselves.
    return "[Event \"" + event + "\"]\n[Site \"" + event + "\"]\n[Date \"" + date +
           "\"]\n[Round \"" + round + "\"]\n[White \"" + white + "\"]\n[Black \"" + black +
           "\"]\n[Result \"" + result + "\"]\n";
}

// The number is the size of the database, not the number of games printed: a run limited to games
// 10 to 12 of 13 still reports 13. The name is repeated as it was given on the command line, so a
// full path shows up as a full path.
std::string dbLine(const std::string &name, int games) {
    return "ChessBase database " + name + " (" + std::to_string(games) + " games)\n";
}

// Knight moves back and forth, moves full moves long: 1.Nf3 Nf6 2.Ng1 Ng8 3.Nf3 ...
std::string knightShuffle(int moves) {
    std::string text;
    // Even passes bring the knights out and odd passes take them home, so any number of passes is
    // legal from the initial position. 22 passes end with the knights at home, on 22.Ng1 Ng8.
    for (int i = 0; i < moves; ++i) text += i % 2 == 0 ? "g1f3 g8f6 " : "f3g1 f6g8 ";
    return text;
}

TEST(Pgn, GamesWithoutMoves) {
    TempDir dir;
    fixture::writeDatabase(
        dir.file("a"),
        {{.players = "A-B"},
         {.players = "C-D", .source = "Open", .year = 1990, .result = fixture::WhiteWins}});
    // The first game sets nothing but the players, which pins the written form of missing data:
    // empty tag values and "*". The second has a source without a number in parentheses, so its
    // Round stays empty, and its Date is the bare year.
    RunResult r = runPgn(dir, {"a"});
    EXPECT_EQ(r.status, 0);
    // No moves: the result (* for none) alone on the move line, then the two empty lines.
    EXPECT_EQ(r.out, tags("", "", "", "A", "B", "*") + "\n*\n\n\n" +
                         tags("Open", "1990", "", "C", "D", "1-0") + "\n1-0\n\n\n");
    EXPECT_EQ(r.err, dbLine("a", 2));
}

TEST(Pgn, MoveNumbersNotationAndLanguage) {
    TempDir dir;
    // The number in parentheses after the source is the round. It fills the Round tag, yet stays
    // in Event and Site too, which read "Riga (7)" and not "Riga".
    fixture::writeDatabase(dir.file("a"), {{.players = "Tal-Petrosian",
                                            .source = "Riga (7)",
                                            .year = 1958,
                                            .result = fixture::Draw,
                                            .moves = "e2e4 e7e5 g1f3 b8c6 f1b5 d7d5 e4d5"}});
    // Notation and language change the move text alone, so one head serves all the cases.
    const std::string head = tags("Riga (7)", "1958", "7", "Tal", "Petrosian", "1/2-1/2") + "\n";
    struct Case {
        std::vector<std::string> args;
        std::string moves;
    };
    // The first two rows expect the same text, which makes -short the default. The language
    // replaces piece letters: g1f3 is Nf3, in German Sf3, and Cg1-f3 in long French. Long notation
    // adds the starting square and a hyphen, or x for a capture, as in e4xd5.
    const std::vector<Case> cases = {
        {{"a"}, "1.e4 e5 2.Nf3 Nc6 3.Bb5 d5 4.exd5 1/2-1/2"},
        {{"-short", "a"}, "1.e4 e5 2.Nf3 Nc6 3.Bb5 d5 4.exd5 1/2-1/2"},
        {{"-long", "a"}, "1.e2-e4 e7-e5 2.Ng1-f3 Nb8-c6 3.Bf1-b5 d7-d5 4.e4xd5 1/2-1/2"},
        {{"-language", "german", "a"}, "1.e4 e5 2.Sf3 Sc6 3.Lb5 d5 4.exd5 1/2-1/2"},
        {{"-long", "-language", "french", "a"},
         "1.e2-e4 e7-e5 2.Cg1-f3 Cb8-c6 3.Ff1-b5 d7-d5 4.e4xd5 1/2-1/2"},
    };
    for (const Case &c : cases) {
        RunResult r = runPgn(dir, c.args);
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_EQ(r.out, head + c.moves + "\n\n\n") << c.args[0];
        EXPECT_EQ(r.err, dbLine("a", 1)) << c.args[0];
    }
}

TEST(Pgn, MoveNumberSymbolComesFromTheSymbolFile) {
    TempDir dir;
    // The file names two symbols and the rest keep their usual texts, as the Q in "Q:d5" shows.
    // The move number symbol stands between number and move, so ". " turns "1.e4" into "1. e4",
    // and the capture e4d5 becomes "e:d5".
    writeFile(dir.file("dots.sym"), "WhiteMoveSymbol: \". \"\nCaptureSymbol: \":\"\n");
    fixture::writeDatabase(dir.file("a"), {{.players = "A-B", .moves = "e2e4 d7d5 e4d5 d8d5"}});
    RunResult r = runPgn(dir, {"-symbols", "dots.sym", "a"});
    EXPECT_EQ(r.status, 0);
    // The blank inside the symbol text is a place where the line may break, like any other.
    EXPECT_EQ(r.out, tags("", "", "", "A", "B", "*") + "\n1. e4 d5 2. e:d5 Q:d5 *\n\n\n");
}

TEST(Pgn, MoveTextWrapsAt75ColumnsWithoutSplittingMoves) {
    TempDir dir;
    fixture::writeDatabase(
        dir.file("a"),
        {{.players = "A-B", .result = fixture::BlackWins, .moves = knightShuffle(22)}});
    RunResult r = runPgn(dir, {"a"});
    EXPECT_EQ(r.status, 0);
    // Line 1 and 2 fill exactly 75 columns (the blank after them ends the line); line 3
    // breaks at its last blank, since 22.Ng1 would reach column 76.
    const std::string line1 =
        "1.Nf3 Nf6 2.Ng1 Ng8 3.Nf3 Nf6 4.Ng1 Ng8 5.Nf3 Nf6 6.Ng1 Ng8 7.Nf3 Nf6 8.Ng1";
    const std::string line2 =
        "Ng8 9.Nf3 Nf6 10.Ng1 Ng8 11.Nf3 Nf6 12.Ng1 Ng8 13.Nf3 Nf6 14.Ng1 Ng8 15.Nf3";
    const std::string line3 =
        "Nf6 16.Ng1 Ng8 17.Nf3 Nf6 18.Ng1 Ng8 19.Nf3 Nf6 20.Ng1 Ng8 21.Nf3 Nf6";
    // These check the literals above, not the program. ASSERT ends the test here if an edit
    // changes a width, before a comparison with the output could blame the wrapping.
    ASSERT_EQ(line1.size(), 75U);
    ASSERT_EQ(line2.size(), 75U);
    ASSERT_EQ(line3.size(), 69U);
    EXPECT_EQ(r.out, tags("", "", "", "A", "B", "0-1") + "\n" + line1 + "\n" + line2 + "\n" +
                         line3 + "\n22.Ng1 Ng8 0-1\n\n\n");
}

// What a strict PGN reader needs: each tag whole on one line whatever its length, no control
// byte inside its quotes, and 1-0, 0-1, 1/2-1/2 or * as the Result tag and the last word.
struct PrinterCase {
    // Also the last part of the test's name, through the function at the end of the instantiation.
    // GoogleTest wants such names unique and made of letters and digits, so no blanks or hyphens
    // here.
    const char *what;
    GameDescription game;
    std::string out;     // the game as written
    // Cases that expect no message leave this and symbols out, and both are then empty strings.
    std::string err;     // standard error after the database line
    std::string symbols; // a symbol file given with -symbols; "" for none
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// PrinterCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const PrinterCase &c, std::ostream *os) {
    *os << c.what;
}

class PgnPrinter : public testing::TestWithParam<PrinterCase> {};

// Each case is the one game of its own database, so a message about it speaks of game 1 and the
// database line counts one game.
TEST_P(PgnPrinter, WritesWhatStrictReadersTake) {
    const PrinterCase &c = GetParam();
    TempDir dir;
    fixture::writeDatabase(dir.file("a"), {c.game});
    std::vector<std::string> args = {"a"};
    // The option is passed only when the case has symbols, so the other cases run with the texts
    // zkpgn uses by default.
    if (!c.symbols.empty()) {
        writeFile(dir.file("extra.sym"), c.symbols);
        args = {"-symbols", "extra.sym", "a"};
    }
    RunResult r = runPgn(dir, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, dbLine("a", 1) + c.err);
}

// Three half moves, so the text ends on a move of White: whatever follows, a result or an
// evaluation in braces, comes right after "2.Nf3" with no reply between.
const char *const Opening = "e2e4 e7e5 g1f3";

// The two ue of each stored 0x81 make 38 of them 76 columns.
std::string umlauts() {
    // This is the written form; the game itself stores 38 bytes of 0x81. With no blank inside, the
    // run alone is wider than the 75 columns of the move text, so a tag wrapped like the moves
    // could not come out whole.
    std::string text;
    for (int i = 0; i < 38; ++i) text += "ue";
    return text;
}

// Line feed, carriage return, tab and delete each become one blank. An evaluation in the result
// slot is no PGN result, so the game gets "*" and the evaluation goes into a brace comment before
// it. Such a comment ends at the first closing brace, so braces in the symbol text are dropped:
// "with} attack}" is written {with attack}. The literal "Line\x0a" stops before "Feed" because F
// is a hex digit and would be read into the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, PgnPrinter,
    testing::Values(
        // 63 stored bytes, 66 once each 0x81 is "ue": the tag line has 76 columns.
        PrinterCase{"SourceLongerThanTheLineOnceConverted",
                    {.players = "A-B",
                     .source = "Internationales Schachturnier M\x81nchen, Gr\x81nwald, "
                               "D\x81sseldorf (5)",
                     .result = fixture::WhiteWins},
                    tags("Internationales Schachturnier Muenchen, Gruenwald, Duesseldorf (5)", "",
                         "5", "A", "B", "1-0") +
                        "\n1-0\n\n\n"},
        // 47 bytes, 71 with each quote escaped: the tag line has 81 columns.
        PrinterCase{
            "NameLongerThanTheLineOnceEscaped",
            {.players = R"("a" "b" "c" "d" "e" "f" "g" "h" "i" "j" "k" "l"-Black)",
             .result = fixture::Draw,
             .moves = Opening},
            tags("", "", "",
                 R"(\"a\" \"b\" \"c\" \"d\" \"e\" \"f\" \"g\" \"h\" \"i\" \"j\" \"k\" \"l\")",
                 "Black", "1/2-1/2") +
                "\n1.e4 e5 2.Nf3 1/2-1/2\n\n\n"},
        // Blanks early in the value, 107 columns in all, and a run of 78 without one.
        PrinterCase{"NameLongerThanTheLineWithBlanks",
                    {.players = "Aaaa Bbbb Cccc Dddd E" + std::string(38, '\x81') + "-X",
                     .result = fixture::BlackWins},
                    tags("", "", "", "Aaaa Bbbb Cccc Dddd E" + umlauts(), "X", "0-1") +
                        "\n0-1\n\n\n"},
        PrinterCase{"LineFeedAndCarriageReturnInTheNames",
                    {.players = "Line\x0a"
                                "Feed-Cr\x0dX",
                     .result = fixture::WhiteWins},
                    tags("", "", "", "Line Feed", "Cr X", "1-0") + "\n1-0\n\n\n"},
        PrinterCase{"TabAndDeleteInTheNames",
                    {.players = "Tab\x09Name-Del\x7fName", .result = fixture::WhiteWins},
                    tags("", "", "", "Tab Name", "Del Name", "1-0") + "\n1-0\n\n\n"},
        PrinterCase{"NoResultWithoutMoves",
                    {.players = "A-B"},
                    tags("", "", "", "A", "B", "*") + "\n*\n\n\n"},
        PrinterCase{"NoResultWithMoves",
                    {.players = "A-B", .moves = Opening},
                    tags("", "", "", "A", "B", "*") + "\n1.e4 e5 2.Nf3 *\n\n\n"},
        PrinterCase{"WhiteWinsWithoutMoves",
                    {.players = "A-B", .result = fixture::WhiteWins},
                    tags("", "", "", "A", "B", "1-0") + "\n1-0\n\n\n"},
        PrinterCase{"WhiteWinsWithMoves",
                    {.players = "A-B", .result = fixture::WhiteWins, .moves = Opening},
                    tags("", "", "", "A", "B", "1-0") + "\n1.e4 e5 2.Nf3 1-0\n\n\n"},
        PrinterCase{"BlackWinsWithoutMoves",
                    {.players = "A-B", .result = fixture::BlackWins},
                    tags("", "", "", "A", "B", "0-1") + "\n0-1\n\n\n"},
        PrinterCase{"BlackWinsWithMoves",
                    {.players = "A-B", .result = fixture::BlackWins, .moves = Opening},
                    tags("", "", "", "A", "B", "0-1") + "\n1.e4 e5 2.Nf3 0-1\n\n\n"},
        PrinterCase{"DrawWithoutMoves",
                    {.players = "A-B", .result = fixture::Draw},
                    tags("", "", "", "A", "B", "1/2-1/2") + "\n1/2-1/2\n\n\n"},
        PrinterCase{"DrawWithMoves",
                    {.players = "A-B", .result = fixture::Draw, .moves = Opening},
                    tags("", "", "", "A", "B", "1/2-1/2") + "\n1.e4 e5 2.Nf3 1/2-1/2\n\n\n"},
        // Stored code 7 is the evaluation "+-", 55 "with attack".
        PrinterCase{"EvaluationWithoutMoves",
                    {.players = "A-B", .result = 7},
                    tags("", "", "", "A", "B", "*") + "\n{+-} *\n\n\n"},
        PrinterCase{"EvaluationWithMoves",
                    {.players = "A-B", .result = 55, .moves = Opening},
                    tags("", "", "", "A", "B", "*") + "\n1.e4 e5 2.Nf3 {with attack} *\n\n\n"},
        PrinterCase{"EvaluationWithClosingBraces",
                    {.players = "A-B", .result = 55, .moves = Opening},
                    tags("", "", "", "A", "B", "*") + "\n1.e4 e5 2.Nf3 {with attack} *\n\n\n",
                    "",
                    "WithAttack: \"with} attack}\"\n"},
        // Code 4 is no result code: the error is reported after the game, which has none.
        PrinterCase{"IllegalResultCode",
                    {.players = "A-B", .result = 4, .moves = Opening},
                    tags("", "", "", "A", "B", "*") + "\n1.e4 e5 2.Nf3 *\n\n\n",
                    "\nGame      1: [ 15] Illegal result in game"}),
    [](const testing::TestParamInfo<PrinterCase> &info) { return std::string(info.param.what); });

TEST(Pgn, QuotesAndBackslashesInTagValuesAreEscaped) {
    TempDir dir;
    fixture::writeDatabase(dir.file("a"),
                           {{.players = "O\"Neil-Back\\slash", .source = "Club \"K\\2\" (3)"}});
    RunResult r = runPgn(dir, {"a"});
    EXPECT_EQ(r.status, 0);
    // Without the C++ escapes, the stored source Club "K\2" (3) is expected as Club \"K\\2\" (3):
    // one backslash before each quote and each backslash. The round is still recognised as 3.
    EXPECT_EQ(r.out, tags("Club \\\"K\\\\2\\\" (3)", "", "3", "O\\\"Neil", "Back\\\\slash", "*") +
                         "\n*\n\n\n");
}

TEST(Pgn, StoredSpecialCharactersInTheSourceBecomeSymbolTexts) {
    TempDir dir;
    // 0x81 u umlaut, 0x94 German sharp s; in ascii.sym "ue" and "ss". 0x84 in the name too.
    fixture::writeDatabase(dir.file("a"), {{.players = "S\x84misch-Gro\x94",
                                            .source = "M\x81nchen Stra\x94"
                                                      "e"}});
    RunResult r = runPgn(dir, {"a"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, tags("Muenchen Strasse", "", "", "Saemisch", "Gross", "*") + "\n*\n\n\n");
}

TEST(Pgn, SetUpGamesAreRefusedOnStandardError) {
    TempDir dir;
    // The refused games stand on both sides of an ordinary one, to show that a refusal neither
    // stops the run nor shifts the numbers: the messages name games 1 and 3, their places in the
    // database.
    fixture::writeDatabase(
        dir.file("a"),
        {{.players = "A-B", .setup = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", .moves = "e2e4"},
         {.players = "C-D", .moves = "d2d4"},
         {.players = "E-F", .setup = "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", .moves = "e8d7"}});
    RunResult r = runPgn(dir, {"a"});
    EXPECT_EQ(r.status, 0);
    // Refused games leave nothing on standard output, not even their tags, and the exit status is
    // still 0.
    EXPECT_EQ(r.out, tags("", "", "", "C", "D", "*") + "\n1.d4 *\n\n\n");
    EXPECT_EQ(r.err, dbLine("a", 3) + "Don't know how to print partial game (1) in PGN\n" +
                         "Don't know how to print partial game (3) in PGN\n");
}

TEST(Pgn, UnreadableGameIsRefusedAndItsErrorReported) {
    TempDir dir;
    fixture::writeDatabase(dir.file("a"),
                           {{.players = "A-B", .moves = "e2e4"}, {.players = "C-D", .keep = 5}});
    RunResult r = runPgn(dir, {"a"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, tags("", "", "", "A", "B", "*") + "\n1.e4 *\n\n\n");
    // Two messages for one game: the refusal, then the error behind it. The error text starts with
    // a line feed and ends without one, so an empty line separates it from the refusal.
    EXPECT_EQ(r.err, dbLine("a", 2) + "Don't know how to print partial game (2) in PGN\n" +
                         "\nGame      2: [  8] Could not extract game header (data error)");
}

// A move byte that cannot be decoded ends the line where it stands: the moves before it are
// printed, then the result and the empty lines; the decoding error is reported after the game.
TEST(Pgn, PartlyDecodedGamesStopAtTheUndecodableMove) {
    TempDir dir;
    // Game 2 fails at its first byte and looks like a game without moves. In game 5 the bad byte
    // is inside the variation, so the main line is complete, but the error is reported all the
    // same. Game 6 is sound and shows that the run goes on after five errors.
    fixture::writeDatabase(
        dir.file("a"),
        {{.players = "A-B", .result = fixture::WhiteWins, .moves = "e2e4 #0x7F"},
         {.players = "C-D", .result = fixture::BlackWins, .moves = "#0"},
         {.players = "E-F", .moves = "d2d4 #0x7F"},
         // Variations make the tree decoder read the moves; only the main line is printed.
         {.players = "G-H", .result = fixture::Draw, .moves = "e2e4 e7e5 (c7c5) g1f3 #99"},
         {.players = "I-J", .moves = "e2e4 e7e5 (#99)"},
         {.players = "K-L", .moves = "c2c4"}});
    RunResult r = runPgn(dir, {"a"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, tags("", "", "", "A", "B", "1-0") + "\n1.e4 1-0\n\n\n" +
                         tags("", "", "", "C", "D", "0-1") + "\n0-1\n\n\n" +
                         tags("", "", "", "E", "F", "*") + "\n1.d4 *\n\n\n" +
                         tags("", "", "", "G", "H", "1/2-1/2") + "\n1.e4 e5 2.Nf3 1/2-1/2\n\n\n" +
                         tags("", "", "", "I", "J", "*") + "\n1.e4 e5 *\n\n\n" +
                         tags("", "", "", "K", "L", "*") + "\n1.c4 *\n\n\n");
    const std::string undecodable = "] Cannot interpret all moves of the game (data error)";
    // Each error opens with a line feed and has none at its end, so the next one starts on a new
    // line and the last leaves the output without a final line feed.
    EXPECT_EQ(r.err, dbLine("a", 6) + "\nGame      1: [ 17" + undecodable + "\nGame      2: [ 17" +
                         undecodable + "\nGame      3: [ 17" + undecodable + "\nGame      4: [ 17" +
                         undecodable + "\nGame      5: [ 17" + undecodable);
}

TEST(Pgn, RangesAndSeveralDatabases) {
    TempDir dir;
    std::vector<GameDescription> games;
    // Counting from 1 makes the name of White match the number of the game, so "W10" in the output
    // proves that -from 10 means the tenth game.
    for (int i = 1; i <= 13; ++i)
        games.push_back({.players = "W" + std::to_string(i) + "-B", .moves = "e2e4"});
    fixture::writeDatabase(dir.file("a"), games);
    fixture::writeDatabase(dir.file("b"), {{.players = "X-Y", .moves = "d2d4"}});
    auto game = [](const std::string &white, const std::string &move) {
        return tags("", "", "", white, "B", "*") + "\n1." + move + " *\n\n\n";
    };

    // Both ends of the range belong to it: 10 to 12 gives three games.
    RunResult r = runPgn(dir, {"-from", "10", "-to", "12", "a"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, game("W10", "e4") + game("W11", "e4") + game("W12", "e4"));
    EXPECT_EQ(r.err, dbLine("a", 13));

    // An upper end past the last game is no error; the output stops at game 13. The range applies
    // to both databases, and b, with its single game, has none from 12 on. Its database line
    // appears even so.
    r = runPgn(dir, {"-from", "12", "-to", "99", "a", "b"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, game("W12", "e4") + game("W13", "e4"));
    EXPECT_EQ(r.err, dbLine("a", 13) + dbLine("b", 1));

    // Arguments work in the order given: b comes before -from and is printed from its first game,
    // while a comes after it and starts at 13.
    r = runPgn(dir, {"b", "-from", "13", "a"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, tags("", "", "", "X", "Y", "*") + "\n1.d4 *\n\n\n" + game("W13", "e4"));
    EXPECT_EQ(r.err, dbLine("b", 1) + dbLine("a", 13));
}

TEST(Pgn, ExampleDatabase) {
    TempDir dir;
    const std::string base = sourcePath("examples/classics");
    // The moves up to "8.Bg6+" take 72 columns; a blank and "1-0" would make 76, one too many.
    // This puts the wrapping rule to the result word as well as to moves.
    RunResult r = runPgn(dir, {"-from", "10", "-to", "10", base});
    EXPECT_EQ(r.status, 0);
    // The result word would reach column 76, so it opens the next line.
    EXPECT_EQ(r.out, tags("New York", "1896", "", "Teed", "Delmar", "1-0") +
                         "\n1.d4 f5 2.Bg5 h6 3.Bf4 g5 4.Bg3 f4 5.e3 h5 6.Bd3 Rh6 7.Qxh5+ Rxh5 "
                         "8.Bg6+\n1-0\n\n\n");
    EXPECT_EQ(r.err, dbLine(base, 18));

    r = runPgn(dir, {base});
    EXPECT_EQ(r.status, 0);
    size_t games = 0;
    // Each printed game has one Event tag, so counting them counts games. A total equal to the
    // size of the database means that none was refused.
    for (size_t at = r.out.find("[Event "); at != std::string::npos;
         at = r.out.find("[Event ", at + 1))
        ++games;
    EXPECT_EQ(games, 18U);
    EXPECT_NE(r.out.find("[White \"Reti\"]\n"), std::string::npos);
    // Searching for the three neighbouring tags as one text ties round, White and Black to the
    // same game, which separate searches would not.
    EXPECT_NE(r.out.find("[Round \"10\"]\n[White \"Steinitz\"]\n[Black \"Von Bardeleben\"]"),
              std::string::npos);
}

TEST(Pgn, OutputFile) {
    TempDir dir;
    fixture::writeDatabase(dir.file("a"), {{.players = "A-B", .moves = "e2e4"}});
    RunResult r = runPgn(dir, {"-output", "out.pgn", "a"});
    EXPECT_EQ(r.status, 0);
    // With -output the games go to the file instead of standard output, in the same form. The
    // relative name lands in the working directory of the run.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(dir.file("out.pgn")), tags("", "", "", "A", "B", "*") + "\n1.e4 *\n\n\n");
}

TEST(Pgn, Help) {
    TempDir dir;
    RunResult r = runPgn(dir, {"-help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    const std::string banner = "Welcome to Zemlok Archive Tools (ZEMLOK).\n"
                               "PGN utility 1.1.0, based on ZEMLOK 0.9.0.\n";
    const std::string tail = genericHelpText + "PGN utility options:\n";
    // This has to come before the substr calls and has to be an ASSERT: the sizes are unsigned, so
    // with a shorter text the subtractions below would wrap round to huge values and substr would
    // throw.
    ASSERT_GE(r.err.size(), banner.size() + tail.size());
    EXPECT_EQ(r.err.substr(0, banner.size()), banner);
    // Compared at the very end of the text, so nothing may follow the heading of the utility's own
    // options.
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
    // Exactly one line (the banner's last) stands between the two parts.
    std::string middle = r.err.substr(banner.size(), r.err.size() - banner.size() - tail.size());
    EXPECT_EQ(middle.find('\n'), middle.size() - 1);
}

} // namespace
