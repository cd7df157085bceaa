// Boards and moves written as text for the notation and annotation tests.
#pragma once

#include "chess/board.h"
#include "chess/movegen.h"
#include "unit/chess/chess_helpers.h"

#include <memory>
#include <sstream>
#include <string>

// The board helpers of the chess tests, under the names these tests use.
using BoardHandle = OwnedBoard;

// "e4" -> 35.
inline Square squareNamed(const std::string &name) {
    return squareOf(name);
}

// A board holding only the pieces listed as "Ke1 Ra1 pe7 kh8" (upper case White, lower case
// Black, P/p a pawn), with the side to move and the en-passant file given.
inline BoardHandle boardWith(const std::string &pieces, int16_t sideToMove = 0,
                             int16_t enPassant = 0) {
    BoardHandle board = emptyBoard();
    board->sideToMove = sideToMove;
    board->enPassant = enPassant;
    placePieces(board.get(), pieces);
    return board;
}

inline BoardMove moveOf(const std::string &from, const std::string &to, uint8_t promotion = 0) {
    BoardMove move;
    move.from = squareOf(from);
    move.to = squareOf(to);
    move.promotion = promotion;
    return move;
}
