// How fast stored move bytes replay: one selectMoveBoard and one makeMoveBoard per move.
#include "chess/board.h"
#include "chess/movegen.h"
#include "chess/notation.h"
#include "core/symbols.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Games as from-to squares, castling as the king's move.
const std::vector<std::vector<std::string>> gameLines = {
    // Paris 1858, the opera game.
    {"e2e4", "e7e5", "g1f3", "d7d6", "d2d4", "c8g4", "d4e5", "g4f3", "d1f3", "d6e5", "f1c4",
     "g8f6", "f3b3", "d8e7", "b1c3", "c7c6", "c1g5", "b7b5", "c3b5", "c6b5", "c4b5", "b8d7",
     "e1c1", "a8d8", "d1d7", "d8d7", "h1d1", "e7e6", "b5d7", "f6d7", "b3b8", "d7b8", "d1d8"},
    // A Ruy Lopez opening.
    {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6", "e1g1", "f8e7", "f1e1",
     "b7b5", "a4b3", "d7d6", "c2c3", "e8g8", "h2h3", "c6a5", "b3c2", "c7c5", "d2d4", "d8c7"},
    // A king's fianchetto with castling after c7-c5.
    {"g1f3", "d7d5", "g2g3", "d5d4", "f1g2", "c7c5", "e1g1", "e7e6", "d2d3", "b8c6", "e2e4", "d4e3",
     "c1e3", "g8f6"},
};

Square squareAt(const std::string &text, size_t at) {
    return static_cast<Square>((text[at] - 'a') * 8 + (text[at + 1] - '1'));
}

// The stored bytes of a line, found with the generator itself.
std::vector<int16_t> encodeLine(const std::vector<std::string> &line) {
    std::vector<int16_t> bytes;
    Board *board = newBoard();
    for (const std::string &text : line) {
        const Square from = squareAt(text, 0);
        const Square to = squareAt(text, 2);
        int16_t found = 0;
        BoardMove move;
        for (int16_t ordinal = 1; ordinal <= 127 && found == 0; ordinal++)
            if (selectMoveBoard(board, ordinal, &move) && move.from == from && move.to == to)
                found = ordinal;
        if (found == 0) {
            std::fprintf(stderr, "no candidate %s\n", text.c_str());
            std::abort();
        }
        bytes.push_back(found);
        makeMoveBoard(board, &move);
    }
    freeBoard(board);
    return bytes;
}

// A long line picked at random among the selectable candidates of each position.
std::vector<int16_t> randomLine(unsigned seed, int plies) {
    std::vector<int16_t> bytes;
    Board *board = newBoard();
    for (int ply = 0; ply < plies; ply++) {
        std::vector<int16_t> selectable;
        BoardMove move;
        for (int16_t ordinal = 1; ordinal <= 127; ordinal++)
            if (selectMoveBoard(board, ordinal, &move)) selectable.push_back(ordinal);
        if (selectable.empty()) break;
        seed = seed * 1103515245U + 12345U;
        const int16_t ordinal = selectable[(seed >> 8) % selectable.size()];
        selectMoveBoard(board, ordinal, &move);
        makeMoveBoard(board, &move);
        bytes.push_back(ordinal);
    }
    freeBoard(board);
    return bytes;
}

void replay(benchmark::State &state, const std::vector<std::vector<int16_t>> &lines) {
    Board *board = newBoard();
    Board *start = newBoard();
    int64_t moves = 0;
    for (auto _ : state) {
        for (const std::vector<int16_t> &line : lines) {
            copyBoard(board, start);
            for (int16_t ordinal : line) {
                BoardMove move;
                if (!selectMoveBoard(board, ordinal, &move)) state.SkipWithError("lost move");
                makeMoveBoard(board, &move);
            }
            moves += static_cast<int64_t>(line.size());
        }
        benchmark::DoNotOptimize(board->squares.data());
    }
    state.SetItemsProcessed(moves);
    freeBoard(start);
    freeBoard(board);
}

void BM_ReplayGameLines(benchmark::State &state) {
    std::vector<std::vector<int16_t>> lines;
    for (const auto &line : gameLines) lines.push_back(encodeLine(line));
    replay(state, lines);
}
BENCHMARK(BM_ReplayGameLines);

void BM_ReplayRandomLines(benchmark::State &state) {
    std::vector<std::vector<int16_t>> lines;
    for (unsigned seed = 1; seed <= 8; seed++) lines.push_back(randomLine(seed, 120));
    replay(state, lines);
}
BENCHMARK(BM_ReplayRandomLines);

// 1 when the symbol file can be found the way loadSymbols looks for it (here, then with the
// ZEMLOKDIR prefix); loadSymbols ends the run without it.
bool symbolFileFound() {
    if (FILE *file = std::fopen("ascii.sym", "r")) {
        std::fclose(file);
        return true;
    }
    const char *directory = std::getenv("ZEMLOKDIR");
    if (directory == nullptr) return false;
    if (FILE *file = std::fopen((std::string(directory) + "ascii.sym").c_str(), "r")) {
        std::fclose(file);
        return true;
    }
    return false;
}

// How fast moves become text: formatMoveBoard (ambiguity scan and check test included) on
// every move of the random lines, in short and in long notation.
void BM_FormatRandomLines(benchmark::State &state) {
    if (!symbolFileFound()) {
        state.SkipWithError("ascii.sym not found (set ZEMLOKDIR)");
        return;
    }
    static const bool loaded = [] {
        loadSymbols();
        return true;
    }();
    benchmark::DoNotOptimize(loaded);
    const int16_t notation = static_cast<int16_t>(state.range(0));
    std::vector<std::vector<int16_t>> lines;
    for (unsigned seed = 1; seed <= 8; seed++) lines.push_back(randomLine(seed, 120));
    Board *board = newBoard();
    Board *start = newBoard();
    int64_t moves = 0;
    size_t characters = 0;
    for (auto _ : state) {
        for (const std::vector<int16_t> &line : lines) {
            copyBoard(board, start);
            for (int16_t ordinal : line) {
                BoardMove move;
                selectMoveBoard(board, ordinal, &move);
                characters += std::strlen(formatMoveBoard(board, &move, notation));
                makeMoveBoard(board, &move);
            }
            moves += static_cast<int64_t>(line.size());
        }
    }
    benchmark::DoNotOptimize(characters);
    state.SetItemsProcessed(moves);
    freeBoard(start);
    freeBoard(board);
}
BENCHMARK(BM_FormatRandomLines)->Arg(ShortNotation)->Arg(LongNotation);

// The longest list of the initial position, to the last candidate.
void BM_SelectLastOfInitialPosition(benchmark::State &state) {
    Board *board = newBoard();
    BoardMove move;
    for (auto _ : state) benchmark::DoNotOptimize(selectMoveBoard(board, 20, &move));
    state.SetItemsProcessed(state.iterations());
    freeBoard(board);
}
BENCHMARK(BM_SelectLastOfInitialPosition);

} // namespace

BENCHMARK_MAIN();
