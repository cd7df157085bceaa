/*
 * Unscrambles the 14 raw bytes of a game header into a Header and derives usable values from its
 * packed fields. decodeHeader has to run first, as the accessors only mask, shift or scale what it
 * stored. Several bytes serve two purposes: bits 1 to 5 of flags1 belong to the ECO code in a game
 * from the initial position, but to side to move and castling in a set-up game, so bit 0 decides
 * how they are read.
 */
#include "database/header.h"

#include "core/run.h"

#include <new>
#include <string>

Header *newHeader() {
    Header *header = new (std::nothrow) Header{};
    if (header == nullptr) fatalOutOfMemory();
    return header;
}

void freeHeader(Header *header) {
    delete header;
}

void resetHeader(Header *header) {
    *header = Header{};
}

void decodeHeader(Header *header, uint8_t *raw) {
    // The key runs from the last byte to the first: byte 13 gets 101, byte 12 gets 303 mod 256 =
    // 47, byte 11 gets 141. As this is an xor in place, a second pass over the same bytes would
    // scramble them again.
    uint8_t key = 101;
    for (int i = static_cast<int>(HeaderSize) - 1; i >= 0; --i) {
        raw[i] ^= key;
        key = static_cast<uint8_t>(key * 3);
    }
    header->yearCode = raw[0];
    header->resultCode = raw[1];
    header->moveField = static_cast<uint16_t>(raw[2] << 8 | raw[3]);
    header->playersByte = raw[4];
    header->sourceByte = raw[5];
    header->commentLength = static_cast<uint16_t>(raw[6] << 8 | raw[7]);
    header->eloWhiteCode = raw[8];
    header->eloBlackCode = raw[9];
    header->flags1 = raw[10];
    // The stored byte is further masked with the text lengths and the header size.
    header->flags2 = static_cast<uint8_t>(raw[11] ^ ((raw[4] & 0x3F) + (raw[5] & 0x3F) + 14));
    header->moves = raw[12];
}

int16_t initialPositionHeader(const Header *header) {
    return (header->flags1 & 0x01) ? 0 : 1;
}

int16_t deletedHeader(const Header *header) {
    return header->flags1 & 0x80;
}

int16_t markedHeader(const Header *header) {
    return header->flags1 & 0x40;
}

int16_t flags2Header(const Header *header) {
    return header->flags2 & 0x40;
}

int16_t yearHeader(const Header *header) {
    // Tested before the signed conversion, which would turn 127 into 2027. Code 95 gives 1995, and
    // code 200 is -56, so 1844.
    if (header->yearCode == 127) return 0;
    return static_cast<int16_t>(static_cast<int8_t>(header->yearCode) + 1900);
}

namespace {

int16_t elo(uint8_t code) {
    // Code 1 gives 1605 and code 255 gives 2875; 1600 itself cannot be expressed.
    return code == 0 ? 0 : static_cast<int16_t>(code * 5 + 1600);
}

} // namespace

int16_t eloWhiteHeader(const Header *header) {
    return elo(header->eloWhiteCode);
}

int16_t eloBlackHeader(const Header *header) {
    return elo(header->eloBlackCode);
}

uint16_t moveLengthHeader(const Header *header) {
    return static_cast<uint16_t>(header->moveField - 1);
}

int16_t playersLengthHeader(const Header *header) {
    return header->playersByte & 0x3F;
}

int16_t sourceLengthHeader(const Header *header) {
    return header->sourceByte & 0x3F;
}

uint16_t commentLengthHeader(const Header *header) {
    return header->commentLength;
}

int16_t movesHeader(const Header *header) {
    return header->moves;
}

const char *ecoHeader(const Header *header) {
    static std::string ecoBuffer;
    ecoBuffer.clear();
    if (!initialPositionHeader(header)) return ecoBuffer.c_str();
    // Nine bits from three bytes: flags1 supplies bits 0 to 4, playersByte 5 and 6, sourceByte 7
    // and 8. The number counts from 1, with 0 for none, so 156 becomes 155 below: letter B, number
    // 55.
    unsigned eco = (header->playersByte & 0xC0u) >> 1 | (header->sourceByte & 0xC0u) << 1 |
                   (header->flags1 & 0x3Eu) >> 1;
    unsigned sub = (header->flags2 & 0x1Fu) | (header->flags2 & 0x80u) >> 1;
    if (eco == 0) return ecoBuffer.c_str();
    unsigned number = (eco - 1) % 100;
    ecoBuffer += static_cast<char>('A' + (eco - 1) / 100);
    ecoBuffer += static_cast<char>('0' + number / 10);
    ecoBuffer += static_cast<char>('0' + number % 10);
    if (sub != 0) {
        ecoBuffer += '/';
        ecoBuffer += static_cast<char>('0' + sub / 10);
        ecoBuffer += static_cast<char>('0' + sub % 10);
    }
    return ecoBuffer.c_str();
}
