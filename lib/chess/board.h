// A chess position as the move generator, the notation and the diagram writer read it.
#pragma once

#include "core/owner.h"

#include <array>
#include <cstdint>

// Index of a square, file-major: file * 8 + rank (a1 = 0, a2 = 1, ..., b1 = 8, ..., h8 = 63).
using Square = uint8_t;

// The squares of the first and the last rank, which the castling rules name.
inline constexpr Square SquareA1 = 0;
inline constexpr Square SquareB1 = 8;
inline constexpr Square SquareC1 = 16;
inline constexpr Square SquareD1 = 24;
inline constexpr Square SquareE1 = 32;
inline constexpr Square SquareF1 = 40;
inline constexpr Square SquareG1 = 48;
inline constexpr Square SquareH1 = 56;
inline constexpr Square SquareA8 = 7;
inline constexpr Square SquareB8 = 15;
inline constexpr Square SquareC8 = 23;
inline constexpr Square SquareD8 = 31;
inline constexpr Square SquareE8 = 39;
inline constexpr Square SquareF8 = 47;
inline constexpr Square SquareG8 = 55;
inline constexpr Square SquareH8 = 63;

// Ranks (square & 7) of the pawn rules: where each side's pawns start and make their
// two-square step, where they capture en passant, and where they promote.
inline constexpr int WhiteStartRank = 1;
inline constexpr int BlackStartRank = 6;
inline constexpr int WhiteEnPassantRank = 4;
inline constexpr int BlackEnPassantRank = 3;
inline constexpr int WhitePromotionRank = 7;
inline constexpr int BlackPromotionRank = 0;

// Contents of a square: 0 empty; bits 0-2 the kind (1 king, 2 queen, 3 knight, 4 bishop,
// 5 rook, 6 pawn); bit 3 (8) set for Black. White pieces are 1..6, Black pieces 9..14.
using PieceCode = uint8_t;

// An empty square.
inline constexpr PieceCode NoPiece = 0;
// The kinds, also the codes of the White pieces.
inline constexpr PieceCode King = 1;
inline constexpr PieceCode Queen = 2;
inline constexpr PieceCode Knight = 3;
inline constexpr PieceCode Bishop = 4;
inline constexpr PieceCode Rook = 5;
inline constexpr PieceCode Pawn = 6;
// The bits of a code that hold its kind.
inline constexpr PieceCode KindBits = 7;
// The colour bits of a side: none for White, bit 3 for Black; a piece's code is its kind
// with its side's colour bits, as BlackPiece | Rook.
inline constexpr PieceCode WhitePiece = 0;
inline constexpr PieceCode BlackPiece = 8;

// Kinds of the first-rank pieces on the files a to h.
inline constexpr std::array<PieceCode, 8> backRank = {Rook, Knight, Bishop, Queen,
                                                      King, Bishop, Knight, Rook};

struct BoardMove;

// One position: the squares and four words. The generator reads the squares, the side to
// move and the en-passant file; castling follows from the placement alone.
struct Board {
    std::array<PieceCode, 64> squares{}; // the position, indexed by Square
    int16_t enPassant = 0;               // file + 1 of the pawn that just stepped two squares
    int16_t sideToMove = 0;              // 0 White to move, 1 Black to move
    int16_t castling = 0;                // castling word; kept and copied, read by nothing
    int16_t moveNumber = 0;              // start move number; the LaTeX utility numbers a
                                         // set-up game's moves from it
};

// A new board in the initial position (enPassant 0, White to move, castling 15, move 1);
// the caller owns it and releases it with freeBoard. An exhausted heap ends the run.
Board *newBoard();
// Releases a board made by newBoard; nullptr is ignored.
void freeBoard(Board *board);
// Makes destination equal to source in every field.
void copyBoard(Board *destination, const Board *source);
// Plays move on board without any test (en passant, promotion, two-square step, castling
// rook). The move must come from selectMoveBoard for the same position; squares outside the
// board are never touched.
void makeMoveBoard(Board *board, const BoardMove *move);

// A board owned by one scope: released with freeBoard on every way out of it.
using OwnedBoard = Owner<Board, freeBoard>;
