#include "chess/notation.h"

#include "chess/squareset.h"
#include "core/errors.h"
#include "core/symbols.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int fileOf(Square square) {
    return square >> 3;
}

int rankOf(Square square) {
    return square & 7;
}

int kindOf(PieceCode piece) {
    return piece & KindBits;
}

// Slot of the letter that names a piece of the given kind, 0 for none.
SymbolSlot letterOfKind(int kind) {
    switch (kind) {
    case King:
        return KingSymbol;
    case Queen:
        return QueenSymbol;
    case Knight:
        return KnightSymbol;
    case Bishop:
        return BishopSymbol;
    case Rook:
        return RookSymbol;
    default:
        return NoSymbol;
    }
}

// The piece letter of a code of either colour; pawns and unknown codes have none.
SymbolSlot letterOfPiece(PieceCode piece) {
    if ((piece >= (WhitePiece | King) && piece <= (WhitePiece | Rook)) ||
        (piece >= (BlackPiece | King) && piece <= (BlackPiece | Rook)))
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
        if (board->squares[static_cast<size_t>(square)] != NoPiece) return 0;
    return 1;
}

} // namespace

int16_t canReachBoard(const Board *board, PieceCode piece, Square from, Square to) {
    if (from > 63 || to > 63) return 0;
    const int dFile = fileOf(to) - fileOf(from);
    const int dRank = rankOf(to) - rankOf(from);
    const int absFile = std::abs(dFile);
    const int absRank = std::abs(dRank);
    if (piece == (WhitePiece | Pawn)) return dRank == 1 && absFile == 1;
    if (piece == (BlackPiece | Pawn)) return dRank == -1 && absFile == 1;
    const int kind = kindOf(piece);
    if (kind == King) return absFile <= 1 && absRank <= 1;
    if (kind == Knight) return (absFile == 2 && absRank == 1) || (absFile == 1 && absRank == 2);
    if (from == to) return 0;
    if ((kind == Queen || kind == Rook) && (dFile == 0 || dRank == 0))
        return isLineOpen(board, from, to);
    if ((kind == Queen || kind == Bishop) && absFile == absRank) return isLineOpen(board, from, to);
    return 0;
}

int16_t isCastlingBoard(const Board *board, const BoardMove *move) {
    if (move->from > 63 || kindOf(board->squares[move->from]) != King) return 0;
    if (move->from != SquareE1 && move->from != SquareE8) return 0;
    return rankOf(move->to) == rankOf(move->from) &&
           std::abs(fileOf(move->to) - fileOf(move->from)) == 2;
}

int16_t findAmbiguityBoard(const Board *board, const BoardMove *move, uint64_t *rivals) {
    *rivals = 0;
    const PieceCode piece = board->squares[move->from];
    if (piece == (WhitePiece | King) || piece == (WhitePiece | Pawn) ||
        piece == (BlackPiece | King) || piece == (BlackPiece | Pawn))
        return 0;
    if (!((piece >= (WhitePiece | Queen) && piece <= (WhitePiece | Rook)) ||
          (piece >= (BlackPiece | Queen) && piece <= (BlackPiece | Rook)))) {
        setError(ErrorPiece);
        return 0;
    }
    if (move->to > 63) return 0;
    // Only the squares from which such a piece reaches the target can hold another one:
    // the knight squares around it, or the nearest occupied square of each line from it.
    const int to = move->to;
    const int from = move->from;
    const PieceCode *squares = board->squares.data();
    uint64_t found = 0;
    auto consider = [&](int square) {
        if (square >= 0 && square != from && squares[square] == piece)
            found |= uint64_t{1} << square;
    };
    const int kind = kindOf(piece);
    if (kind == Knight) {
        const Steps &jumps = squareTables.knight[static_cast<size_t>(to)];
        for (int k = 0; k < jumps.length; k++) consider(jumps.squares[static_cast<size_t>(k)]);
    } else {
        const uint64_t occupied = occupiedSquares(board);
        if (kind != Rook)
            for (const Ray &ray : squareTables.bishop[static_cast<size_t>(to)])
                consider(firstSquareOf(ray, occupied));
        if (kind != Bishop)
            for (const Ray &ray : squareTables.rook[static_cast<size_t>(to)])
                consider(firstSquareOf(ray, occupied));
    }
    *rivals = found;
    return found != 0;
}

