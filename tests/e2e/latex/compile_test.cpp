// The output of zklatex -symbols latex.sym, framed by an -insert preamble and closing part,
// compiles with pdflatex: annotated games with every evaluation, comments, nested
// alternatives, diagrams, a marked game, set-up games, every stored special character,
// names, sources and comments holding LaTeX's special characters, and the example database.
#include "core/symbols.h"
#include "fixture/builder.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using fixture::GameDescription;

// The full path of program on PATH, "" when there is none.
std::string findOnPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

std::string hexByte(int byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

// Sixteen knight moves, each with one of every evaluation code in turn.
std::string evaluatedMoves() {
    std::string text;
    const char *const moves[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < 16; ++i) {
        text += moves[i % 4];
        text += " $" + std::to_string(1 + i % 9);
        text += " $p" + std::to_string(1 + i % 15);
        text += " $a" + std::to_string(1 + i % 6);
        text += " ";
    }
    return text;
}

// A comment of every stored byte that has a symbol, the WithIdea byte and the line break.
std::string everySymbolComment() {
    std::string text = "{Letters:";
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        if (charSymbols[byte & 0x7F] != 0) text += " " + hexByte(byte);
    return text + " \\x7F}";
}

std::vector<GameDescription> testGames() {
    const std::string annotated =
        "e2e4 {The king's pawn & 50% of #1 games: a_b {c\\} ~d ^e \\\\f $g} e7e5 "
        "(c7c5 {Sicilian} g1f3 (b1c3 b8c6 (e7e6 {French-like})) d7d6) "
        "g1f3 {\\x04} b8c6 (g8f6 {Petrov\\x04with a diagram}) f1b5 $1 $p3 "
        "a7a6 $2 $a2 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 " +
        everySymbolComment() + " c6a5";
    return {
        {.players = "Smith & Co-O'Neil_#2",
         .source = "Club $5 (3) 100% {x} ~^\\",
         .year = 1990,
         .result = fixture::Draw,
         .eco = "C92",
         .moves = annotated},
        {.players = "M\x81ller-Gr\x81nfeld",
         .source = "Z\x81rich (7)",
         .year = 1934,
         .result = fixture::WhiteWins,
         .marked = true,
         .moves = "d2d4 {Queen's pawn} d7d5 (g8f6 c2c4 (g1f3) e7e6) c2c4 {\\x04} e7e6 "
                  "b1c3 $5 g8f6 c1g5 {\\x04Pinned.} f8e7"},
        {.players = "Marked-Empty", .marked = true},
        {.players = "Nobody"},
        {.players = "Setup-Black",
         .result = fixture::BlackWins,
         .setup = "4k3/1P6/8/8/8/8/3p4/R3K2R b KQ - 0 30",
         .moves = "d2d1q e1d1 e8d7 b7b8n d7c7 a1a7"},
        {.players = "Setup-White",
         .marked = true,
         .setup = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 12",
         .moves = "e1c1 {long} e8g8 (e8c8)"},
        {.players = "Eval-Uations", .moves = evaluatedMoves()},
        {.players = "Unreadable-Game", .keep = 5},
    };
}

TEST(LatexCompile, OutputWithLatexSymbolsCompiles) {
    std::string pdflatex = findOnPath("pdflatex");
    if (pdflatex.empty()) GTEST_SKIP() << "pdflatex is not installed";
    TempDir dir;
    fixture::writeDatabase(dir.file("test"), testGames());

    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    RunResult latex = runProgram(
        binPath("zklatex"),
        {"-output", "games.tex", "-insert", sourcePath("examples/latex-preamble.tex"), "-symbols",
         sourcePath("data/latex.sym"), "test", sourcePath("examples/classics"), "-insert",
         sourcePath("examples/latex-closing.tex")},
        setup);
    ASSERT_EQ(latex.status, 0) << latex.err;
    // The unreadable game is reported; nothing else goes wrong.
    EXPECT_EQ(latex.err, "ChessBase database test (8 games)\n"
                         "\nGame      8: [  8] Could not extract game header (data error)"
                         "ChessBase database " +
                             sourcePath("examples/classics") + " (18 games)\n");
    std::string text = readFile(dir.file("games.tex"));
    ASSERT_NE(text.find("\\end{document}"), std::string::npos);

    RunSetup tex;
    tex.cwd = dir.path();
    tex.env["TEXMFOUTPUT"] = dir.path();
    RunResult run = runProgram(
        pdflatex, {"-halt-on-error", "-interaction=nonstopmode", "-no-shell-escape", "games.tex"},
        tex);
    EXPECT_EQ(run.status, 0) << run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);
    EXPECT_EQ(readFile(dir.file("games.pdf")).substr(0, 5), "%PDF-");
}

} // namespace
