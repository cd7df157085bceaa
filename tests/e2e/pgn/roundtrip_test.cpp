// zkpgn output read back by an independent PGN reader (pgn-extract): every game loads and
// replays to the moves the database was built from.
#include "fixture/builder.h"
#include "fixture/randomgame.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char *const PgnExtract = "/usr/games/pgn-extract";

std::vector<std::string> splitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string lowerCase(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// For a side to move without a legal move: 1 (Black wins) when White is mated, 0 (White
// wins) when Black is, -1 for stalemate.
int mateResult(const Board &board) {
    const PieceCode king = board.sideToMove == 0 ? 1 : 9;
    for (int square = 0; square < 64; ++square)
        if (board.squares[square] == king &&
            isAttackedBoard(&board, static_cast<Square>(square), 1 - board.sideToMove))
            return board.sideToMove == 0 ? 1 : 0;
    return -1;
}

TEST(PgnRoundTrip, IndependentReaderReplaysTheSameMoves) {
    if (access(PgnExtract, X_OK) != 0) GTEST_SKIP() << PgnExtract << " is not installed";
    TempDir dir;
    std::mt19937 random(20261221);
    const int results[] = {fixture::WhiteWins, fixture::BlackWins, fixture::Draw};
    const char *const resultTexts[] = {"1-0", "0-1", "1/2-1/2"};
    std::vector<fixture::GameDescription> games;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        PlayState state = initialPlayState();
        std::string text;
        int result = i % 3;
        for (int ply = 0; ply < 1 + i % 160; ++ply) {
            std::string move = playRandomMove(state, random);
            if (move.empty()) {
                // Mate or stalemate: the reader checks that the result agrees.
                result = mateResult(state.board) < 0 ? 2 : mateResult(state.board);
                break;
            }
            text += (text.empty() ? "" : " ") + move;
        }
        games.push_back({.players = "White" + std::to_string(i) + "-Black",
                         .source = "Random (" + std::to_string(1 + i % 39) + ")",
                         .year = 1900 + i % 100,
                         .result = results[result],
                         .moves = text});
        expected.push_back(text + " " + resultTexts[result]);
    }
    fixture::writeDatabase(dir.file("random"), games);

    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    RunResult pgn = runProgram(binPath("zkpgn"), {"-output", "random.pgn", "random"}, setup);
    ASSERT_EQ(pgn.status, 0) << pgn.err;
    ASSERT_EQ(pgn.err, "ChessBase database random (300 games)\n");

    // One line of coordinate moves and the result per game, no tags.
    RunResult back = runProgram(PgnExtract, {"-s", "-Wuci", "--notags", "-w100000", "random.pgn"},
                                RunSetup{.cwd = dir.path()});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    // pgn-extract writes some promotion pieces in capitals; squares are small letters anyway.
    std::vector<std::string> lines = splitLines(lowerCase(back.out));
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "game " << i + 1;

    // The tags come through too: pgn-extract selects by them.
    writeFile(dir.file("tags.txt"), "Round \"7\"\n");
    RunResult round =
        runProgram(PgnExtract, {"-s", "-ttags.txt", "--notags", "-Wuci", "-w100000", "random.pgn"},
                   RunSetup{.cwd = dir.path()});
    ASSERT_EQ(round.status, 0) << round.err;
    std::vector<std::string> selected = splitLines(lowerCase(round.out));
    // Rounds run 1..39, so games 7, 46, 85, ... carry round 7.
    std::vector<std::string> wanted;
    for (size_t i = 6; i < expected.size(); i += 39) wanted.push_back(expected[i]);
    EXPECT_EQ(selected, wanted);
}

} // namespace
