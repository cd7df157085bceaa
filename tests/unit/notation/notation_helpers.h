// Boards and moves written as text for the notation and annotation tests.
#pragma once

#include "chess/board.h"
#include "chess/movegen.h"

#include <memory>
#include <sstream>
#include <string>

struct FreeBoard {
    void operator()(Board *board) const { freeBoard(board); }
};
using BoardHandle = std::unique_ptr<Board, FreeBoard>;

// "e4" -> 35.
inline Square squareNamed(const std::string &name) {
    return static_cast<Square>((name[0] - 'a') * 8 + (name[1] - '1'));
}

// A board holding only the pieces listed as "Ke1 Ra1 pe7 kh8" (upper case White, lower case
// Black, P/p a pawn), with the side to move and the en-passant file given.
inline BoardHandle boardWith(const std::string &pieces, int16_t sideToMove = 0,
                             int16_t enPassant = 0) {
    BoardHandle board(newBoard());
    board->squares.fill(0);
    board->sideToMove = sideToMove;
    board->enPassant = enPassant;
    const std::string kinds = "KQNBRP";
    std::istringstream words(pieces);
    std::string word;
    while (words >> word) {
        const bool black = word[0] >= 'a';
        const char letter = static_cast<char>(black ? word[0] - 'a' + 'A' : word[0]);
        const auto kind = static_cast<PieceCode>(kinds.find(letter) + 1);
        board->squares[squareNamed(word.substr(1, 2))] =
            static_cast<PieceCode>(kind + (black ? 8 : 0));
    }
    return board;
}

inline BoardMove moveOf(const std::string &from, const std::string &to, uint8_t promotion = 0) {
    BoardMove move;
    move.from = squareNamed(from);
    move.to = squareNamed(to);
    move.promotion = promotion;
    return move;
}
