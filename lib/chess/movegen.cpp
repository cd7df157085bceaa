#include "chess/movegen.h"

#include "chess/squareset.h"

#include <algorithm>
#include <bit>

namespace {

// The running count of one enumeration; it ends at the wanted candidate.
struct Enumeration {
    const PieceCode *squares;
    int colour; // the mover's colour bits, WhitePiece or BlackPiece
    int remaining;
    uint64_t occupied; // bit n set when square n holds anything
    uint64_t enemies;  // bit n set when square n holds an enemy of the mover
    int from = 0;
    int to = 0;
    int promotion = 0;
};

// An enemy's code XOR the mover's colour bits keeps the black bit and a kind.
bool isEnemy(const Enumeration &e, int code) {
    return (code ^ e.colour) > BlackPiece;
}

// Counts one candidate; true when it is the wanted one, which ends the enumeration.
bool addCandidate(Enumeration &e, int from, int to, int promotion) {
    if (--e.remaining != 0) return false;
    e.from = from;
    e.to = to;
    e.promotion = promotion;
    return true;
}

// One ray; a slide stops at the first occupied square, which it adds when it holds an
// enemy. The candidates of a ray are counted at once from its first occupied square, so
// only the ray holding the wanted candidate is walked.
bool addRayMovesBoard(Enumeration &e, int from, const Ray &ray) {
    int count = ray.length;
    const int square = firstSquareOf(ray, e.occupied);
    if (square >= 0) {
        const int files = (square >> 3) - (from >> 3);
        const int ranks = (square & 7) - (from & 7);
        const int steps = std::max(files < 0 ? -files : files, ranks < 0 ? -ranks : ranks);
        count = steps - 1 + (isEnemy(e, e.squares[square]) ? 1 : 0);
    }
    if (e.remaining > count) {
        e.remaining -= count;
        return false;
    }
    // A ray without candidates never gets here: remaining is at least 1.
    e.from = from;
    e.to = ray.squares[static_cast<size_t>(e.remaining - 1)];
    e.promotion = 0;
    e.remaining = 0;
    return true;
}

bool addRaysBoard(Enumeration &e, int from, const std::array<Ray, 4> &rays) {
    for (const Ray &ray : rays)
        if (addRayMovesBoard(e, from, ray)) return true;
    return false;
}

// Single steps or jumps: an empty square or an enemy is a candidate.
bool addStepsBoard(Enumeration &e, int from, const Steps &steps) {
    for (int k = 0; k < steps.length; k++) {
        const int square = steps.squares[k];
        const int code = e.squares[square];
        if ((code == NoPiece || isEnemy(e, code)) && addCandidate(e, from, square, 0)) return true;
    }
    return false;
}

// Castling follows from the placement alone: no rights, no test of check. Short castling
// needs the rook of colour on its h-file home square with the squares between it and the
// king empty; long castling the same on the a-file.
bool isShortCastlingFree(const PieceCode *s, int colour) {
    if (colour == WhitePiece)
        return s[SquareH1] == (WhitePiece | Rook) && s[SquareF1] == NoPiece &&
               s[SquareG1] == NoPiece;
    return s[SquareH8] == (BlackPiece | Rook) && s[SquareF8] == NoPiece && s[SquareG8] == NoPiece;
}

bool isLongCastlingFree(const PieceCode *s, int colour) {
    if (colour == WhitePiece)
        return s[SquareA1] == (WhitePiece | Rook) && s[SquareD1] == NoPiece &&
               s[SquareC1] == NoPiece && s[SquareB1] == NoPiece;
    return s[SquareA8] == (BlackPiece | Rook) && s[SquareD8] == NoPiece && s[SquareC8] == NoPiece &&
           s[SquareB8] == NoPiece;
}

bool addKingMovesBoard(Enumeration &e, int from) {
    if (addStepsBoard(e, from, squareTables.king[from])) return true;
    const PieceCode *s = e.squares;
    if (e.colour == WhitePiece && from == SquareE1) {
        if (isShortCastlingFree(s, WhitePiece) && addCandidate(e, SquareE1, SquareG1, 0))
            return true;
        if (isLongCastlingFree(s, WhitePiece) && addCandidate(e, SquareE1, SquareC1, 0))
            return true;
    } else if (e.colour == BlackPiece && from == SquareE8) {
        if (isShortCastlingFree(s, BlackPiece) && addCandidate(e, SquareE8, SquareG8, 0))
            return true;
        if (isLongCastlingFree(s, BlackPiece) && addCandidate(e, SquareE8, SquareC8, 0))
            return true;
    }
    return false;
}

bool addQueenMovesBoard(Enumeration &e, int from) {
    return addRaysBoard(e, from, squareTables.bishop[from]) ||
           addRaysBoard(e, from, squareTables.rook[from]);
}

bool addKnightMovesBoard(Enumeration &e, int from) {
    return addStepsBoard(e, from, squareTables.knight[from]);
}

bool addBishopMovesBoard(Enumeration &e, int from) {
    return addRaysBoard(e, from, squareTables.bishop[from]);
}

bool addRookMovesBoard(Enumeration &e, int from) {
    return addRaysBoard(e, from, squareTables.rook[from]);
}

bool addPromotions(Enumeration &e, int from, int to) {
    return addCandidate(e, from, to, Queen) || addCandidate(e, from, to, Rook) ||
           addCandidate(e, from, to, Bishop) || addCandidate(e, from, to, Knight);
}

bool isOnBoard(int square) {
    return square >= 0 && square < 64;
}

// A pawn on its own last rank (set-up positions only) has targets that wrap into the next
// file, some of them beyond the 64 squares: such a target holds nothing, so it is neither
// empty nor an enemy and gives no candidate.
bool addPawnMovesBoard(Enumeration &e, int from, const Board *board) {
    const bool white = e.colour == WhitePiece;
    const int d = white ? 1 : -1;
    const int startRank = white ? WhiteStartRank : BlackStartRank;
    const int lastRank = white ? WhitePromotionRank : BlackPromotionRank;
    const int passantRank = white ? WhiteEnPassantRank : BlackEnPassantRank;
    const int rank = from & 7;
    const int file = from >> 3;
    const PieceCode *s = e.squares;

    const int ahead = from + d;
    if (isOnBoard(ahead) && s[ahead] == NoPiece) {
        const int twoAhead = from + 2 * d;
        if (rank == startRank && s[twoAhead] == NoPiece && addCandidate(e, from, twoAhead, 0))
            return true;
        if ((ahead & 7) == lastRank) {
            if (addPromotions(e, from, ahead)) return true;
        } else if (addCandidate(e, from, ahead, 0)) {
            return true;
        }
    }
    const int lower = from + d - 8;
    if (file != 0 && isOnBoard(lower) && isEnemy(e, s[lower])) {
        if ((lower & 7) == lastRank ? addPromotions(e, from, lower)
                                    : addCandidate(e, from, lower, 0))
            return true;
    }
    const int higher = from + d + 8;
    if (file != 7 && isOnBoard(higher) && isEnemy(e, s[higher])) {
        if ((higher & 7) == lastRank ? addPromotions(e, from, higher)
                                     : addCandidate(e, from, higher, 0))
            return true;
    }
    if (rank == passantRank) {
        // Only the file is compared: the target and the pawn to be taken are not looked at,
        // so a candidate may lie off the board; it is counted all the same.
        const int t = file - board->enPassant;
        if (t == 0 && addCandidate(e, from, from + d - 8, 0)) return true;
        if (t == -2 && addCandidate(e, from, from + d + 8, 0)) return true;
    }
    return false;
}

// The number of candidates of one ray: the empty squares before its first occupied square,
// and that square when it holds an enemy. Ascending tells the ray's direction (its square
// numbers grow), known per ray, so that no branch depends on the position.
template <bool Ascending> int countRay(const Enumeration &e, const Ray &ray) {
    const uint64_t hits = e.occupied & ray.mask;
    uint64_t blocker = 0;
    uint64_t before = ray.mask;
    if constexpr (Ascending) {
        blocker = hits & (0 - hits);
        before &= blocker - 1;
    } else {
        blocker = (uint64_t{1} << (63 - std::countl_zero(hits | 1))) & hits;
        const uint64_t upTo = blocker != 0 ? (blocker << 1) - 1 : 0;
        before &= ~upTo;
    }
    return countSquares(before) + static_cast<int>((blocker & e.enemies) != 0);
}

// The bishop rays run down-left, up-left, up-right and down-right (deltas -9, +7, +9, -7).
int countBishopRays(const Enumeration &e, const std::array<Ray, 4> &rays) {
    return countRay<false>(e, rays[0]) + countRay<true>(e, rays[1]) + countRay<true>(e, rays[2]) +
           countRay<false>(e, rays[3]);
}

// The rook rays run left, down, right and up (deltas -8, -1, +8, +1).
int countRookRays(const Enumeration &e, const std::array<Ray, 4> &rays) {
    return countRay<false>(e, rays[0]) + countRay<false>(e, rays[1]) + countRay<true>(e, rays[2]) +
           countRay<true>(e, rays[3]);
}

// Steps and jumps reach every square that is empty or holds an enemy.
int countSteps(const Enumeration &e, const Steps &steps) {
    return countSquares(steps.mask & ~(e.occupied & ~e.enemies));
}

int countCastlings(const Enumeration &e, int from) {
    const PieceCode *s = e.squares;
    if (e.colour == WhitePiece && from == SquareE1)
        return static_cast<int>(isShortCastlingFree(s, WhitePiece)) +
               static_cast<int>(isLongCastlingFree(s, WhitePiece));
    if (e.colour == BlackPiece && from == SquareE8)
        return static_cast<int>(isShortCastlingFree(s, BlackPiece)) +
               static_cast<int>(isLongCastlingFree(s, BlackPiece));
    return 0;
}

// 1 when square (any value) is on the board and in set, else 0; no branch.
int inSet(uint64_t set, int square) {
    return static_cast<int>((set >> (square & 63)) & 1) & (static_cast<unsigned>(square) < 64);
}

// The same candidates as addPawnMovesBoard, only counted, without branches on the
// position.
int countPawnMoves(const Enumeration &e, int from, const Board *board) {
    const bool white = e.colour == WhitePiece;
    const int d = white ? 1 : -1;
    const int lastRank = white ? WhitePromotionRank : BlackPromotionRank;
    const int rank = from & 7;
    const int file = from >> 3;
    const uint64_t empty = ~e.occupied;
    const int ahead = from + d;
    const int lower = from + d - 8;
    const int higher = from + d + 8;
    const int aheadFree = inSet(empty, ahead);
    const int twoFree = aheadFree & (rank == (white ? WhiteStartRank : BlackStartRank)) &
                        inSet(empty, from + 2 * d);
    const int lowerTaken = (file != 0) & inSet(e.enemies, lower);
    const int higherTaken = (file != 7) & inSet(e.enemies, higher);
    const int t = file - board->enPassant;
    const int passant =
        (rank == (white ? WhiteEnPassantRank : BlackEnPassantRank)) & ((t == 0) + (t == -2));
    return twoFree + aheadFree * ((ahead & 7) == lastRank ? 4 : 1) +
           lowerTaken * ((lower & 7) == lastRank ? 4 : 1) +
           higherTaken * ((higher & 7) == lastRank ? 4 : 1) + passant;
}

// The number of candidates of the mover's piece of kind own on square from.
int countPieceMoves(const Enumeration &e, int own, int from, const Board *board) {
    const auto square = static_cast<size_t>(from);
    switch (own) {
    case King:
        return countSteps(e, squareTables.king[square]) + countCastlings(e, from);
    case Queen:
        return countBishopRays(e, squareTables.bishop[square]) +
               countRookRays(e, squareTables.rook[square]);
    case Knight:
        return countSteps(e, squareTables.knight[square]);
    case Bishop:
        return countBishopRays(e, squareTables.bishop[square]);
    case Rook:
        return countRookRays(e, squareTables.rook[square]);
    default:
        return countPawnMoves(e, from, board);
    }
}

} // namespace

