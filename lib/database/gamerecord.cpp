#include "database/gamerecord.h"

#include "core/errors.h"
#include "core/run.h"
#include "database/cbase.h"

#include <cstdio>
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

// Fills buffer from stream; false on a short read.
bool readPart(std::vector<uint8_t> &buffer, FILE *stream) {
    return buffer.empty() || std::fread(buffer.data(), 1, buffer.size(), stream) == buffer.size();
}

void unscrambleText(std::vector<uint8_t> &text) {
    uint8_t key = static_cast<uint8_t>(3 * text.size());
    for (size_t i = text.size(); i-- > 0;) {
        text[i] ^= key;
        key = static_cast<uint8_t>(key * 3);
    }
}

// The first move byte is stored plain, so the loop stops before it.
void unscrambleMoves(std::vector<uint8_t> &moves) {
    uint8_t key = static_cast<uint8_t>(7 * (moves.size() + 1));
    for (size_t i = moves.size(); i-- > 1;) {
        key = static_cast<uint8_t>(key * 7);
        moves[i] ^= key;
    }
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

// Positions stream at offset; a stream already in place is not touched (unless it saw the
// end of the file, which only a seek clears).
bool positionAt(FILE *stream, long offset) {
    if (!std::feof(stream) && !std::ferror(stream) && std::ftell(stream) == offset) return true;
    // A game elsewhere is read from the file itself, not from what the buffer still holds
    // (POSIX: flushing a seekable input stream drops its buffered bytes).
    std::fflush(stream);
    return std::fseek(stream, offset, SEEK_SET) == 0;
}

} // namespace

int32_t readGameRecord(GameRecord *record, CBase *base, int32_t n) {
    resetGameRecord(record);
    setErrorGame(base, nullptr, n);
    if (n < 1 || n > gamesCBase(base)) {
        setError(ErrorGameRange);
        return 0;
    }
    FILE *cbf = base->cbfFile;
    if (!positionAt(cbf, offsetGameCBase(base, n))) {
        setError(ErrorGameSeek);
        return 0;
    }
    uint8_t raw[HeaderSize];
    if (std::fread(raw, 1, HeaderSize, cbf) != HeaderSize) {
        setError(ErrorHeaderRead);
        return 0;
    }
    Header *header = record->header;
    decodeHeader(header, raw);
    int32_t total = HeaderSize;

    record->textLength =
        static_cast<uint16_t>(playersLengthHeader(header) + sourceLengthHeader(header));
    record->moveLength = moveLengthHeader(header);
    record->commentLength = commentLengthHeader(header);
    // All three buffers get their full lengths at once, so that the lengths always describe
    // the buffers, also after a short read.
    try {
        record->text.resize(record->textLength);
        record->moveData.resize(record->moveLength);
        record->comments.resize(record->commentLength);
    } catch (const std::bad_alloc &) {
        fatalOutOfMemory();
    }
    if (!readPart(record->text, cbf)) {
        setError(ErrorTextRead);
        return 0;
    }
    total += record->textLength;
    if (!readPart(record->moveData, cbf)) {
        setError(ErrorMovesRead);
        return 0;
    }
    total += record->moveLength;
    if (!readPart(record->comments, cbf)) {
        setError(ErrorCommentsRead);
        return 0;
    }
    total += record->commentLength;

    if (!initialPositionHeader(header)) {
        uint8_t packed[PositionSize];
        if (std::fread(packed, 1, PositionSize, cbf) != PositionSize) {
            setError(ErrorPositionRead);
            return 0;
        }
        int moveByte = std::fgetc(cbf);
        if (moveByte == EOF) {
            setError(ErrorMoveNumberRead);
            return 0;
        }
        total += PositionSize + 1;
        record->moveNumber = static_cast<int16_t>(moveByte + 1);
        unpackPosition(record, packed);
    }

    unscrambleText(record->text);
    unscrambleMoves(record->moveData);
    return total;
}
