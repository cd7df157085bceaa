/*
 * Creates, copies and releases positions and plays moves on them in place. A move is applied from
 * the squares alone: en passant, promotion and castling are recognised by the kind of piece and
 * the distance it travels.
 */
#include "chess/board.h"

#include "chess/movegen.h"
#include "core/run.h"

#include <cstdlib>
#include <new>

Board *newBoard() {
    Board *board = new (std::nothrow) Board;
    if (board == nullptr) fatalOutOfMemory();
    for (int file = 0; file < 8; file++) {
        // One file is eight consecutive squares: file 4 starts at 32, so column[0] is e1 and
        // column[7] is e8.
        PieceCode *column = &board->squares[file * 8];
        column[0] = backRank[file];
        column[WhiteStartRank] = Pawn;
        column[BlackStartRank] = BlackPiece | Pawn;
        column[7] = static_cast<PieceCode>(BlackPiece | backRank[file]);
    }
    board->enPassant = 0;
    board->sideToMove = 0;
    board->castling = 15;
    board->moveNumber = 1;
    return board;
}

void freeBoard(Board *board) {
    delete board;
}

void copyBoard(Board *destination, const Board *source) {
    *destination = *source;
}

void makeMoveBoard(Board *board, const BoardMove *move) {
    const int from = move->from;
    const int to = move->to;
    // The generator hands out on-board moves only; a stray move must still not write
    // outside the squares.
    if (from >= 64 || to >= 64) return;

    std::array<PieceCode, 64> &squares = board->squares;
    const int side = board->sideToMove;
    const int d = side == 0 ? 1 : -1;
    const int16_t saved = board->enPassant;

    board->enPassant = 0;
    // A pawn changing file onto an empty square captures en passant, which can be seen only before
    // the destination is filled. White e5 (36) to d6 (29) removes the pawn on 28, d5.
    if ((squares[from] & KindBits) == Pawn && (from >> 3) != (to >> 3) && squares[to] == NoPiece) {
        const int taken = to - d;
        if (taken >= 0 && taken < 64) squares[taken] = NoPiece;
    }
    squares[to] = squares[from];
    squares[from] = NoPiece;
    const int kind = squares[to] & KindBits;
    if (kind == Pawn && ((to & 7) == BlackPromotionRank || (to & 7) == WhitePromotionRank))
        squares[to] =
            static_cast<PieceCode>(move->promotion + (side == 1 ? BlackPiece : WhitePiece));
    // The square is read again because a promoted pawn is no longer a pawn. For e2 to e4, 33 to
    // 35, the stored value is 4 + 1 = 5.
    if ((squares[to] & KindBits) == Pawn && std::abs(to - from) == 2)
        board->enPassant = static_cast<int16_t>((to >> 3) + 1);
    if ((squares[to] & KindBits) == King && std::abs(to - from) == 16) {
        // Castling keeps the en-passant file of the opponent's step before it; stored
        // games are numbered with this behaviour.
        board->enPassant = saved;
        // Kingside e1 to g1 (48) moves the rook from 56 to 40; queenside e1 to c1 (16) moves it
        // from 0 to 24.
        if (to > from) {
            if (to + 8 < 64) {
                squares[to - 8] = squares[to + 8];
                squares[to + 8] = NoPiece;
            }
        } else if (to - 16 >= 0) {
            squares[to + 8] = squares[to - 16];
            squares[to - 16] = NoPiece;
        }
    }
    board->sideToMove = static_cast<int16_t>(1 - side);
}
