// The 14-byte header that begins every game record: its unscrambling and its fields.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of a stored header.
constexpr size_t HeaderSize = 14;

// The decoded header of one game record; every field as stored, flags2 already corrected.
struct Header {
    uint8_t yearCode = 0;       // year - 1900 as a signed byte; 127 means no year
    uint8_t resultCode = 0;     // the result code as stored
    uint16_t moveField = 0;     // number of move bytes + 1
    uint8_t playersByte = 0;    // bits 0-5 players length, bits 6-7 ECO bits 5-6
    uint8_t sourceByte = 0;     // bits 0-5 source length, bits 6-7 ECO bits 7-8
    uint16_t commentLength = 0; // number of annotation bytes
    uint8_t eloWhiteCode = 0;   // 0 none, else rating = code * 5 + 1600
    uint8_t eloBlackCode = 0;   // the same for Black
    uint8_t flags1 = 0;         // start position, ECO bits or side/castling, marked, deleted
    uint8_t flags2 = 0;         // ECO sub-code or en passant, bit 6 the flags2 flag
    uint8_t moves = 0;          // number of main-line moves
};

// A new cleared header, owned by the caller (freeHeader); an exhausted heap ends the run.
Header *newHeader();
// Releases a header made by newHeader; nullptr is ignored.
void freeHeader(Header *header);
// Sets every field to 0.
void resetHeader(Header *header);
// Unscrambles the 14 raw bytes in place and fills the header from them; cannot fail.
void decodeHeader(Header *header, uint8_t *raw);

// 1 when the game starts from the initial position (flags1 bit 0 clear), 0 when a start
// position is stored behind the annotation bytes.
int16_t initialPositionHeader(const Header *header);
// flags1 bit 7 (the deleted flag), as 0 or non-zero.
int16_t deletedHeader(const Header *header);
// flags1 bit 6 (the marked flag), as 0 or non-zero.
int16_t markedHeader(const Header *header);
// flags2 bit 6 (the flags2 flag), as 0 or non-zero.
int16_t flags2Header(const Header *header);
// The year, 0 when the header gives none (yearCode 127).
int16_t yearHeader(const Header *header);
// White's rating, 0 when the header gives none.
int16_t eloWhiteHeader(const Header *header);
// Black's rating, 0 when the header gives none.
int16_t eloBlackHeader(const Header *header);
// Number of move bytes: moveField - 1 in 16 bits (so 65535 for a moveField of 0).
uint16_t moveLengthHeader(const Header *header);
// Length of the players text, 0..63.
int16_t playersLengthHeader(const Header *header);
// Length of the source text, 0..63.
int16_t sourceLengthHeader(const Header *header);
// Number of annotation bytes.
uint16_t commentLengthHeader(const Header *header);
// Number of main-line moves, 0..255.
int16_t movesHeader(const Header *header);
// The ECO code ("B55", "B55/69", empty for none or a set-up game) in a static buffer that
// the next call overwrites.
const char *ecoHeader(const Header *header);
