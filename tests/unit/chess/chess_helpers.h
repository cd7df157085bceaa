// Small helpers for the chess tests: squares and moves written as text.
#pragma once

#include "chess/board.h"
#include "chess/movegen.h"

#include "fixture/ordinal.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// "e4" -> 35.
inline Square squareOf(const std::string &name) {
    return static_cast<Square>((name[0] - 'a') * 8 + (name[1] - '1'));
}

// A board with no pieces, White to move, no en-passant file.
inline OwnedBoard emptyBoard() {
    OwnedBoard board(newBoard());
    board->squares.fill(0);
    return board;
}

// Puts pieces given as "Ke1 Qd1 pa5 ke8" (upper case White, lower case Black, P a pawn).
inline void placePieces(Board *board, const std::string &pieces) {
    const std::string kinds = "KQNBRP";
    std::istringstream words(pieces);
    std::string word;
    while (words >> word) {
        const bool black = word[0] >= 'a';
        const char letter = static_cast<char>(black ? word[0] - 'a' + 'A' : word[0]);
        const auto kind = static_cast<int>(kinds.find(letter)) + 1;
        board->squares[squareOf(word.substr(1, 2))] =
            static_cast<PieceCode>(kind + (black ? 8 : 0));
    }
}

// A move as written in the tables: "e2-e4", "Nb1-c3", "Ba4xc6", "b7-b8=Q", "O-O", "O-O-O"
// (castling of the side to move), or "--" for an off-board candidate (selects nothing).
struct TextMove {
    bool offBoard = false;
    BoardMove move;
};

inline TextMove parseMove(const std::string &text, int sideToMove) {
    TextMove result;
    if (text == "--") {
        result.offBoard = true;
        return result;
    }
    if (text == "O-O" || text == "O-O-O") {
        const bool shortSide = text == "O-O";
        result.move.from = sideToMove == 0 ? 32 : 39;
        result.move.to = static_cast<Square>(result.move.from + (shortSide ? 16 : -16));
        return result;
    }
    size_t i = (text[0] >= 'A' && text[0] <= 'Z') ? 1 : 0;
    result.move.from = squareOf(text.substr(i, 2));
    result.move.to = squareOf(text.substr(i + 3, 2));
    const size_t equals = text.find('=');
    if (equals != std::string::npos) {
        const std::string kinds = "KQNBR";
        result.move.promotion = static_cast<uint8_t>(kinds.find(text[equals + 1]) + 1);
    }
    return result;
}

inline std::string squareName(int square) {
    if (square < 0 || square >= 64) return "??";
    return std::string(1, static_cast<char>('a' + (square >> 3))) +
           static_cast<char>('1' + (square & 7));
}

inline std::string moveName(const BoardMove &move) {
    std::string text = squareName(move.from) + "-" + squareName(move.to);
    if (move.promotion != 0) text += "=" + std::to_string(move.promotion);
    return text;
}

// Every selectable candidate of the board as text, "--" where an ordinal selects nothing,
// for the ordinals 1 to count.
inline std::vector<std::string> candidateNames(const Board *board, int count) {
    std::vector<std::string> names;
    for (int ordinal = 1; ordinal <= count; ordinal++) {
        BoardMove move;
        names.push_back(
            selectMoveBoard(board, static_cast<int16_t>(ordinal), &move) ? moveName(move) : "--");
    }
    return names;
}

// The expected table written out in the same form as candidateNames.
inline std::vector<std::string> expectedNames(const std::vector<std::string> &moves,
                                              int sideToMove) {
    std::vector<std::string> names;
    for (const std::string &text : moves) {
        const TextMove parsed = parseMove(text, sideToMove);
        names.push_back(parsed.offBoard ? "--" : moveName(parsed.move));
    }
    return names;
}

// Plays moves given as text; each must be one the generator offers (found by its ordinal).
inline void playTextMoves(Board *board, const std::vector<std::string> &moves) {
    for (const std::string &text : moves) {
        const TextMove parsed = parseMove(text, board->sideToMove);
        const int ordinal =
            ordinalOfMoveBoard(board, parsed.move.from, parsed.move.to, parsed.move.promotion);
        ASSERT_NE(ordinal, 0) << "no candidate " << text;
        BoardMove move;
        ASSERT_EQ(selectMoveBoard(board, static_cast<int16_t>(ordinal), &move), 1);
        makeMoveBoard(board, &move);
    }
}
