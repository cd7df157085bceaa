// zklatex end to end: the game header and footer, the move text of plain, marked and
// annotated games, set-up games, escaping of the database's texts, and -insert.
#include "fixture/builder.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixture::GameDescription;

// Brackets that tell the main line's from the deeper ones, and a diagram on one line;
// everything else comes from ascii.sym.
const char *const TestSymbols = "StartMajorAlternative: \"[\"\n"
                                "EndMajorAlternative: \"]\"\n"
                                "StartAlternative: \"<\"\n"
                                "EndAlternative: \">\"\n"
                                "StartDiagram: \"<D>\"\n"
                                "EndDiagram: \"</D>\"\n"
                                "EndDiagramRank: \"/\"\n";

// Runs zklatex with the test's directory as its working directory, so bare file names in args are
// looked up there and an -output file lands there, where readFile can fetch it. ZEMLOKDIR is what
// lets a test name latex.sym without having written that file to dir.
RunResult runLatex(const TempDir &dir, const std::vector<std::string> &args) {
    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    return runProgram(binPath("zklatex"), args, setup);
}

// Writes the database "a" and runs zklatex -symbols t.sym [extra...] a.
RunResult latexOf(const TempDir &dir, const std::vector<GameDescription> &games,
                  const std::vector<std::string> &extra = {}) {
    // Both files must exist before the program starts. Each call writes them again under the same
    // names, so a second call with the same dir replaces the database and does not add to it.
    writeFile(dir.file("t.sym"), TestSymbols);
    fixture::writeDatabase(dir.file("a"), games);
    // The order of the arguments counts: zklatex acts on them from left to right, so the symbols
    // and the extra options have to stand before the database name to apply to its games.
    std::vector<std::string> args = {"-symbols", "t.sym"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("a");
    return runLatex(dir, args);
}

// The line zklatex writes to stderr for each database it opens. The plural is fixed, so one game
// gives "(1 games)".
std::string dbLine(const std::string &name, int games) {
    return "ChessBase database " + name + " (" + std::to_string(games) + " games)\n";
}

// A game of players "W-B" without ECO, source, year and result, with the given move text.
std::string plainGame(const std::string &moveLines) {
    // With no source and no year the fourth field is not empty: the source, a blank and the year 0
    // leave "{ 0}". A missing result prints as "Line". moveLines has to bring its own final
    // newline because the closing line follows it directly; with "" the opening and closing lines
    // are adjacent, as for a game without moves.
    return "\n\\informantgame{}{}{W}{B}{ 0}\n\\begin{informantmainline}{Line}{}\n" + moveLines +
           "\\end{informantmainline}\n";
}

// Ranks run from 8 down to 1. "-" is an empty light square and "*" an empty dark one, so rank 6
// starts with "-" at a6 and rank 5 with "*" at a5. The rank separator stands between ranks only,
// hence seven slashes and none before "</D>".
const std::string initialDiagram =
    "<D>rnbqkbnr/pppppppp/-*-*-*-*/*-*-*-*-/-*-*-*-*/*-*-*-*-/PPPPPPPP/RNBQKBNR</D>";

// The first game fills every header field, the others leave gaps to reach the fallbacks: "Nobody"
// has no dash to split at and gives both NN names, result 7 is none of the known results and
// prints as "Line", and an ECO code with a subcode is kept whole.
TEST(Latex, HeaderAndFooter) {
    TempDir dir;
    RunResult r = latexOf(dir, {{.players = "W-B",
                                 .source = "S",
                                 .year = 1990,
                                 .result = fixture::Draw,
                                 .eco = "B12",
                                 .moves = "e2e4 c7c6"},
                                {.players = "Nobody", .result = 7},
                                {.players = "X-Y", .result = fixture::WhiteWins, .eco = "C33/05"},
                                {.players = "X-Y", .result = fixture::BlackWins}});
    EXPECT_EQ(r.status, 0);
    // Source and year are joined by one blank: "S" and 1990 give "S 1990". The footer is written
    // even when a game has no moves.
    EXPECT_EQ(r.out, "\n\\informantgame{B12}{}{W}{B}{S 1990}\n"
                     "\\begin{informantmainline}{1/2-1/2}{}\n"
                     "1.e4 c6\n"
                     "\\end{informantmainline}\n"
                     "\n\\informantgame{}{}{White (NN)}{Black (NN)}{ 0}\n"
                     "\\begin{informantmainline}{Line}{}\n"
                     "\\end{informantmainline}\n"
                     "\n\\informantgame{C33/05}{}{X}{Y}{ 0}\n"
                     "\\begin{informantmainline}{1-0}{}\n"
                     "\\end{informantmainline}\n"
                     "\n\\informantgame{}{}{X}{Y}{ 0}\n"
                     "\\begin{informantmainline}{0-1}{}\n"
                     "\\end{informantmainline}\n");
    EXPECT_EQ(r.err, dbLine("a", 4));
}

// Each case is a database of one game. Its expected move text is wrapped by plainGame, so the
// games must keep to players "W-B" and leave ECO, source, year and result unset.
TEST(Latex, MoveText) {
    struct Case {
        const char *what;
        GameDescription game;
        std::string moves; // the move text lines of the game
    };
    // In the input, a bracketed line replaces the move just before it, so (c7c5 g1f3) after e7e5
    // starts at 1...c5. Black's move repeats its number only when something interrupted the line:
    // "1.e4 e5", but "1.e4 [1.d4 d5] 1...e5". An evaluation does not interrupt, and $a2 prints its
    // text in front of its move although it is written behind it. A comment of nothing but the
    // marker \x04 draws the position after the move; with text around the marker it is the
    // position before it.
    const std::vector<Case> cases = {
        {"plain unmarked game",
         {.players = "W-B", .moves = "e2e4 e7e5 g1f3 b8c6"},
         "1.e4 e5 2.Nf3 Nc6\n"},
        {"marked game without moves",
         {.players = "W-B", .marked = true},
         "\\begin{moves}\\end{moves}\n"},
        {"marked game, plain moves",
         {.players = "W-B", .marked = true, .moves = "e2e4 e7e5"},
         "\\begin{moves}1.e4 e5\\end{moves}\n"},
        {"marked game whose first move has a comment",
         {.players = "W-B", .marked = true, .moves = "e2e4 {Best} e7e5 g1f3"},
         "\\begin{moves}1.e4\\end{moves} [{Best}]\\begin{moves} 1...e5 2.Nf3\\end{moves}\n"},
        {"alternatives to White's and Black's moves",
         {.players = "W-B",
          .moves = "e2e4 (d2d4 d7d5) e7e5 (c7c5 g1f3) g1f3 b8c6 (g8f6) f1b5 a7a6"},
         "1.e4 [1.d4 d5] 1...e5 [1...c5 2.Nf3] 2.Nf3 Nc6 [2...Nf6] 3.Bb5 a6\n"},
        {"nested alternatives use the minor brackets at every depth",
         {.players = "W-B", .moves = "e2e4 e7e5 (c7c5 g1f3 (b1c3 b8c6 (g8f6)) d7d6) g1f3"},
         "1.e4 e5 [1...c5 2.Nf3 <2.Nc3 Nc6 <2...Nf6>> 2...d6] 2.Nf3\n"},
        {"further alternatives hang inside the first",
         {.players = "W-B", .moves = "e2e4 (d2d4) (c2c4) e7e5"},
         "1.e4 [1.d4 <1.c4>] 1...e5\n"},
        {"comment and alternative on one move",
         {.players = "W-B", .moves = "e2e4 {Good} (d2d4) e7e5"},
         "1.e4 [{Good} 1.d4] 1...e5\n"},
        {"comment in an alternative uses the minor brackets",
         {.players = "W-B", .moves = "e2e4 (d2d4 {Solid} d7d5) e7e5"},
         "1.e4 [1.d4 <{Solid}> 1...d5] 1...e5\n"},
        {"marked game with an alternative: only the main line is in the environment",
         {.players = "W-B", .marked = true, .moves = "e2e4 e7e5 (c7c5) g1f3"},
         "\\begin{moves}1.e4 e5\\end{moves} [1...c5]\\begin{moves} 2.Nf3\\end{moves}\n"},
        {"evaluations",
         {.players = "W-B", .moves = "e2e4 $1 $p3 e7e5 $a2 $4 g1f3 $8 $p14"},
         "1.e4!+= better is e5?! 2.Nf3time troubletime trouble\n"},
        {"diagram-only comment: the diagram after the move, no blank behind it",
         {.players = "W-B", .moves = "e2e4 {\\x04} e7e5"},
         "1.e4<D>rnbqkbnr/pppppppp/-*-*-*-*/*-*-*-*-/-*-*P*-*/*-*-*-*-/PPPP-PPP/RNBQKBNR</D>"
         "1...e5\n"},
        {"diagram-only comment in a marked game",
         {.players = "W-B", .marked = true, .moves = "e2e4 {\\x04} e7e5"},
         "\\begin{moves}1.e4\\end{moves}<D>rnbqkbnr/pppppppp/-*-*-*-*/*-*-*-*-/-*-*P*-*/"
         "*-*-*-*-/PPPP-PPP/RNBQKBNR</D>\\begin{moves}1...e5\\end{moves}\n"},
        {"comment with text and a marker shows the position before the move",
         {.players = "W-B", .moves = "e2e4 {See\\x04here} e7e5"},
         "1.e4\n[{See{" + initialDiagram + "}here}]\n1...e5\n"},
    };
    // A fresh directory per case keeps the files of one case out of the next. The checks do not
    // abort, so one failing case still lets the others run, and c.what tells them apart.
    for (const Case &c : cases) {
        TempDir dir;
        RunResult r = latexOf(dir, {c.game});
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.out, plainGame(c.moves)) << c.what;
        EXPECT_EQ(r.err, dbLine("a", 1)) << c.what;
    }
}

