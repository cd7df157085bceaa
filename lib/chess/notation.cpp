#include "chess/notation.h"

#include "chess/squareset.h"
#include "cmdline/options.h"
#include "core/errors.h"
#include "core/symbols.h"

#include <cstdlib>
#include <cstring>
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
    if (move->to > 63) return 0;
    // Only the squares from which such a piece reaches the target can hold the other one:
    // the knight squares around it, or the nearest occupied square of each line from it.
    // The highest of them is the one that a scan from h8 down to a1 meets first.
    const int to = move->to;
    const int from = move->from;
    const PieceCode *squares = board->squares.data();
    int found = -1;
    auto consider = [&](int square) {
        if (square >= 0 && square != from && squares[square] == piece && square > found)
            found = square;
    };
    const int kind = kindOf(piece);
    if (kind == 3) {
        const Steps &jumps = squareTables.knight[static_cast<size_t>(to)];
        for (int k = 0; k < jumps.length; k++) consider(jumps.squares[static_cast<size_t>(k)]);
    } else {
        const uint64_t occupied = occupiedSquares(board);
        if (kind != 5)
            for (const Ray &ray : squareTables.bishop[static_cast<size_t>(to)])
                consider(firstSquareOf(ray, occupied));
        if (kind != 4)
            for (const Ray &ray : squareTables.rook[static_cast<size_t>(to)])
                consider(firstSquareOf(ray, occupied));
    }
    if (found < 0) return 0;
    *other = static_cast<Square>(found);
    return 1;
}

int16_t givesCheckBoard(const Board *board, const BoardMove *move) {
    const PieceCode king = board->sideToMove == 0 ? BlackKing : WhiteKing;
    // The last occurrence is the first one of a scan from h8 down to a1.
    const void *found = memrchr(board->squares.data(), king, board->squares.size());
    if (found == nullptr) return 0;
    const auto target =
        static_cast<Square>(static_cast<const PieceCode *>(found) - board->squares.data());
    if (canReachBoard(board, board->squares[move->from], move->to, target)) return 1;
    // The discovered test sees the from-square empty and the target as it was: any piece of
    // the mover that then attacks the king gives check. Only the squares from which a piece
    // can attack the king are looked at.
    const PieceCode first = board->sideToMove == 0 ? 1 : 9;
    const PieceCode *squares = board->squares.data();
    const int from = move->from;
    auto holds = [&](int square, PieceCode code) {
        return square != from && squares[square] == code;
    };
    const Steps &steps = squareTables.king[target];
    for (int k = 0; k < steps.length; k++)
        if (holds(steps.squares[static_cast<size_t>(k)], first)) return 1;
    const Steps &jumps = squareTables.knight[target];
    for (int k = 0; k < jumps.length; k++)
        if (holds(jumps.squares[static_cast<size_t>(k)], static_cast<PieceCode>(first + 2)))
            return 1;
    // A pawn attacks from one rank behind the king, seen from the pawn's side.
    const int pawnRank = first == 1 ? -1 : 1;
    const int rank = rankOf(target) + pawnRank;
    if (rank >= 0 && rank <= 7) {
        const auto pawn = static_cast<PieceCode>(first + 5);
        if (fileOf(target) > 0 && holds(target - 8 + pawnRank, pawn)) return 1;
        if (fileOf(target) < 7 && holds(target + 8 + pawnRank, pawn)) return 1;
    }
    const uint64_t occupied = occupiedSquares(board) & ~(uint64_t{1} << from);
    const auto queen = static_cast<PieceCode>(first + 1);
    const auto bishop = static_cast<PieceCode>(first + 3);
    const auto rook = static_cast<PieceCode>(first + 4);
    for (const Ray &ray : squareTables.bishop[target]) {
        const int square = firstSquareOf(ray, occupied);
        if (square >= 0 && (squares[square] == queen || squares[square] == bishop)) return 1;
    }
    for (const Ray &ray : squareTables.rook[target]) {
        const int square = firstSquareOf(ray, occupied);
        if (square >= 0 && (squares[square] == queen || squares[square] == rook)) return 1;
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
