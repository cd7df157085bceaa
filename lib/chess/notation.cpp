#include "chess/notation.h"

#include "cmdline/options.h"
#include "core/errors.h"
#include "core/symbols.h"

#include <cstdlib>
#include <string>

namespace {

constexpr PieceCode WhiteKing = 1;
constexpr PieceCode BlackKing = 9;
constexpr PieceCode WhitePawn = 6;
constexpr PieceCode BlackPawn = 14;

int fileOf(Square square) {
    return square >> 3;
}

int rankOf(Square square) {
    return square & 7;
}

int kindOf(PieceCode piece) {
    return piece & 7;
}

// Slot of the letter that names a piece of the given kind, 0 for none.
SymbolSlot letterOfKind(int kind) {
    switch (kind) {
    case 1:
        return KingSymbol;
    case 2:
        return QueenSymbol;
    case 3:
        return KnightSymbol;
    case 4:
        return BishopSymbol;
    case 5:
        return RookSymbol;
    default:
        return NoSymbol;
    }
}

// The piece letter of a code of either colour; pawns and unknown codes have none.
SymbolSlot letterOfPiece(PieceCode piece) {
    if ((piece >= 1 && piece <= 5) || (piece >= 9 && piece <= 13))
        return letterOfKind(kindOf(piece));
    return NoSymbol;
}

void appendSquare(std::string &text, Square square) {
    text.push_back(static_cast<char>('a' + fileOf(square)));
    text.push_back(static_cast<char>('1' + rankOf(square)));
}

// 1 when every square strictly between from and to on their common line is empty.
int16_t isLineOpen(const Board *board, Square from, Square to) {
    const int dFile = fileOf(to) - fileOf(from);
    const int dRank = rankOf(to) - rankOf(from);
    const int step = 8 * ((dFile > 0) - (dFile < 0)) + ((dRank > 0) - (dRank < 0));
    for (int square = from + step; square != to; square += step)
        if (board->squares[static_cast<size_t>(square)] != 0) return 0;
    return 1;
}

} // namespace

int16_t canReachBoard(const Board *board, PieceCode piece, Square from, Square to) {
    if (from > 63 || to > 63) return 0;
    const int dFile = fileOf(to) - fileOf(from);
    const int dRank = rankOf(to) - rankOf(from);
    const int absFile = std::abs(dFile);
    const int absRank = std::abs(dRank);
    if (piece == WhitePawn) return dRank == 1 && absFile == 1;
    if (piece == BlackPawn) return dRank == -1 && absFile == 1;
    const int kind = kindOf(piece);
    if (kind == 1) return absFile <= 1 && absRank <= 1;
    if (kind == 3) return (absFile == 2 && absRank == 1) || (absFile == 1 && absRank == 2);
    if (from == to) return 0;
    if ((kind == 2 || kind == 5) && (dFile == 0 || dRank == 0)) return isLineOpen(board, from, to);
    if ((kind == 2 || kind == 4) && absFile == absRank) return isLineOpen(board, from, to);
    return 0;
}

int16_t isCastlingBoard(const Board *board, const BoardMove *move) {
    if (move->from > 63 || kindOf(board->squares[move->from]) != 1) return 0;
    if (move->from != 32 && move->from != 39) return 0;
    return rankOf(move->to) == rankOf(move->from) &&
           std::abs(fileOf(move->to) - fileOf(move->from)) == 2;
}

int16_t findAmbiguityBoard(const Board *board, const BoardMove *move, Square *other) {
    const PieceCode piece = board->squares[move->from];
    if (piece == WhiteKing || piece == WhitePawn || piece == BlackKing || piece == BlackPawn)
        return 0;
    if (!((piece >= 2 && piece <= 5) || (piece >= 10 && piece <= 13))) {
        setError(ErrorPiece);
        return 0;
    }
    for (int square = 63; square >= 0; --square) {
        const Square s = static_cast<Square>(square);
        if (s != move->from && board->squares[s] == piece &&
            canReachBoard(board, piece, s, move->to)) {
            *other = s;
            return 1;
        }
    }
    return 0;
}

int16_t givesCheckBoard(const Board *board, const BoardMove *move) {
    const PieceCode king = board->sideToMove == 0 ? BlackKing : WhiteKing;
    int kingSquare = 63;
    while (kingSquare >= 0 && board->squares[static_cast<size_t>(kingSquare)] != king) --kingSquare;
    if (kingSquare < 0) return 0;
    const Square target = static_cast<Square>(kingSquare);
    if (canReachBoard(board, board->squares[move->from], move->to, target)) return 1;
    // The discovered test sees the from-square empty and the target as it was.
    Board probe = *board;
    probe.squares[move->from] = 0;
    const PieceCode first = board->sideToMove == 0 ? 1 : 9;
    for (int square = 63; square >= 0; --square) {
        const PieceCode code = probe.squares[static_cast<size_t>(square)];
        if (code >= first && code <= first + 5 &&
            canReachBoard(&probe, code, static_cast<Square>(square), target))
            return 1;
    }
    return 0;
}

const char *formatMoveBoard(const Board *board, const BoardMove *move, int16_t notation) {
    static std::string moveText;
    moveText.clear();
    const PieceCode piece = board->squares[move->from];
    if (isCastlingBoard(board, move)) {
        if (move->to == 48 || move->to == 55)
            moveText = symbolText(CastlingShort);
        else if (move->to == 16 || move->to == 23)
            moveText = symbolText(CastlingLong);
        return moveText.c_str();
    }
    const SymbolSlot letter = letterOfPiece(piece);
    if (letter != NoSymbol) moveText += symbolText(letter);
    const bool capture = move->to <= 63 && board->squares[move->to] != 0;
    if (notation == LongNotation) {
        appendSquare(moveText, move->from);
        moveText += symbolText(capture ? CaptureSymbol : MoveHyphen);
    } else {
        Square other = 0;
        if (findAmbiguityBoard(board, move, &other)) {
            if (fileOf(other) == fileOf(move->from))
                moveText.push_back(static_cast<char>('1' + rankOf(move->from)));
            else
                moveText.push_back(static_cast<char>('a' + fileOf(move->from)));
        }
        if (kindOf(piece) == 6 && fileOf(move->to) != fileOf(move->from))
            moveText.push_back(static_cast<char>('a' + fileOf(move->from)));
        if (capture) moveText += symbolText(CaptureSymbol);
    }
    appendSquare(moveText, move->to);
    if (move->promotion != 0) {
        moveText += symbolText(PromotionSymbol);
        const int kind = kindOf(move->promotion);
        if (kind >= 2 && kind <= 5) moveText += symbolText(letterOfKind(kind));
    }
    if (givesCheckBoard(board, move)) moveText += symbolText(IncheckSymbol);
    return moveText.c_str();
}
