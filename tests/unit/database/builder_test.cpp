// The fixture builder against bytes worked out by hand from the record format.
#include "fixture/builder.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <stdexcept>

using fixture::Bytes;

namespace {

TEST(Builder, ScramblesAKnownGameToHandWorkedBytes) {
    // Header 5A 02 00 04 03 02 00 00 00 00 00 13 02 00 (flags2 0 stored as 0 XOR 19), each byte
    // XORed with its key 63 21 7 173 143 133 215 157 223 245 167 141 47 101; text "X-YLo"
    // with the keys 191 149 135 45 15; moves 0B 0B 18 with the keys -, 92, 196.
    fixture::GameDescription game{.players = "X-Y",
                                  .source = "Lo",
                                  .year = 1990,
                                  .result = fixture::WhiteWins,
                                  .moves = "e2e4 e7e5 g1f3"};
    Bytes expected = {0x65, 0x17, 0x07, 0xA9, 0x8C, 0x87, 0xD7, 0x9D, 0xDF, 0xF5, 0xA7,
                      0x9E, 0x2D, 0x65, 0xE7, 0xB8, 0xDE, 0x61, 0x60, 0x0B, 0x57, 0xDC};
    EXPECT_EQ(fixture::encodeGame(game), expected);
}

TEST(Builder, ScramblingKeys) {
    Bytes text(5, 0);
    fixture::scrambleText(text);
    EXPECT_EQ(text, (Bytes{191, 149, 135, 45, 15}));
    Bytes two(2, 0);
    fixture::scrambleText(two);
    EXPECT_EQ(two, (Bytes{18, 6}));
    Bytes moves(3, 0);
    fixture::scrambleMoves(moves);
    EXPECT_EQ(moves, (Bytes{0, 92, 196}));
    Bytes one = {0x0B};
    fixture::scrambleMoves(one);
    EXPECT_EQ(one, (Bytes{0x0B}));
}

struct MovesCase {
    const char *text;
    Bytes bytes;
};

TEST(Builder, EncodesTheGeneratorsOrdinals) {
    const MovesCase cases[] = {
        {"e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1",
         {0x0B, 0x0B, 0x18, 0x06, 0x10, 0x02, 0x07, 0x1D, 0x10}},
        {"e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O",
         {0x0B, 0x0B, 0x18, 0x06, 0x10, 0x02, 0x07, 0x1D, 0x10}},
        {"a2a4 h7h6 a4a5 h6h5 b1c3", {0x01, 0x14, 0x03, 0x11, 0x07}},
        {"Nf3 d5 g3 d4 Bg2 c5 O-O e6", {0x0F, 0x09, 0x13, 0x0F, 0x0C, 0x08, 0x0B, 0x17}},
        {"#11 #11 #24", {0x0B, 0x0B, 0x18}},
        {"e2e4 #0xFF #0x80", {0x0B, 0xFF, 0x80}},
        {"e2e4 e7e5 (c7c5 g1f3 (b1c3)) (e7e6) g1f3",
         {0x0B, 0x0B, 0xFF, 0x07, 0x19, 0xFF, 0x04, 0x80, 0x80, 0xFF, 0x0C, 0x80, 0x18}},
    };
    for (const MovesCase &c : cases) {
        fixture::EncodedMoves encoded = fixture::encodeMoves(c.text);
        EXPECT_EQ(encoded.moveBytes, c.bytes) << c.text;
        EXPECT_TRUE(encoded.annotationBytes.empty()) << c.text;
    }
    fixture::EncodedMoves tree = fixture::encodeMoves("e4 e5 (c5 Nf3 (Nc3)) (e6) Nf3");
    EXPECT_TRUE(tree.variations);
    EXPECT_EQ(tree.mainLinePlies, 3);
    EXPECT_EQ(tree.whiteMoves, 2);
}

TEST(Builder, AnnotationRecords) {
    fixture::EncodedMoves encoded =
        fixture::encodeMoves("e2e4 $1 e7e5 {AB} g1f3 $p5 $a3 b8c6 {} g2g3 {x\\x04\\}} $l1");
    // After 1.e4 e5 2.Nf3 Nc6 White's list runs ... 17 Bf1-a6, 18 Nf3-d4, ..., 22 Nf3-g5, 23 g2-g4,
    // 24 g2-g3.
    EXPECT_EQ(encoded.moveBytes, (Bytes{0x8B, 0x8B, 0x98, 0x86, 0x98}));
    EXPECT_EQ(encoded.annotationBytes,
              (Bytes{0xFF, 0x01,                                     // e4: move evaluation only
                     0xFF, 0x00, 0x00, 0x00, 0x02, 0x41, 0x42,       // e5: comment "AB"
                     0xFF, 0x00, 0x05, 0x03,                         // Nf3: position, additional
                     0xFF, 0x00, 0x00, 0x00, 0x01,                   // Nc6: empty comment
                     0xFF, 0x00, 0x00, 0x00, 0x01, 0x78, 0x04, 0x7D, // g3: length byte lies
                     0xFF}));
}

TEST(Builder, HeaderFields) {
    fixture::GameDescription game{.players = "Ab",
                                  .source = "Cde",
                                  .year = 1772,
                                  .result = 39,
                                  .eloWhite = 2875,
                                  .eloBlack = 1605,
                                  .eco = "B55/69",
                                  .deleted = true,
                                  .marked = true,
                                  .flags2 = true,
                                  .moves = "e4",
                                  .moveCount = 7};
    // eco 156: flags1 bits 1-5 = 28, sourceByte bit 6; sub 69: flags2 0x85, and the flag.
    EXPECT_EQ(fixture::plainHeader(game),
              (Bytes{0x80, 39, 0x00, 0x02, 0x02, 0x43, 0x00, 0x00, 255, 1, 0xF8, 0xC5, 7, 0x00}));
}

TEST(Builder, SetUpPosition) {
    fixture::GameDescription game{.setup = "6rk/8/8/8/8/8/8/KR6 b KQkq e3 0 12"};
    Bytes record = fixture::encodeGame(game);
    ASSERT_EQ(record.size(), 14u + 33u);
    EXPECT_EQ(record[14], 0x15); // a1 king, b1 rook
    EXPECT_EQ(record[45], 0xD9); // g8 black rook, h8 black king
    EXPECT_EQ(record[46], 11);   // move 12
    Bytes header = fixture::plainHeader(game);
    EXPECT_EQ(header[10], 0x3F); // start position, Black to move, all castling bits
    EXPECT_EQ(header[11], 0x05); // en passant on the e-file
    EXPECT_EQ(header[0], 127);   // no year
    EXPECT_EQ(header[1], 3);     // no result
}

TEST(Builder, DatabaseIndex) {
    TempDir dir;
    fixture::writeDatabase(
        dir.file("two"),
        {{.moves = "e2e4"}, {.moves = "d2d4", .gapBefore = 3, .indexDeleted = true}});
    // Records of 15 bytes each, the second behind 3 filler bytes: offsets 0 and 18.
    std::string cbi = readFile(dir.file("two.cbi"));
    EXPECT_EQ(cbi, std::string("\0\0\0\x03"
                               "\0\0\0\x02"
                               "\x80\0\0\x15"
                               "\0\0\0\x24",
                               16));
    EXPECT_EQ(readFile(dir.file("two.cbf")).size(), 33u);

    fixture::writeDatabase(dir.file("empty"), {});
    EXPECT_EQ(readFile(dir.file("empty.cbi")), std::string("\0\0\0\x01\0\0\0\x01", 8));
    EXPECT_EQ(readFile(dir.file("empty.cbf")), "");
}

TEST(Builder, RefusesWhatItCannotWrite) {
    EXPECT_THROW(fixture::encodeMoves("e2e5"), std::invalid_argument);
    EXPECT_THROW(fixture::encodeMoves("Nd2"), std::invalid_argument);
    EXPECT_THROW(fixture::encodeMoves("e2e4 (e7e5"), std::invalid_argument);
    EXPECT_THROW(fixture::encodeMoves("#0x05 e2e4", "8/8/8/P7/8/8/8/K6k w - - 0 1"),
                 std::invalid_argument);
    EXPECT_THROW(fixture::encodeGame({.players = std::string(64, 'a')}), std::invalid_argument);
    EXPECT_THROW(fixture::encodeGame({.eloWhite = 1603}), std::invalid_argument);
    EXPECT_THROW(fixture::encodeGame({.eco = "B55/40"}), std::invalid_argument);
}

} // namespace
