/*
 * Checks how the 14 scrambled header bytes become a Header and what the accessor functions make of
 * its fields. decodeHeader removes a fixed key by XOR, in the caller's buffer, then corrects
 * flags2 by the text lengths. The helper decodePlain does the reverse first, so that most tests
 * can state the plain bytes they mean. Several accessors pick bits out of shared bytes: the ECO
 * number, for example, is spread over three of them.
 */
#include "database/header.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// The key of each header byte, byte 0 first: 101 times 3 from the last byte down.
constexpr std::array<uint8_t, 14> Keys = {63,  21,  7,   173, 143, 133, 215,
                                          157, 223, 245, 167, 141, 47,  101};

// Decodes a header given as the reader sees it after unscrambling; byte 11 is the flags2
// value after its length correction.
Header decodePlain(std::array<uint8_t, 14> plain) {
    // The correction is taken from the plain bytes 4 and 5, so it has to come before the key is
    // applied. XOR undoes itself: lengths 20 and 30 give 20 + 30 + 14 = 64, and the decoder
    // applies the same 64 again.
    plain[11] ^= static_cast<uint8_t>((plain[4] & 0x3F) + (plain[5] & 0x3F) + 14);
    for (size_t i = 0; i < 14; ++i) plain[i] ^= Keys[i];
    Header header;
    decodeHeader(&header, plain.data());
    return header;
}

Header withByte(size_t index, uint8_t value) {
    // The other 13 bytes decode to zero, so a test sees the effect of one byte alone.
    std::array<uint8_t, 14> plain{};
    plain[index] = value;
    return decodePlain(plain);
}

TEST(DecodeHeader, ZeroBytesDecodeToTheKeyStream) {
    std::array<uint8_t, 14> raw{};
    Header header;
    decodeHeader(&header, raw.data());
    EXPECT_EQ(raw, Keys); // unscrambled in place
    EXPECT_EQ(header.yearCode, 63);
    EXPECT_EQ(header.resultCode, 21);
    // Two-byte fields have their high byte first.
    EXPECT_EQ(header.moveField, 7 * 256 + 173);
    EXPECT_EQ(header.playersByte, 143);
    EXPECT_EQ(header.sourceByte, 133);
    EXPECT_EQ(header.commentLength, 215 * 256 + 157);
    EXPECT_EQ(header.eloWhiteCode, 223);
    EXPECT_EQ(header.eloBlackCode, 245);
    EXPECT_EQ(header.flags1, 167);
    // 141 XOR (15 + 5 + 14)
    EXPECT_EQ(header.flags2, 0xAF);
    EXPECT_EQ(header.moves, 47);
    EXPECT_EQ(yearHeader(&header), 1963);
    // The low six bits of the byte are the length: 143 AND 63 is 15, and 133 AND 63 is 5.
    EXPECT_EQ(playersLengthHeader(&header), 15);
    EXPECT_EQ(sourceLengthHeader(&header), 5);
    // The move field is 7 * 256 + 173 = 1965, one more than the number of move bytes.
    EXPECT_EQ(moveLengthHeader(&header), 1964);
    EXPECT_EQ(commentLengthHeader(&header), 55197);
    // A rating is 1600 + 5 * code, here 1600 + 5 * 223 = 2715.
    EXPECT_EQ(eloWhiteHeader(&header), 2715);
    EXPECT_EQ(eloBlackHeader(&header), 2825);
    // The sense is inverted: 0 means that a start position is stored, which is bit 0 of flags1.
    // 167 is 0xA7, so bit 7 (deleted) is set as well and bit 6 (marked) is clear.
    EXPECT_EQ(initialPositionHeader(&header), 0);
    EXPECT_NE(deletedHeader(&header), 0);
    EXPECT_EQ(markedHeader(&header), 0);
    EXPECT_EQ(flags2Header(&header), 0);
    EXPECT_EQ(movesHeader(&header), 47);
    EXPECT_STREQ(ecoHeader(&header), ""); // a start position is stored
}

TEST(DecodeHeader, Years) {
    // The code is a signed byte added to 1900, so 0x80 is -128 and gives 1772. 0x7F is set aside
    // for an unknown year and gives 0.
    const std::pair<uint8_t, int> cases[] = {{0x00, 1900}, {0x5A, 1990}, {0x7E, 2026},
                                             {0x7F, 0},    {0x80, 1772}, {0xFF, 1899}};
    for (auto [code, year] : cases) {
        Header header = withByte(0, code);
        EXPECT_EQ(yearHeader(&header), year) << int(code);
    }
}

TEST(DecodeHeader, Ratings) {
    // Code 0 means no rating and gives 0, not 1600.
    const std::pair<uint8_t, int> cases[] = {{0, 0}, {1, 1605}, {80, 2000}, {255, 2875}};
    for (auto [code, rating] : cases) {
        Header white = withByte(8, code);
        Header black = withByte(9, code);
        EXPECT_EQ(eloWhiteHeader(&white), rating) << int(code);
        EXPECT_EQ(eloBlackHeader(&black), rating) << int(code);
        EXPECT_EQ(eloBlackHeader(&white), 0);
    }
}

