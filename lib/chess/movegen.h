// The move generator: the fixed order in which the stored move ordinals count.
#pragma once

#include "chess/board.h"

#include <cstdint>

// One move of the generator; a Move node (chess/move.h) is one as well.
struct BoardMove {
    Square from = 0;       // square the piece leaves
    Square to = 0;         // target square; off-board candidates are never handed out
    uint8_t promotion = 0; // kind a pawn becomes (2 queen, 5 rook, 4 bishop, 3 knight), else 0
};

// Counts the board's pseudo-legal candidates in the generator's order and stops at number
// ordinal (1-based). Writes that candidate into out and returns 1 when it exists and lies
// on the board; otherwise returns 0 and leaves out unchanged (ordinal 0 or less, list too
// short, off-board candidate). The board is not changed; nothing is allocated.
int16_t selectMoveBoard(const Board *board, int16_t ordinal, BoardMove *out);
