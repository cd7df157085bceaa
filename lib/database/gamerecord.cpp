#include "database/gamerecord.h"

#include "core/errors.h"
#include "core/run.h"
#include "database/cbase.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// One released record kept for the next newGameRecord: the game object makes and releases a
// record for every game it loads, and the kept one brings its grown buffers along, so walking
// a database does not allocate per game.
GameRecord *spareRecord = nullptr;

} // namespace

GameRecord *newGameRecord() {
    if (spareRecord != nullptr) {
        GameRecord *record = spareRecord;
        spareRecord = nullptr;
        resetGameRecord(record);
        record->board = {};
        record->moveNumber = 0;
        return record;
    }
    GameRecord *record = new (std::nothrow) GameRecord;
    if (record == nullptr) fatalOutOfMemory();
    record->header = newHeader();
    return record;
}

void freeGameRecord(GameRecord *record) {
    if (record == nullptr) return;
    if (spareRecord == nullptr) {
        spareRecord = record;
        return;
    }
    freeHeader(record->header);
    delete record;
}

void resetGameRecord(GameRecord *record) {
    // clear() keeps the capacity, so one record reused for a whole database reads without
    // allocating once its buffers have grown to the largest game.
    record->text.clear();
    record->moveData.clear();
    record->comments.clear();
    resetHeader(record->header);
    record->textLength = 0;
    record->moveLength = 0;
    record->commentLength = 0;
}

namespace {

// The keys of the texts and the moves are a factor times powers of 3 or of 7 modulo 256,
// and those repeat after 64 steps (every odd number's order modulo 256 divides 64). Entry k
// of a table is base^(-k mod 64), twice over, so that the keys of 64 bytes in a row are 64
// entries in a row.
struct PowerTable {
    std::array<uint8_t, 128> reversed{};
    constexpr explicit PowerTable(uint8_t base) {
        std::array<uint8_t, 64> power{};
        uint8_t p = 1;
        for (size_t e = 0; e < 64; ++e) {
            power[e] = p;
            p = static_cast<uint8_t>(p * base);
        }
        for (size_t k = 0; k < 128; ++k) reversed[k] = power[(64 - k) & 63];
    }
};
constexpr PowerTable powersOf3(3);
constexpr PowerTable powersOf7(7);

// Xors byte i of data with factor * base^((top - i) mod 64). The keys are worked out for one
// block of 64 bytes and applied block by block, rather than each from the one before, which
// made the loop one long chain of multiplications.
void unscramble(std::vector<uint8_t> &data, size_t factor, size_t top, const PowerTable &table) {
    std::array<uint8_t, 64> keys;
    const uint8_t *row = table.reversed.data() + 64 - (top & 63);
    size_t size = data.size();
    size_t width = std::min(size, keys.size());
    for (size_t j = 0; j < width; ++j) keys[j] = static_cast<uint8_t>(factor * row[j]);
    uint8_t *bytes = data.data();
    size_t i = 0;
    for (; i + 64 <= size; i += 64)
        for (size_t j = 0; j < 64; ++j) bytes[i + j] ^= keys[j];
    for (size_t j = 0; i + j < size; ++j) bytes[i + j] ^= keys[j];
}

// Byte i of a text of length L carries the key L * 3^(L - i).
void unscrambleText(std::vector<uint8_t> &text) {
    unscramble(text, text.size(), text.size(), powersOf3);
}

// Byte i of m move bytes carries the key (m + 1) * 7^(m + 1 - i); the first byte is stored
// plain.
void unscrambleMoves(std::vector<uint8_t> &moves) {
    if (moves.empty()) return;
    uint8_t first = moves[0];
    unscramble(moves, moves.size() + 1, moves.size() + 1, powersOf7);
    moves[0] = first;
}

void unpackPosition(GameRecord *record, const uint8_t *packed) {
    for (int rank = 0; rank < 8; ++rank) {
        for (int j = 0; j < 4; ++j) {
            uint8_t byte = packed[4 * rank + j];
            record->board[(2 * j) * 8 + rank] = byte >> 4;
            record->board[(2 * j + 1) * 8 + rank] = byte & 0x0F;
        }
    }
}

// The bytes of a record as far as the file holds them, handed out part by part.
struct Parts {
    const uint8_t *next;
    size_t left;

    // Fills part with the next bytes; false when fewer than its size are left (it then holds
    // those that are).
    bool take(std::vector<uint8_t> &part) {
        size_t n = std::min(left, part.size());
        if (n > 0) std::memcpy(part.data(), next, n);
        next += n;
        left -= n;
        return n == part.size();
    }
};

} // namespace

int32_t readGameRecord(GameRecord *record, CBase *base, int32_t n) {
    resetGameRecord(record);
    setErrorGame(base, nullptr, n);
    if (n < 1 || n > gamesCBase(base)) {
        setError(ErrorGameRange);
        return 0;
    }
    int64_t offset = offsetGameCBase(base, n);
    const uint8_t *bytes = nullptr;
    long held = fetchBytesCBase(base, offset, HeaderSize, &bytes);
    if (held < 0) {
        setError(ErrorGameSeek);
        return 0;
    }
    if (static_cast<size_t>(held) < HeaderSize) {
        setError(ErrorHeaderRead);
        return 0;
    }
    // Unscrambled in a copy: the window keeps the bytes as stored for a copier.
    uint8_t raw[HeaderSize];
    std::memcpy(raw, bytes, HeaderSize);
    Header *header = record->header;
    decodeHeader(header, raw);

    record->textLength =
        static_cast<uint16_t>(playersLengthHeader(header) + sourceLengthHeader(header));
    record->moveLength = moveLengthHeader(header);
    record->commentLength = commentLengthHeader(header);
    bool startPosition = !initialPositionHeader(header);
    size_t total = HeaderSize + size_t{record->textLength} + record->moveLength +
                   record->commentLength + (startPosition ? PositionSize + 1 : 0);
    // All three buffers get their full lengths at once, so that the lengths always describe
    // the buffers, also after a short read.
    record->text.resize(record->textLength);
    record->moveData.resize(record->moveLength);
    record->comments.resize(record->commentLength);
    // The whole record at once; a short one is told by the first part that does not fit.
    held = std::max(refetchBytesCBase(base, offset, total, &bytes), long{HeaderSize});
    Parts parts{bytes + HeaderSize, static_cast<size_t>(held) - HeaderSize};
    if (!parts.take(record->text)) {
        setError(ErrorTextRead);
        return 0;
    }
    if (!parts.take(record->moveData)) {
        setError(ErrorMovesRead);
        return 0;
    }
    if (!parts.take(record->comments)) {
        setError(ErrorCommentsRead);
        return 0;
    }
    if (startPosition) {
        if (parts.left < PositionSize) {
            setError(ErrorPositionRead);
            return 0;
        }
        if (parts.left < PositionSize + 1) {
            setError(ErrorMoveNumberRead);
            return 0;
        }
        record->moveNumber = static_cast<int16_t>(parts.next[PositionSize] + 1);
        unpackPosition(record, parts.next);
    }

    unscrambleText(record->text);
    unscrambleMoves(record->moveData);
    return static_cast<int32_t>(total);
}