TEST(DecodeHeader, FlagsAndLengths) {
    std::array<uint8_t, 14> plain{};
    plain[2] = 0x01;
    plain[3] = 0x02; // move field 258
    // The two high bits belong to the ECO number and must not count towards the length of 63.
    plain[4] = 0xC0 | 63;
    plain[5] = 0x40 | 1;
    plain[6] = 0x12;
    plain[7] = 0x34;
    plain[10] = 0xC0; // deleted and marked
    plain[11] = 0x40; // the flags2 flag
    plain[12] = 255;
    Header header = decodePlain(plain);
    EXPECT_EQ(moveLengthHeader(&header), 257);
    EXPECT_EQ(playersLengthHeader(&header), 63);
    EXPECT_EQ(sourceLengthHeader(&header), 1);
    EXPECT_EQ(commentLengthHeader(&header), 0x1234);
    EXPECT_NE(deletedHeader(&header), 0);
    EXPECT_NE(markedHeader(&header), 0);
    EXPECT_NE(flags2Header(&header), 0);
    EXPECT_EQ(initialPositionHeader(&header), 1);
    EXPECT_EQ(movesHeader(&header), 255);
}

TEST(DecodeHeader, MoveFieldZeroMeans65535MoveBytes) {
    Header header = withByte(2, 0);
    EXPECT_EQ(moveLengthHeader(&header), 65535);
}

TEST(DecodeHeader, Flags2LengthCorrection) {
    // Stored 0x40 with players length 20 and source length 30: 0x40 XOR 64 = 0.
    std::array<uint8_t, 14> raw{};
    // The bytes are scrambled here by hand, because decodePlain would apply the very correction
    // under test.
    raw[4] = 20;
    raw[5] = 30;
    raw[11] = 0x40;
    for (size_t i = 0; i < 14; ++i) raw[i] ^= Keys[i];
    Header header;
    decodeHeader(&header, raw.data());
    EXPECT_EQ(header.flags2, 0x00);
}

// ECO bits: flags1 bits 1-5, playersByte bits 6-7, sourceByte bits 6-7; sub-code in flags2.
struct EcoCase {
    uint8_t flags1, playersByte, sourceByte, flags2;
    const char *text;
};

TEST(EcoHeader, Texts) {
    // The ECO number counts from 1 at A00. In the third row 0x38 gives 28 and 0x40 gives 128,
    // together 156; 155 steps after A00 is B55. In flags2 the low five bits are the sub-code and
    // bit 7 adds 64, so 0x85 gives 5 + 64 = 69.
    const EcoCase cases[] = {
        {0x00, 0x00, 0x00, 0x00, ""},       // eco 0: none
        {0x02, 0x00, 0x00, 0x00, "A00"},    // eco 1
        {0x38, 0x00, 0x40, 0x00, "B55"},    // eco 156
        {0x38, 0x00, 0x40, 0x85, "B55/69"}, // sub 5 | 64
        {0x38, 0x00, 0x40, 0x40, "B55"},    // the flags2 flag is no sub-code
        {0x38, 0x00, 0x40, 0x1F, "B55/31"},
        {0x28, 0xC0, 0xC0, 0x00, "E99"},    // eco 500 = 20 | 96 | 384
        {0x2A, 0xC0, 0xC0, 0x00, "F00"},    // eco 501
        {0x3E, 0xC0, 0xC0, 0x00, "F10"},    // eco 511
        {0x38, 0x00, 0x40, 0x9F, "B55/95"}, // the longest text
        {0x39, 0x00, 0x40, 0x85, ""},       // a start position is stored
        {0x3F, 0xC0, 0xC0, 0xFF, ""},
    };
    for (const EcoCase &c : cases) {
        std::array<uint8_t, 14> plain{};
        plain[4] = c.playersByte;
        plain[5] = c.sourceByte;
        plain[10] = c.flags1;
        plain[11] = c.flags2;
        Header header = decodePlain(plain);
        EXPECT_STREQ(ecoHeader(&header), c.text) << c.text;
    }
}

TEST(EcoHeader, NextCallOverwritesTheBuffer) {
    Header a = withByte(10, 0x02);
    Header none = withByte(10, 0x00);
    const char *first = ecoHeader(&a);
    // The text is compared before the next call, since the pointer is no copy owned by the caller;
    // a text needed for longer has to be copied.
    EXPECT_STREQ(first, "A00");
    EXPECT_STREQ(ecoHeader(&none), "");
}

TEST(Header, NewAndResetAreCleared) {
    Header *header = newHeader();
    EXPECT_EQ(header->moveField, 0);
    header->moveField = 9;
    header->flags1 = 1;
    resetHeader(header);
    EXPECT_EQ(header->moveField, 0);
    EXPECT_EQ(header->flags1, 0);
    // A cleared header does not announce zero move bytes: its move field of 0 reads as 65535, and
    // an empty move part needs field 1.
    EXPECT_EQ(moveLengthHeader(header), 65535);
    freeHeader(header);
}

} // namespace