// The exact text is checked as well as the equality of both runs; equality alone would also hold
// if both were wrong in the same way.
TEST(Latex, LongNotationHasNoEffect) {
    TempDir dir;
    GameDescription game = {.players = "W-B", .moves = "e2e4 (d2d4 d7d5 c2c4) e7e5 g1f3"};
    RunResult shortRun = latexOf(dir, {game});
    RunResult longRun = latexOf(dir, {game}, {"-long"});
    EXPECT_EQ(longRun.status, 0);
    EXPECT_EQ(longRun.out, plainGame("1.e4 [1.d4 d5 2.c4] 1...e5 2.Nf3\n"));
    EXPECT_EQ(longRun.out, shortRun.out);
}

// The limit is met exactly: seven full moves of nine characters, each with a blank behind it, make
// 70, and "8.Ng1" brings the line to 75. " Ng8" no longer fits, so its blank becomes the line
// break. The break is no interruption, so Ng8 gets no "8..." in front.
TEST(Latex, MoveTextWrapsAt75Columns) {
    TempDir dir;
    std::string moves;
    // Even rounds bring both king's knights out and odd rounds take them back, so the moves stay
    // legal however often they repeat. Eleven rounds give 22 half-moves, ending with 11.Nf3 Nf6.
    for (int i = 0; i < 11; ++i) moves += i % 2 == 0 ? "g1f3 g8f6 " : "f3g1 f6g8 ";
    RunResult r = latexOf(dir, {{.players = "W-B", .moves = moves}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              plainGame("1.Nf3 Nf6 2.Ng1 Ng8 3.Nf3 Nf6 4.Ng1 Ng8 5.Nf3 Nf6 6.Ng1 Ng8 7.Nf3 Nf6 "
                        "8.Ng1\nNg8 9.Nf3 Nf6 10.Ng1 Ng8 11.Nf3 Nf6\n"));
}

TEST(Latex, SetUpGamesStartWithTheirDiagram) {
    TempDir dir;
    // All three set-ups have the same pieces, so one diagram serves them all; the side to move
    // does not turn the board.
    const std::string whiteToMove =
        "<D>-*-*k*-*/*-*-*-*-/-*-*-*-*/*-*-*-*-/-*-*-*-*/*-*-*-*-/-*-*P*-*/*-*-K-*-</D>";
    // The diagram comes straight before the first move, and in a marked game before \begin{moves}.
    // It is 78 characters long, already past the wrapping limit, so the first blank after it turns
    // into a line break: that is why 31.e4 starts a new line in the third game.
    RunResult r = latexOf(
        dir, {{.players = "W-B", .setup = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", .moves = "e2e4"},
              {.players = "W-B",
               .marked = true,
               .setup = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
               .moves = "e2e4"},
              {.players = "W-B",
               .setup = "4k3/8/8/8/8/8/4P3/4K3 b - - 0 30",
               .moves = "e8d7 e2e4 d7e6"}});
    EXPECT_EQ(r.status, 0);
    // Move numbers follow the position's move number; Black's first move is numbered with
    // BlackMoveSymbol and White's reply takes the next number.
    EXPECT_EQ(r.out, plainGame(whiteToMove + "1.e4\n") +
                         plainGame(whiteToMove + "\\begin{moves}1.e4\\end{moves}\n") +
                         plainGame(whiteToMove + "30...Kd7\n31.e4 Ke6\n"));
}

TEST(Latex, DatabaseTextsAreEscapedAndSymbolTextsKept) {
    TempDir dir;
    fixture::writeDatabase(dir.file("a"),
                           {{.players = "Smith & Co-50% Jones",
                             .source = "Club #1 {x} $5 a_b ~^\\ (2)",
                             .moves = "e2e4 {a&b%c#d_e{f\\}g~h^i\\\\j$}"},
                            {.players = "M\x81ller_&-T\x81l",
                             .source = "Z\x81rich",
                             .moves = "e2e4 {\x81"
                                      "ber}"},
                            // A control byte reads the character table like the byte 0x80 above it.
                            {.players = "K\x01hn-Bo",
                             .source = "S\x01"
                                       "d"}});
    RunResult r = runLatex(dir, {"-symbols", "latex.sym", "a"});
    EXPECT_EQ(r.status, 0);
    // Escaping applies to characters from the database, not to text a symbol supplies: "&" becomes
    // "\&", while the backslash and braces in \"{u} for byte 0x81 stay as they are. Wrapping
    // counts the escaped text, so the first comment, grown beyond 75 characters, moves to a line
    // of its own, while the short one stays behind 1.e4. The year 0 is printed even after a
    // source.
    EXPECT_EQ(r.out, "\n\\informantgame{}{}{Smith \\& Co}{50\\% Jones}"
                     "{Club \\#1 \\{x\\} \\$5 a\\_b \\textasciitilde{}\\textasciicircum{}"
                     "\\textbackslash{} (2) 0}\n"
                     "\\begin{informantmainline}{Line}{}\n"
                     "1.e4\n[{\\itshape{}a\\&b\\%c\\#d\\_e\\{f\\}g\\textasciitilde{}h"
                     "\\textasciicircum{}i\\textbackslash{}j\\$\\/}]\n"
                     "\\end{informantmainline}\n"
                     // The underscore of a name becomes a blank before any escaping.
                     "\n\\informantgame{}{}{M\\\"{u}ller \\&}{T\\\"{u}l}{Z\\\"{u}rich 0}\n"
                     "\\begin{informantmainline}{Line}{}\n"
                     "1.e4 [{\\itshape{}\\\"{u}ber\\/}]\n"
                     "\\end{informantmainline}\n"
                     "\n\\informantgame{}{}{K\\\"{u}hn}{Bo}{S\\\"{u}d 0}\n"
                     "\\begin{informantmainline}{Line}{}\n"
                     "\\end{informantmainline}\n");
    EXPECT_EQ(r.err, dbLine("a", 3));
}

// An error in one game stops neither the run nor the status 0. The unknown $12 is dropped and its
// move still printed, the second game stays free of messages, and keep = 5 makes the third
// unreadable, though it still counts in "(3 games)".
TEST(Latex, ErrorsAreReportedAfterTheGame) {
    TempDir dir;
    RunResult r = latexOf(dir, {{.players = "W-B", .moves = "e2e4 $12 e7e5"},
                                {.players = "E-F", .moves = "d2d4"},
                                {.players = "C-D", .keep = 5}});
    EXPECT_EQ(r.status, 0);
    // The unreadable game gets every fallback of the header, no moves and its footer.
    EXPECT_EQ(r.out, plainGame("1.e4 e5\n") + "\n\\informantgame{}{}{E}{F}{ 0}\n"
                                              "\\begin{informantmainline}{Line}{}\n1.d4\n"
                                              "\\end{informantmainline}\n"
                                              "\n\\informantgame{}{}{White (NN)}{Black (NN)}{ 0}\n"
                                              "\\begin{informantmainline}{Line}{}\n"
                                              "\\end{informantmainline}\n");
    // Each message starts with a newline and ends without one, so the expected text joins them
    // with no separator and has no newline at the end.
    EXPECT_EQ(r.err, dbLine("a", 3) + "\nGame      1: [ 21] Unknown move evalution" +
                         "\nGame      3: [  8] Could not extract game header (data error)");
}

// A move byte that cannot be decoded ends its line: main line and alternative lines are
// printed up to it, an alternative line that holds no move is left out, and the decoding
// error is the one reported, also where a1 is empty and a move from a1 could not be named.
TEST(Latex, PartlyDecodedGamesStopAtTheUndecodableMove) {
    const std::string whiteToMove =
        "<D>-*-*k*-*/*-*-*-*-/-*-*-*-*/*-*-*-*-/-*-*-*-*/*-*-*-*-/-*-*P*-*/*-*-K-*-</D>";
    // Only the e-file holds pieces here, which leaves a1 empty.
    const std::string emptyA1 = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
    struct Case {
        const char *what;
        GameDescription game;
        std::string moves; // the move text lines of the game
    };
    // The "#" items are the bytes that cannot be decoded. An alternative that fails at its first
    // move leaves no empty brackets behind: (#99) prints nothing, and after (c7c5) the result is
    // just "[1...c5]". A game failing at its first move has no move line at all, so "" is
    // expected; after a set-up diagram the line has been started and is still ended, hence the
    // lone "\n".
    const std::vector<Case> cases = {
        {"second move", {.players = "W-B", .moves = "e2e4 #0x7F"}, "1.e4\n"},
        {"first move", {.players = "W-B", .moves = "#0"}, ""},
        {"second move of a marked game",
         {.players = "W-B", .marked = true, .moves = "e2e4 #0x7F"},
         "\\begin{moves}1.e4\\end{moves}\n"},
        {"second move of an alternative",
         {.players = "W-B", .moves = "e2e4 e7e5 (c7c5 #99)"},
         "1.e4 e5 [1...c5]\n"},
        {"first move of the only alternative",
         {.players = "W-B", .moves = "e2e4 e7e5 (#99)"},
         "1.e4 e5\n"},
        {"first move of a further alternative",
         {.players = "W-B", .moves = "e2e4 e7e5 (c7c5) (#99)"},
         "1.e4 e5 [1...c5]\n"},
        {"second move from a set-up position with a1 empty",
         {.players = "W-B", .setup = emptyA1, .moves = "e2e4 #0x7F"},
         whiteToMove + "1.e4\n"},
        {"first move from a set-up position with a1 empty",
         {.players = "W-B", .setup = emptyA1, .moves = "#0x7F"},
         whiteToMove + "\n"},
    };
    for (const Case &c : cases) {
        TempDir dir;
        RunResult r = latexOf(dir, {c.game});
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.out, plainGame(c.moves)) << c.what;
        // Exactly one message is expected per game, the same one whether the bad byte is in the
        // main line or in an alternative.
        EXPECT_EQ(r.err, dbLine("a", 1) + "\nGame      1: [ 17] Cannot interpret all moves of the "
                                          "game (data error)")
            << c.what;
    }
}

// Arguments take effect in order, so the output has to follow the command line piece by piece.
// -insertfile works like -insert.
TEST(Latex, InsertCopiesFilesUnchangedAtTheirPlace) {
    TempDir dir;
    // A line longer than 1023 characters, a line of blanks, no newline at the end.
    const std::string first = "% first\n" + std::string(3000, 'x') + "\n   \n\\begin{document}";
    const std::string second = "\\end{document}\n";
    writeFile(dir.file("first.tex"), first);
    writeFile(dir.file("second.tex"), second);
    fixture::writeDatabase(dir.file("a"), {{.players = "W-B", .moves = "e2e4"}});
    fixture::writeDatabase(dir.file("b"), {{.players = "W-B", .moves = "d2d4"}});
    RunResult r = runLatex(dir, {"-insert", "first.tex", "a", "-insertfile", "second.tex", "b",
                                 "-insert", "second.tex"});
    EXPECT_EQ(r.status, 0);
    // Nothing is added between the pieces: first lacks a final newline, and the one after
    // \begin{document} is the newline every game starts with.
    EXPECT_EQ(r.out, first + plainGame("1.e4\n") + second + plainGame("1.d4\n") + second);
    EXPECT_EQ(r.err, dbLine("a", 1) + dbLine("b", 1));

    // Into the -output file that is current at that moment.
    r = runLatex(dir, {"-insert", "second.tex", "-output", "out.tex", "-insert", "first.tex", "a"});
    EXPECT_EQ(r.status, 0);
    // The first -insert comes before -output and so still goes to standard output; only what
    // follows -output lands in out.tex.
    EXPECT_EQ(r.out, second);
    EXPECT_EQ(readFile(dir.file("out.tex")), first + plainGame("1.e4\n"));
}

// The copy has to stop at the length the file had when the insertion began. One that kept reading
// up to the moving end would chase its own output and never finish.
TEST(Latex, InsertingTheOutputFileItselfCopiesWhatItHoldsAndEnds) {
    TempDir dir;
    // Larger than a stream buffer, so that part of it is in the file before the copy starts.
    const std::string first = "% " + std::string(10000, 'x') + "\n";
    writeFile(dir.file("first.tex"), first);
    RunResult r =
        runLatex(dir, {"-output", "out.tex", "-insert", "first.tex", "-insert", "out.tex"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // The file holds 10003 characters before it is inserted into itself and exactly twice that
    // afterwards. This also shows that text still waiting in the buffer was included in the copy.
    EXPECT_EQ(readFile(dir.file("out.tex")), first + first);
}

// Both failures end the run with status 1 and a "Fatal:" line on stderr, leaving standard output
// empty. The directory is new, so missing.tex cannot exist.
TEST(Latex, InsertFailures) {
    TempDir dir;
    RunResult r = runLatex(dir, {"-insert"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Fatal: Argument required for -insert\n");

    r = runLatex(dir, {"-insert", "missing.tex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Fatal: Cannot open file missing.tex\n");
}

// The help text goes to stderr, not standard output. Only its beginning, its end and the heading
// of the generic options are pinned down, so the list of generic options can change without
// breaking this test.
TEST(Latex, Help) {
    TempDir dir;
    RunResult r = runLatex(dir, {"-help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    const std::string banner = "Welcome to Zemlok Archive Tools (ZEMLOK).\n"
                               "LaTeX utility 1.1.0, based on ZEMLOK 0.9.0.\n";
    const std::string tail = "-version      Prints version information\n"
                             "\n"
                             "LaTeX utility options:\n"
                             "-insert file  Insert contents of file here\n";
    // Has to be an ASSERT: with a shorter text the unsigned subtraction below would wrap around
    // and substr would throw. Asking for the sum of both lengths also keeps banner and tail from
    // overlapping.
    ASSERT_GE(r.err.size(), banner.size() + tail.size());
    EXPECT_EQ(r.err.substr(0, banner.size()), banner);
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
    // The leading newline ties the heading to the start of a line, and the text after it makes
    // -append db the first option listed.
    EXPECT_NE(r.err.find("\nGeneric options of all ZEMLOK utilities:\n-append db"),
              std::string::npos);
}

} // namespace
