// One game record of a .cbf file in memory: read, checked part by part and unscrambled.
#pragma once

#include "core/owner.h"
#include "database/header.h"

#include <array>
#include <cstdint>
#include <vector>

struct CBase;

// Bytes of a stored start position, and of the move-number byte behind it.
constexpr size_t PositionSize = 32;

// The record of one game. The buffers hold exactly the stored lengths; after a failed read
// they hold what was read so far, still scrambled.
struct GameRecord {
    Header *header = nullptr;        // the decoded header; owned
    std::vector<uint8_t> text;       // players text then source text, unscrambled, no terminator
    std::vector<uint8_t> moveData;   // the move bytes, unscrambled
    std::vector<uint8_t> comments;   // the annotation bytes as stored
    uint16_t textLength = 0;         // players length + source length
    uint16_t moveLength = 0;         // number of move bytes
    uint16_t commentLength = 0;      // number of annotation bytes
    std::array<uint8_t, 64> board{}; // start position by square (file * 8 + rank); only
                                     // meaningful when the header says one is stored
    int16_t moveNumber = 0;          // move number of the start position (1..256); ditto
};

// A new empty record with its own cleared header; the caller releases it (freeGameRecord).
// An exhausted heap ends the run here and in readGameRecord ("Fatal: Out of memory").
GameRecord *newGameRecord();
// Releases the record, its buffers and its header; nullptr is ignored.
void freeGameRecord(GameRecord *record);
// A record owned by one scope: released with freeGameRecord on every way out of it.
using OwnedGameRecord = Owner<GameRecord, freeGameRecord>;
// Empties the buffers, clears the header and sets the lengths to 0; board and moveNumber
// keep their old values. The buffers keep their memory for the next read.
void resetGameRecord(GameRecord *record);
// Reads game n of base (opened for reading) into record and unscrambles it. Returns the
// stored size of the record, or 0 with the error state set: 6 for n out of range, 7 when the
// .cbf cannot be positioned, 8 to 13 for a short header, text, move, annotation, position or
// move-number part. The error context is set to base, no game, n.
int32_t readGameRecord(GameRecord *record, CBase *base, int32_t n);
