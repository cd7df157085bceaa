/*
 * Checks how one game record is read from a database pair into a record object that can be reused.
 * Each test writes the files by hand or through the fixture builder, opens them and passes a game
 * number counted from 1 to readGameRecord, which returns the record's size in bytes, or 0 with the
 * reason in errorState. The parts lie in the order header, text, moves, annotations, position,
 * move number. The error state is shared by all tests, so they clear it before reading.
 */
#include "records.h"

#include <gtest/gtest.h>

using fixture::Bytes;

namespace {

// The hand-worked record of "X-Y", "Lo", 1990, 1-0, 1.e4 e5 2.Nf3 (see the builder's test).
const Bytes KnownRecord = {0x65, 0x17, 0x07, 0xA9, 0x8C, 0x87, 0xD7, 0x9D, 0xDF, 0xF5, 0xA7,
                           0x9E, 0x2D, 0x65, 0xE7, 0xB8, 0xDE, 0x61, 0x60, 0x0B, 0x57, 0xDC};

std::string asText(const Bytes &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A pair written byte by byte: one record at offset 0 of the given size in the index.
void writeOneGamePair(const TempDir &dir, const Bytes &cbf) {
    writeFile(dir.file("db.cbf"), asText(cbf));
    // The closing index value is the record size plus 2, so 22 bytes give 24 and 47 bytes give 49.
    // It is written as a single byte, which limits the record to 253 bytes.
    uint8_t end = static_cast<uint8_t>(cbf.size() + 2);
    // The length 11 has to be given because the literal contains zero bytes, and a conversion
    // without it would stop at the first one.
    writeFile(dir.file("db.cbi"),
              std::string("\0\0\0\x02\0\0\0\x02\0\0\0", 11) + static_cast<char>(end));
}

TEST(ReadGameRecord, HandWrittenRecord) {
    startClean();
    TempDir dir;
    writeOneGamePair(dir, KnownRecord);
    CBase *base = openCBase(dir.file("db").c_str(), "r");
    OwnedGameRecord record = makeRecord();
    // 14 header bytes, 5 text bytes and 3 move bytes.
    EXPECT_EQ(readGameRecord(record.get(), base, 1), 22);
    EXPECT_FALSE(isError());
    EXPECT_EQ(errorState.gameNumber, 1);
    const Header *h = record->header;
    // Byte 0 is 0x65, and 0x65 XOR its key 63 is 0x5A = 90, counted from 1900.
    EXPECT_EQ(yearHeader(h), 1990);
    EXPECT_EQ(h->resultCode, 2);
    EXPECT_EQ(h->flags2, 0);
    EXPECT_EQ(movesHeader(h), 2);
    EXPECT_EQ(record->textLength, 5);
    // The last text byte has key 15 and each byte before it three times the next key modulo 256:
    // 15, 45, 135, 149, 191. So 0x60 XOR 15 is 'o' and 0xE7 XOR 191 is 'X'.
    EXPECT_EQ(asText(record->text), "X-YLo");
    EXPECT_EQ(record->moveLength, 3);
    // The first move byte is stored as it is. The second is 0x57 XOR 92 = 0x0B, the third 0xDC XOR
    // 196 = 0x18.
    EXPECT_EQ(record->moveData, (Bytes{0x0B, 0x0B, 0x18}));
    EXPECT_EQ(record->commentLength, 0);
    EXPECT_TRUE(record->comments.empty());
    closeCBase(base);
}

TEST(ReadGameRecord, HandWrittenStartPosition) {
    startClean();
    // Header: no year, result 3, move field 1, flags1 bit 0, flags2 stored as 0 XOR 14.
    Bytes plain = {127, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0x01, 14, 0, 0};
    const uint8_t keys[14] = {63, 21, 7, 173, 143, 133, 215, 157, 223, 245, 167, 141, 47, 101};
    Bytes cbf;
    for (size_t i = 0; i < 14; ++i) cbf.push_back(plain[i] ^ keys[i]);
    // Two squares share a byte, the first in the high half: 0x15 holds 1 for a1 and 5 for b1, and
    // 0xD9 holds 13 for g8 and 9 for h8.
    Bytes position(32, 0);
    position[0] = 0x15;
    position[31] = 0xD9;
    cbf.insert(cbf.end(), position.begin(), position.end());
    cbf.push_back(0); // move number 1
    TempDir dir;
    writeOneGamePair(dir, cbf);
    CBase *base = openCBase(dir.file("db").c_str(), "r");
    OwnedGameRecord record = makeRecord();
    // 14 header bytes, 32 position bytes and 1 byte for the move number; move field 1 means that
    // no move bytes follow.
    EXPECT_EQ(readGameRecord(record.get(), base, 1), 47);
    EXPECT_FALSE(isError());
    EXPECT_EQ(initialPositionHeader(record->header), 0);
    EXPECT_EQ(record->moveNumber, 1);
    // The board is indexed by 8 * file + rank, while the stored bytes run along the ranks. So b1,
    // the second stored square, lands at 8, and g8 at 6 * 8 + 7 = 55.
    std::array<uint8_t, 64> expected{};
    expected[0] = 1;   // a1 white king
    expected[8] = 5;   // b1 white rook
    expected[55] = 13; // g8 black rook
    expected[63] = 9;  // h8 black king
    EXPECT_EQ(record->board, expected);
    closeCBase(base);
}

TEST(ReadGameRecord, EmptyPartsAndMoveFields) {
    startClean();
    OpenDatabase db({{}, {.setup = "8/8/8/8/8/8/8/K6k w - - 255 256"}, {.moves = "e2e4"}});
    OwnedGameRecord record = makeRecord();
    EXPECT_EQ(readGameRecord(record.get(), db.base(), 1), 14);
    EXPECT_EQ(record->moveLength, 0);
    EXPECT_EQ(readGameRecord(record.get(), db.base(), 2), 47);
    // The stored byte is the move number minus one, so 256 is the largest that fits and the field
    // in the record must be wider than a byte.
    EXPECT_EQ(record->moveNumber, 256);
    // Move field 2: the single move byte is stored plain.
    EXPECT_EQ(readGameRecord(record.get(), db.base(), 3), 15);
    EXPECT_EQ(record->moveData, (Bytes{0x0B}));
    EXPECT_FALSE(isError());
}

TEST(ReadGameRecord, ReadsInAnyOrder) {
    startClean();
    OpenDatabase db({{.players = "A-B", .moves = "e2e4 e7e5"},
                     {.players = "C-D", .moves = "d2d4"},
                     {.players = "E-F", .moves = "c2c4"}});
    OwnedGameRecord record = makeRecord();
    // Jumping back, forward and to the same game again shows that a read does not depend on where
    // the last one left the file.
    for (int n : {3, 1, 2, 2, 3}) {
        ASSERT_GT(readGameRecord(record.get(), db.base(), n), 0) << n;
        std::string expected(1, static_cast<char>('A' + 2 * (n - 1)));
        EXPECT_EQ(asText(record->text).substr(0, 1), expected) << n;
    }
}

TEST(ReadGameRecord, GameNumberOutOfRange) {
    startClean();
    OpenDatabase db({{.moves = "e2e4"}});
    OwnedGameRecord record = makeRecord();
    // With one game in the file only 1 is valid; 2 is the first number past the end.
    for (int n : {0, -1, 2}) {
        EXPECT_EQ(readGameRecord(record.get(), db.base(), n), 0);
        EXPECT_EQ(errorState.code, ErrorGameRange) << n;
        EXPECT_EQ(errorState.gameNumber, n);
        clearError();
    }
}

// One game with every part: header 14, text 5, moves 3, annotations 3 (FF 01 FF), position
// 32, move number 1.
fixture::GameDescription fullGame(int keep) {
    // A keep of -1 leaves the record whole at 58 bytes; other values cut it to that many bytes.
    return {.players = "X-Y",
            .source = "Lo",
            .setup = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
            .moves = "e2e4 $1 e7e5 g1f3",
            .keep = keep};
}

TEST(ReadGameRecord, EachShortPartHasItsOwnCode) {
    // Apart from 0, each cut falls one byte short of a part's end; the ends are 14, 19, 22, 25, 57
    // and 58.
    const std::pair<int, int16_t> cases[] = {
        {0, ErrorHeaderRead}, // the offset is the end of the file
        {13, ErrorHeaderRead},   {18, ErrorTextRead},     {21, ErrorMovesRead},
        {24, ErrorCommentsRead}, {56, ErrorPositionRead}, {57, ErrorMoveNumberRead},
    };
    ASSERT_EQ(fixture::encodeGame(fullGame(-1)).size(), 58u);
    for (auto [keep, code] : cases) {
        // Each pass leaves an error pending, so it is cleared before the next database is opened
        // and read.
        startClean();
        OpenDatabase db({fullGame(keep)});
        OwnedGameRecord record = makeRecord();
        EXPECT_EQ(readGameRecord(record.get(), db.base(), 1), 0) << keep;
        EXPECT_EQ(errorState.code, code) << keep;
    }
    startClean();
    OpenDatabase whole({fullGame(-1)});
    OwnedGameRecord record = makeRecord();
    EXPECT_EQ(readGameRecord(record.get(), whole.base(), 1), 58);
    EXPECT_FALSE(isError());
}

TEST(ReadGameRecord, CutInsideTheAnnotationsLeavesTextAndMovesScrambled) {
    startClean();
    fixture::GameDescription game{.players = "X-Y",
                                  .source = "Lo",
                                  .moves = "e2e4 e7e5 g1f3 {Long comment}",
                                  .keep = 14 + 5 + 3 + 6};
    OpenDatabase db({game});
    OwnedGameRecord record = makeRecord();
    EXPECT_EQ(readGameRecord(record.get(), db.base(), 1), 0);
    EXPECT_EQ(errorState.code, ErrorCommentsRead);
    // These are bytes 14 to 18 of KnownRecord, still scrambled: text and moves are decoded only
    // once the annotations have been read, so a failed read must not be used as a game.
    EXPECT_EQ(record->text, (Bytes{0xE7, 0xB8, 0xDE, 0x61, 0x60}));
    EXPECT_EQ(record->moveData[0], 0x0B);
    EXPECT_EQ(record->moveData[1], 0x0B ^ 92);
    // The buffer has the size the header announces, even though just 6 bytes of that part are in
    // the file.
    EXPECT_EQ(record->comments.size(), record->commentLength);
}

TEST(ReadGameRecord, OffsetBehindTheEndOfTheFile) {
    startClean();
    OpenDatabase db({{.moves = "e2e4", .offset = 1000}});
    OwnedGameRecord record = makeRecord();
    EXPECT_EQ(readGameRecord(record.get(), db.base(), 1), 0);
    EXPECT_EQ(errorState.code, ErrorHeaderRead);
}

TEST(ReadGameRecord, HeaderAnnouncingMoreThanTheFileHolds) {
    startClean();
    // Move field 0 announces 65535 move bytes.
    OpenDatabase db({{.moves = "e2e4", .headerBytes = {{2, 0}, {3, 0}}}, {.moves = "d2d4"}});
    OwnedGameRecord record = makeRecord();
    EXPECT_EQ(readGameRecord(record.get(), db.base(), 1), 0);
    EXPECT_EQ(errorState.code, ErrorMovesRead);
    // The 16-bit length is the move field minus one, so 0 wraps to 65535, and the buffer is sized
    // before the read fails.
    EXPECT_EQ(record->moveData.size(), 65535u);
    clearError();
    // The reused record reads the next game normally.
    EXPECT_EQ(readGameRecord(record.get(), db.base(), 2), 15);
    EXPECT_FALSE(isError());
    EXPECT_EQ(record->moveData, (Bytes{0x09}));
}

TEST(GameRecord, ResetKeepsTheStartPosition) {
    OwnedGameRecord record = makeRecord();
    record->board[3] = 7;
    record->moveNumber = 9;
    record->text = {1, 2};
    record->textLength = 2;
    record->header->moves = 4;
    // The reset clears the text and the header but not the board or the move number, so these two
    // can still hold an earlier game's values.
    resetGameRecord(record.get());
    EXPECT_TRUE(record->text.empty());
    EXPECT_EQ(record->textLength, 0);
    EXPECT_EQ(record->header->moves, 0);
    EXPECT_EQ(record->board[3], 7);
    EXPECT_EQ(record->moveNumber, 9);
}

} // namespace
