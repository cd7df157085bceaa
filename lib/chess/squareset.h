// Squares as bit sets (bit n for square n) and the lines, steps and jumps from every square,
// for the scans of the move generator and of the notation.
#pragma once

#include "chess/board.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// A direction as file change and rank change.
struct Direction {
    int file;
    int rank;
};

// The piece directions, each list in the order the generator visits them.
inline constexpr Direction kingSteps[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                           {0, 1},   {1, -1}, {1, 0},  {1, 1}};
inline constexpr Direction bishopRays[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
inline constexpr Direction rookRays[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
inline constexpr Direction knightJumps[8] = {{-2, -1}, {-2, 1}, {2, -1}, {2, 1},
                                             {-1, -2}, {-1, 2}, {1, -2}, {1, 2}};

// The squares one direction reaches from a square, nearest first, as far as the board goes
// (one square at most for steps and jumps), also as a bit set.
struct Ray {
    uint8_t length = 0;
    bool ascending = false; // the square numbers grow along the ray
    std::array<uint8_t, 7> squares{};
    uint64_t mask = 0;
};

// The reachable squares of the single steps or jumps of a list of directions, in the list's
// order; a direction that leaves the board has no entry.
struct Steps {
    uint8_t length = 0;
    std::array<uint8_t, 8> squares{};
    uint64_t mask = 0;
};

// 1 when the square rankChange ranks and fileChange files away from square is on the board.
constexpr bool isStepInside(int square, int rankChange, int fileChange) {
    const int rank = (square & 7) + rankChange;
    const int file = (square >> 3) + fileChange;
    return rank >= 0 && rank <= 7 && file >= 0 && file <= 7;
}

// The squares that direction reaches from square from: the whole line when slide, else one.
constexpr Ray rayFrom(int from, Direction direction, bool slide) {
    Ray ray;
    int square = from;
    while (isStepInside(square, direction.rank, direction.file)) {
        square += 8 * direction.file + direction.rank;
        ray.squares[ray.length++] = static_cast<uint8_t>(square);
        ray.mask |= uint64_t{1} << square;
        ray.ascending = square > from;
        if (!slide) break;
    }
    return ray;
}

// The single steps or jumps of list from square from that stay on the board.
constexpr Steps stepsFrom(int from, const Direction (&list)[8]) {
    Steps steps;
    for (const Direction &direction : list) {
        const Ray ray = rayFrom(from, direction, false);
        if (ray.length == 0) continue;
        steps.squares[steps.length++] = ray.squares[0];
        steps.mask |= ray.mask;
    }
    return steps;
}

// Per square: the four bishop rays and the four rook rays in the generator's order, the
// king steps and the knight jumps.
struct SquareTables {
    std::array<std::array<Ray, 4>, 64> bishop{};
    std::array<std::array<Ray, 4>, 64> rook{};
    std::array<Steps, 64> king{};
    std::array<Steps, 64> knight{};
};

// The tables of every square, computed at compile time.
inline constexpr SquareTables squareTables = [] {
    SquareTables t;
    for (int square = 0; square < 64; square++) {
        for (int d = 0; d < 4; d++) {
            t.bishop[square][d] = rayFrom(square, bishopRays[d], true);
            t.rook[square][d] = rayFrom(square, rookRays[d], true);
        }
        t.king[square] = stepsFrom(square, kingSteps);
        t.knight[square] = stepsFrom(square, knightJumps);
    }
    return t;
}();

// Per byte of the word w: the top bit set when the byte is at least limit (1..128).
constexpr uint64_t bytesAtLeast(uint64_t w, int limit) {
    constexpr uint64_t low = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t add = 0x0101010101010101ULL * static_cast<uint64_t>(128 - limit);
    return (((w & low) + add) | w) & ~low;
}

// The top bits of the eight bytes of w gathered into one byte, byte j giving bit j.
constexpr uint64_t gatherTopBits(uint64_t w) {
    return (((w >> 7) & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56;
}

// The eight squares 8 * word .. 8 * word + 7 as one word, square 8 * word + j in byte j.
inline uint64_t squareWord(const Board *board, int word) {
    const PieceCode *squares = board->squares.data() + 8 * word;
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t w;
        std::memcpy(&w, squares, sizeof w);
        return w;
    }
    uint64_t w = 0;
    for (int j = 0; j < 8; j++) w |= uint64_t{squares[j]} << (8 * j);
    return w;
}

// The squares seen from the side with the colour bits colour (0 or 8): those that hold
// anything, those with one of its pieces (the code XOR the colour bits in 1..6) and those
// with an enemy (that value above 8).
struct SquareSets {
    uint64_t occupied = 0;
    uint64_t own = 0;
    uint64_t enemies = 0;
};

// The three sets of board as seen by the side with colour bits colour.
inline SquareSets squareSets(const Board *board, int colour) {
    const uint64_t colours = 0x0101010101010101ULL * static_cast<uint64_t>(colour);
    SquareSets sets;
    for (int word = 0; word < 8; word++) {
        const uint64_t w = squareWord(board, word);
        const uint64_t x = w ^ colours;
        const int shift = 8 * word;
        sets.occupied |= gatherTopBits(bytesAtLeast(w, 1)) << shift;
        sets.own |= gatherTopBits(bytesAtLeast(x, King) & ~bytesAtLeast(x, Pawn + 1)) << shift;
        sets.enemies |= gatherTopBits(bytesAtLeast(x, BlackPiece + 1)) << shift;
    }
    return sets;
}

// The squares that hold anything.
inline uint64_t occupiedSquares(const Board *board) {
    uint64_t bits = 0;
    for (int word = 0; word < 8; word++)
        bits |= gatherTopBits(bytesAtLeast(squareWord(board, word), 1)) << (8 * word);
    return bits;
}

// The number of squares in set.
constexpr int countSquares(uint64_t set) {
    set -= (set >> 1) & 0x5555555555555555ULL;
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((set * 0x0101010101010101ULL) >> 56);
}

// The nearest square of ray that is in set, or -1 when there is none.
inline int firstSquareOf(const Ray &ray, uint64_t set) {
    const uint64_t hits = set & ray.mask;
    if (hits == 0) return -1;
    return ray.ascending ? std::countr_zero(hits) : 63 - std::countl_zero(hits);
}
