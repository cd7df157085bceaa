// Moves as text in short or long algebraic notation, and the board tests it needs.
#pragma once

#include "chess/board.h"
#include "chess/movegen.h"

#include <cstdint>

// The notation settings: LongNotation writes the from-square of every move; ShortNotation
// (and any value but LongNotation) writes only what tells the move apart.
inline constexpr int16_t LongNotation = 1;
inline constexpr int16_t ShortNotation = 2;

// The text of move on board (the position before it): long notation when notation is
// LongNotation (1), short otherwise. A pawn that changes file is written as a capture, en
// passant included. All signs and letters are symbol texts; a slot without
// text ends the run. An unexpected piece on the from-square of a short-notation move leaves
// ErrorPiece pending. Returns a static buffer that grows as needed and that the next call
// overwrites. The board is not changed.
const char *formatMoveBoard(const Board *board, const BoardMove *move, int16_t notation);
// 1 when move is a castling: a king on e1 or e8 going two files along its rank; else 0.
int16_t isCastlingBoard(const Board *board, const BoardMove *move);
// 1 when other pieces of the mover's code reach the move's target (reach only: pins are
// not asked), with their squares as a bit set (bit n for square n) in rivals; else 0 and
// rivals empty. Kings and pawns give 0; an empty square or unknown code sets ErrorPiece
// and gives 0.
int16_t findAmbiguityBoard(const Board *board, const BoardMove *move, uint64_t *rivals);
// 1 when move gives check: directly from the target as seen on the board before the move,
// or by a piece of the mover on the line the from-square opens (the target not filled).
int16_t givesCheckBoard(const Board *board, const BoardMove *move);
// 1 when piece standing on from attacks to on board (pawns by their capture squares,
// sliders over empty squares only), else 0. A slider never attacks its own square.
int16_t canReachBoard(const Board *board, PieceCode piece, Square from, Square to);