int16_t selectMoveBoard(const Board *board, int16_t ordinal, BoardMove *out) {
    if (ordinal <= 0) return 0;
    const int colour = board->sideToMove == 0 ? WhitePiece : BlackPiece;
    const SquareSets sets = squareSets(board, colour);
    Enumeration e{board->squares.data(), colour, ordinal, sets.occupied, sets.enemies};
    bool found = false;
    // Only the mover's pieces add moves, so only their squares are visited, in index order.
    // A piece whose candidates all lie before the wanted one is counted at once; only the
    // piece that holds it is walked move by move.
    for (uint64_t left = sets.own; left != 0 && !found; left &= left - 1) {
        const int square = std::countr_zero(left);
        const int own = e.squares[square] ^ e.colour;
        const int count = countPieceMoves(e, own, square, board);
        if (e.remaining > count) {
            e.remaining -= count;
            continue;
        }
        switch (own) {
        case King:
            found = addKingMovesBoard(e, square);
            break;
        case Queen:
            found = addQueenMovesBoard(e, square);
            break;
        case Knight:
            found = addKnightMovesBoard(e, square);
            break;
        case Bishop:
            found = addBishopMovesBoard(e, square);
            break;
        case Rook:
            found = addRookMovesBoard(e, square);
            break;
        case Pawn:
            found = addPawnMovesBoard(e, square, board);
            break;
        default:
            break;
        }
    }
    if (!found || !isOnBoard(e.to)) return 0;
    out->from = static_cast<Square>(e.from);
    out->to = static_cast<Square>(e.to);
    out->promotion = static_cast<uint8_t>(e.promotion);
    return 1;
}
