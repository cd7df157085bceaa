#include "chess/movegen.h"

namespace {

// The running count of one enumeration; it ends at the wanted candidate.
struct Enumeration {
    const PieceCode *squares;
    int colour; // 0 for White, 8 for Black
    int remaining;
    int from = 0;
    int to = 0;
    int promotion = 0;
};

bool isEnemy(const Enumeration &e, int code) {
    return (code ^ e.colour) > 8;
}

// Counts one candidate; true when it is the wanted one, which ends the enumeration.
bool addCandidate(Enumeration &e, int from, int to, int promotion) {
    if (--e.remaining != 0) return false;
    e.from = from;
    e.to = to;
    e.promotion = promotion;
    return true;
}

bool isStepInside(int square, int rankChange, int fileChange) {
    const int rank = (square & 7) + rankChange;
    const int file = (square >> 3) + fileChange;
    return rank >= 0 && rank <= 7 && file >= 0 && file <= 7;
}

// One step or ray from square from; a slide stops at the first occupied square.
bool addRayMovesBoard(Enumeration &e, int from, int fileChange, int rankChange, bool slide) {
    const int delta = 8 * fileChange + rankChange;
    int square = from;
    while (isStepInside(square, rankChange, fileChange)) {
        square += delta;
        const int code = e.squares[square];
        if (code != 0) return isEnemy(e, code) && addCandidate(e, from, square, 0);
        if (addCandidate(e, from, square, 0)) return true;
        if (!slide) return false;
    }
    return false;
}

struct Direction {
    int file;
    int rank;
};

constexpr Direction kingSteps[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                    {0, 1},   {1, -1}, {1, 0},  {1, 1}};
constexpr Direction bishopRays[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
constexpr Direction rookRays[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
constexpr Direction knightJumps[8] = {{-2, -1}, {-2, 1}, {2, -1}, {2, 1},
                                      {-1, -2}, {-1, 2}, {1, -2}, {1, 2}};

template <int N>
bool addDirections(Enumeration &e, int from, const Direction (&list)[N], bool slide) {
    for (const Direction &direction : list)
        if (addRayMovesBoard(e, from, direction.file, direction.rank, slide)) return true;
    return false;
}

bool addKingMovesBoard(Enumeration &e, int from) {
    if (addDirections(e, from, kingSteps, false)) return true;
    // Castling follows from the placement alone: no rights, no test of check.
    const PieceCode *s = e.squares;
    if (e.colour == 0 && from == 32) {
        if (s[56] == 5 && s[40] == 0 && s[48] == 0 && addCandidate(e, 32, 48, 0)) return true;
        if (s[0] == 5 && s[24] == 0 && s[16] == 0 && s[8] == 0 && addCandidate(e, 32, 16, 0))
            return true;
    } else if (e.colour == 8 && from == 39) {
        if (s[63] == 13 && s[47] == 0 && s[55] == 0 && addCandidate(e, 39, 55, 0)) return true;
        if (s[7] == 13 && s[31] == 0 && s[23] == 0 && s[15] == 0 && addCandidate(e, 39, 23, 0))
            return true;
    }
    return false;
}

bool addQueenMovesBoard(Enumeration &e, int from) {
    return addDirections(e, from, bishopRays, true) || addDirections(e, from, rookRays, true);
}

bool addKnightMovesBoard(Enumeration &e, int from) {
    return addDirections(e, from, knightJumps, false);
}

bool addBishopMovesBoard(Enumeration &e, int from) {
    return addDirections(e, from, bishopRays, true);
}

bool addRookMovesBoard(Enumeration &e, int from) {
    return addDirections(e, from, rookRays, true);
}

bool addPromotions(Enumeration &e, int from, int to) {
    return addCandidate(e, from, to, 2) || addCandidate(e, from, to, 5) ||
           addCandidate(e, from, to, 4) || addCandidate(e, from, to, 3);
}

bool isOnBoard(int square) {
    return square >= 0 && square < 64;
}

// A pawn on its own last rank (set-up positions only) has targets that wrap into the next
// file, some of them beyond the 64 squares: such a target holds nothing, so it is neither
// empty nor an enemy and gives no candidate.
bool addPawnMovesBoard(Enumeration &e, int from, const Board *board) {
    const bool white = e.colour == 0;
    const int d = white ? 1 : -1;
    const int startRank = white ? 1 : 6;
    const int lastRank = white ? 7 : 0;
    const int passantRank = white ? 4 : 3;
    const int rank = from & 7;
    const int file = from >> 3;
    const PieceCode *s = e.squares;

    const int ahead = from + d;
    if (isOnBoard(ahead) && s[ahead] == 0) {
        const int twoAhead = from + 2 * d;
        if (rank == startRank && s[twoAhead] == 0 && addCandidate(e, from, twoAhead, 0))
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

} // namespace

int16_t selectMoveBoard(const Board *board, int16_t ordinal, BoardMove *out) {
    if (ordinal <= 0) return 0;
    Enumeration e{board->squares.data(), board->sideToMove == 0 ? 0 : 8, ordinal};
    bool found = false;
    for (int square = 0; square < 64 && !found; square++) {
        const int own = e.squares[square] ^ e.colour;
        switch (own) {
        case 1:
            found = addKingMovesBoard(e, square);
            break;
        case 2:
            found = addQueenMovesBoard(e, square);
            break;
        case 3:
            found = addKnightMovesBoard(e, square);
            break;
        case 4:
            found = addBishopMovesBoard(e, square);
            break;
        case 5:
            found = addRookMovesBoard(e, square);
            break;
        case 6:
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
