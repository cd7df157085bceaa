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

// A text as stored and as zkpgn writes it in a tag.
struct TagText {
    std::string stored;
    std::string written;
};

// The names and sources that strict readers have choked on: tags made longer than a line by
// conversion (each 0x81 is "ue") and by escaped quotes, and control bytes, which are written
// as blanks. Ordinary texts for the other games.
// 58 bytes, seven of them 0x81 ("ue"); the hex escapes end where a letter could go on.
const std::string umlautSource = "M\x81nchen \x81"
                                 "ber F\x81rth, N\x81rnberg, D\x81sseldorf, Gr\x81nwald, L\x81"
                                 "beck";
const std::string umlautsWritten =
    "Muenchen ueber Fuerth, Nuernberg, Duesseldorf, Gruenwald, Luebeck";

TagText sourceOf(int i) {
    const std::string round = " (" + std::to_string(1 + i % 39) + ")";
    if (i % 20 == 4) return {umlautSource + round, umlautsWritten + round};
    if (i % 20 == 9)
        return {R"("Schach" "Turnier" "der" "Meister" "im" "Open" "Club")" + round,
                R"(\"Schach\" \"Turnier\" \"der\" \"Meister\" \"im\" \"Open\" \"Club\")" + round};
    return {"Random" + round, "Random" + round};
}

std::pair<TagText, TagText> playersOf(int i) {
    const std::string n = std::to_string(i);
    if (i % 20 == 14)
        return {{"Line\x0a" + n + "\x0dX", "Line " + n + " X"},
                {"Tab\x09"
                 "Del\x7fX",
                 "Tab Del X"}};
    if (i % 20 == 19) return {{"O\"Brien" + n, "O\\\"Brien" + n}, {"Back\\slash", "Back\\\\slash"}};
    return {{"White" + n, "White" + n}, {"Black", "Black"}};
}

// The seven tags as the reader gives them back.
std::string tagLines(const TagText &source, int year, int round, const TagText &white,
                     const TagText &black, const std::string &result) {
    return "[Event \"" + source.written + "\"]\n[Site \"" + source.written + "\"]\n[Date \"" +
           std::to_string(year) + "\"]\n[Round \"" + std::to_string(round) + "\"]\n[White \"" +
           white.written + "\"]\n[Black \"" + black.written + "\"]\n[Result \"" + result + "\"]\n";
}

TEST(PgnRoundTrip, IndependentReaderReplaysTheSameMoves) {
    if (access(PgnExtract, X_OK) != 0) GTEST_SKIP() << PgnExtract << " is not installed";
    TempDir dir;
    std::mt19937 random(20261221);
    const int results[] = {fixture::WhiteWins, fixture::BlackWins, fixture::Draw};
    const char *const resultTexts[] = {"1-0", "0-1", "1/2-1/2"};
    std::vector<fixture::GameDescription> games;
    std::vector<std::string> expected;
    std::vector<std::string> expectedTags;
    // Game i gets the names, source, year and round of its number.
    auto addGame = [&](const std::string &text, int stored, const std::string &resultText) {
        const int i = static_cast<int>(games.size());
        const TagText source = sourceOf(i);
        const auto [white, black] = playersOf(i);
        games.push_back({.players = white.stored + "-" + black.stored,
                         .source = source.stored,
                         .year = 1900 + i % 100,
                         .result = stored,
                         .moves = text});
        expected.push_back(text.empty() ? resultText : text + " " + resultText);
        expectedTags.push_back(
            tagLines(source, 1900 + i % 100, 1 + i % 39, white, black, resultText));
    };
    for (int i = 0; i < 300; ++i) {
        PlayState state = initialPlayState();
        std::string text;
        int result = i % 3;
        bool ended = false;
        for (int ply = 0; ply < 1 + i % 160; ++ply) {
            std::string move = playRandomMove(state, random);
            if (move.empty()) {
                // Mate or stalemate: the reader checks that the result agrees.
                result = mateResult(state.board) < 0 ? 2 : mateResult(state.board);
                ended = true;
                break;
            }
            text += (text.empty() ? "" : " ") + move;
        }
        // Every tenth game has no result, every tenth another one an evaluation in the
        // result slot (stored codes 7, 11, ..., 63): PGN knows neither, both become *.
        int stored = results[result];
        std::string resultText = resultTexts[result];
        if (!ended && i % 10 == 2) {
            stored = fixture::NoResult;
            resultText = "*";
        } else if (!ended && i % 10 == 6) {
            stored = 7 + 4 * (i / 10 % 15);
            resultText = "*";
        }
        addGame(text, stored, resultText);
    }
    // Moves that two other knights can make too, after a promotion to a third knight: the
    // text must name the one that moves (N6d7: b8 shares its file; Nb4d5: b6 its file and f4
    // its rank).
    const std::vector<std::string> rivalGames = {
        "a2a4 b7b5 a4b5 a7a6 b5a6 b8c6 a6a7 a8b8 a7b8n d7d5 b1a3 e7e6 a3c4 f8e7 c4b6 g8f6 g1f3 "
        "e8g8 f3e5 h7h6 b6d7",
        "a2a4 b7b5 a4b5 a7a6 b5a6 b8c6 a6a7 a8b8 a7b8n h7h6 b8a6 h6h5 a6b4 h8h6 b1a3 h6g6 a3c4 "
        "g6h6 c4b6 h6g6 g1h3 g6h6 h3f4 h6g6 b4d5"};
    for (const std::string &text : rivalGames) addGame(text, fixture::Draw, "1/2-1/2");
    // The long texts do make tag lines longer than the move text's 75 columns.
    ASSERT_GT(tagLines(sourceOf(4), 1900, 1, {}, {}, "").find('\n'), 75U);
    ASSERT_GT(tagLines(sourceOf(9), 1900, 1, {}, {}, "").find('\n'), 75U);
    fixture::writeDatabase(dir.file("random"), games);

    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    RunResult pgn = runProgram(binPath("zkpgn"), {"-output", "random.pgn", "random"}, setup);
    ASSERT_EQ(pgn.status, 0) << pgn.err;
    ASSERT_EQ(pgn.err, "ChessBase database random (302 games)\n");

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
    // The tags come back as they were written, one game after the other.
    RunResult tagged = runProgram(PgnExtract, {"-s", "-Wuci", "-w100000", "random.pgn"},
                                  RunSetup{.cwd = dir.path()});
    ASSERT_EQ(tagged.status, 0) << tagged.err;
    EXPECT_EQ(tagged.err, "");
    std::vector<std::string> tagsRead(1);
    for (const std::string &line : splitLines(tagged.out)) {
        if (line[0] != '[') {
            tagsRead.emplace_back();
            continue;
        }
        tagsRead.back() += line + "\n";
    }
    tagsRead.pop_back();
    ASSERT_EQ(tagsRead.size(), expectedTags.size());
    for (size_t i = 0; i < tagsRead.size(); ++i)
        EXPECT_EQ(tagsRead[i], expectedTags[i]) << "game " << i + 1;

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