int16_t givesCheckBoard(const Board *board, const BoardMove *move) {
    const int king = (board->sideToMove == 0 ? BlackPiece : WhitePiece) | King;
    // The last occurrence is the first one of a scan from h8 down to a1.
    const void *found = memrchr(board->squares.data(), king, board->squares.size());
    if (found == nullptr) return 0;
    const auto target =
        static_cast<Square>(static_cast<const PieceCode *>(found) - board->squares.data());
    if (canReachBoard(board, board->squares[move->from], move->to, target)) return 1;
    // The discovered test sees the from-square empty and the target as it was: any piece of
    // the mover that then attacks the king gives check. Only the squares from which a piece
    // can attack the king are looked at.
    const int colour = board->sideToMove == 0 ? WhitePiece : BlackPiece;
    const PieceCode *squares = board->squares.data();
    const int from = move->from;
    auto holds = [&](int square, int code) { return square != from && squares[square] == code; };
    const Steps &steps = squareTables.king[target];
    for (int k = 0; k < steps.length; k++)
        if (holds(steps.squares[static_cast<size_t>(k)], colour | King)) return 1;
    const Steps &jumps = squareTables.knight[target];
    for (int k = 0; k < jumps.length; k++)
        if (holds(jumps.squares[static_cast<size_t>(k)], colour | Knight)) return 1;
    // A pawn attacks from one rank behind the king, seen from the pawn's side.
    const int pawnRank = colour == WhitePiece ? -1 : 1;
    const int rank = rankOf(target) + pawnRank;
    if (rank >= 0 && rank <= 7) {
        const int pawn = colour | Pawn;
        if (fileOf(target) > 0 && holds(target - 8 + pawnRank, pawn)) return 1;
        if (fileOf(target) < 7 && holds(target + 8 + pawnRank, pawn)) return 1;
    }
    const uint64_t occupied = occupiedSquares(board) & ~(uint64_t{1} << from);
    const int queen = colour | Queen;
    const int bishop = colour | Bishop;
    const int rook = colour | Rook;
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
        if (move->to == SquareG1 || move->to == SquareG8)
            moveText = symbolText(CastlingShort);
        else if (move->to == SquareC1 || move->to == SquareC8)
            moveText = symbolText(CastlingLong);
        return moveText.c_str();
    }
    const SymbolSlot letter = letterOfPiece(piece);
    if (letter != NoSymbol) moveText += symbolText(letter);
    // A pawn that changes file captures, also en passant, where the target square is empty.
    const bool pawnCapture = kindOf(piece) == Pawn && fileOf(move->to) != fileOf(move->from);
    const bool capture = pawnCapture || (move->to <= 63 && board->squares[move->to] != NoPiece);
    if (notation == LongNotation) {
        appendSquare(moveText, move->from);
        moveText += symbolText(capture ? CaptureSymbol : MoveHyphen);
    } else {
        uint64_t rivals = 0;
        if (findAmbiguityBoard(board, move, &rivals)) {
            // The file tells the mover apart unless a rival shares it, then the rank; when
            // rivals share both, only the whole square does.
            const uint64_t file = uint64_t{0xFF} << (8 * fileOf(move->from));
            const uint64_t rank = uint64_t{0x0101010101010101} << rankOf(move->from);
            const bool fileShared = (rivals & file) != 0;
            const bool rankShared = (rivals & rank) != 0;
            if (!fileShared || rankShared)
                moveText.push_back(static_cast<char>('a' + fileOf(move->from)));
            if (fileShared) moveText.push_back(static_cast<char>('1' + rankOf(move->from)));
        }
        if (pawnCapture) moveText.push_back(static_cast<char>('a' + fileOf(move->from)));
        if (capture) moveText += symbolText(CaptureSymbol);
    }
    appendSquare(moveText, move->to);
    if (move->promotion != 0) {
        moveText += symbolText(PromotionSymbol);
        const int kind = kindOf(move->promotion);
        if (kind >= Queen && kind <= Rook) moveText += symbolText(letterOfKind(kind));
    }
    if (givesCheckBoard(board, move)) moveText += symbolText(IncheckSymbol);
    return moveText.c_str();
}
