#include "chess/board.h"
#include "chess/move.h"
#include "database/decode.h"
#include "database/gameinfo.h"
#include "games/game.h"
#include "records.h"

#include <gtest/gtest.h>

using fixture::Bytes;

namespace {

// A record holding the given move and annotation bytes, and a game whose header said
// `moves` moves (plies provisionally twice that), as the header load leaves them.
struct Decoding {
    OwnedGameRecord record = makeRecord();
    OwnedGame game = OwnedGame(newGame());

    Decoding(const Bytes &moveBytes, int moves, const Bytes &comments = {}) {
        clearError();
        record->moveData = moveBytes;
        record->moveLength = static_cast<uint16_t>(moveBytes.size());
        record->comments = comments;
        record->commentLength = static_cast<uint16_t>(comments.size());
        game->moves = static_cast<int16_t>(moves);
        game->plies = static_cast<int16_t>(2 * moves);
    }
    int16_t decode() { return decodeMovesGameRecord(record.get(), game.get()); }
};

// Square of a name like "e4".
int sq(const char *name) {
    return (name[0] - 'a') * 8 + (name[1] - '1');
}

void expectMove(const Move *move, const char *from, const char *to, int promotion = 0) {
    ASSERT_NE(move, nullptr) << from << to;
    EXPECT_EQ(move->from, sq(from)) << from << to;
    EXPECT_EQ(move->to, sq(to)) << from << to;
    EXPECT_EQ(move->promotion, promotion) << from << to;
}

// The main line as "e2e4 e7e5 ...".
std::string line(const Move *move) {
    std::string text;
    for (; move != nullptr; move = move->next) {
        if (!text.empty()) text += ' ';
        text += static_cast<char>('a' + move->from / 8);
        text += static_cast<char>('1' + move->from % 8);
        text += static_cast<char>('a' + move->to / 8);
        text += static_cast<char>('1' + move->to % 8);
    }
    return text;
}

const Bytes RuyLopez = {0x0B, 0x0B, 0x18, 0x06, 0x10, 0x02, 0x07, 0x1D, 0x10};
const char *const RuyLopezLine = "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1";

TEST(DecodeMainLine, WorkedGame) {
    Decoding d(RuyLopez, 5);
    EXPECT_EQ(d.decode(), 1);
    EXPECT_FALSE(isError());
    EXPECT_EQ(line(d.game->mainLine), RuyLopezLine);
    EXPECT_EQ(d.game->plies, 9);
}

TEST(DecodeMainLine, WrongMoveCountInTheTreeDecoder) {
    // 8 provisional plies are fewer than 9 bytes: the tree decoder runs and counts 5.
    Decoding d(RuyLopez, 4);
    EXPECT_EQ(d.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorMoveCount);
    EXPECT_EQ(line(d.game->mainLine), RuyLopezLine);
    EXPECT_EQ(d.game->plies, 9);
}

TEST(DecodeMainLine, WrongMoveCountInTheMainLineDecoder) {
    Decoding d(RuyLopez, 6);
    EXPECT_EQ(d.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorMoveCount);
    EXPECT_EQ(d.game->plies, 9);
}

TEST(DecodeMainLine, NoMoves) {
    Decoding d({}, 0);
    EXPECT_EQ(d.decode(), 1);
    EXPECT_EQ(d.game->mainLine, nullptr);
    EXPECT_EQ(d.game->plies, 0);
}

TEST(DecodeMainLine, VariationBytesInAShortMoveDataAreAnError) {
    // 4 bytes are no more than twice the move count 2: the main-line decoder meets FF.
    Decoding d({0x0B, 0xFF, 0x0C, 0x80}, 2);
    EXPECT_EQ(d.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorVariation);
    EXPECT_EQ(line(d.game->mainLine), "e2e4");
    EXPECT_EQ(d.game->plies, 4); // untouched: the last byte was never reached
    Decoding e({0x0B, 0x80}, 1);
    EXPECT_EQ(e.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorVariation);
}

TEST(DecodeMainLine, OffBoardOrdinalLeavesAnEmptyLastNode) {
    // 1.a4 h6 2.a5 h5, then ordinal 5: the off-board candidate of the a5 pawn.
    Decoding d({0x01, 0x14, 0x03, 0x11, 0x05}, 3);
    EXPECT_EQ(d.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorMoves);
    const Move *last = d.game->mainLine;
    int count = 1;
    while (last->next != nullptr) last = last->next, ++count;
    EXPECT_EQ(count, 5);
    EXPECT_EQ(last->from, 0);
    EXPECT_EQ(last->to, 0);
    EXPECT_EQ(last->promotion, 0);
    Decoding q({0x01, 0x14, 0x03, 0x11, 0x07}, 3);
    EXPECT_EQ(q.decode(), 1);
    EXPECT_EQ(line(q.game->mainLine), "a2a4 h7h6 a4a5 h6h5 b1c3");
}

TEST(DecodeMainLine, OrdinalZeroAndBeyondTheList) {
    for (uint8_t ordinal : {0x00, 0x15, 0x7F}) {
        Decoding d({0x0B, ordinal}, 1);
        EXPECT_EQ(d.decode(), 0);
        EXPECT_EQ(errorState.code, ErrorMoves) << int(ordinal);
    }
}

TEST(DecodeMainLine, Annotations) {
    // e4 with move evaluation 1; e5 with all three and the comment "AB"; Nf3 plain.
    Decoding d({0x8B, 0x8B, 0x18}, 2, {0xFF, 0x01, 0xFF, 0x02, 0x05, 0x03, 0x02, 0x41, 0x42, 0xFF});
    EXPECT_EQ(d.decode(), 1);
    const Move *e4 = d.game->mainLine;
    const Move *e5 = e4->next;
    EXPECT_EQ(e4->moveEvaluation, 1);
    EXPECT_EQ(e4->comment, nullptr);
    EXPECT_EQ(e5->moveEvaluation, 2);
    EXPECT_EQ(e5->positionEvaluation, 5);
    EXPECT_EQ(e5->additionalEvaluation, 3);
    ASSERT_NE(e5->comment, nullptr);
    EXPECT_STREQ(e5->comment, "AB");
    expectMove(e5->next, "g1", "f3");
}

TEST(DecodeMainLine, AnnotationErrorOnMoveN) {
    // The second move's record does not start with FF.
    Decoding d({0x0B, 0x8B, 0x18}, 2, {0x01, 0x02});
    EXPECT_EQ(d.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorAnnotations);
    EXPECT_EQ(line(d.game->mainLine), "e2e4 e7e5");
    // The third move's comment has no closing FF within its length 2.
    Decoding c({0x8B, 0x0B, 0x98, 0x06}, 2,
               {0xFF, 0x01, 0xFF, 0x04, 0x00, 0x00, 0x02, 0x41, 0x42, 0x43, 0xFF});
    EXPECT_EQ(c.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorCommentEnd);
    EXPECT_EQ(line(c.game->mainLine), "e2e4 e7e5 g1f3");
    const Move *last = c.game->mainLine->next->next;
    EXPECT_EQ(last->moveEvaluation, 4);
    EXPECT_EQ(last->comment, nullptr);
}

TEST(DecodeMainLine, SetUpGameWithBlackToMove) {
    // The initial position with Black to move: 1...e5 2.e4 are ordinals 11 and 11.
    Decoding d({0x0B, 0x0B, 0x0B}, 2);
    d.game->startBoard = newBoard();
    d.game->startBoard->sideToMove = 1;
    EXPECT_EQ(d.decode(), 1); // (3 + 1) / 2 = 2 moves
    EXPECT_EQ(line(d.game->mainLine).substr(0, 9), "e7e5 e2e4");
    // The start board itself is not played on.
    EXPECT_EQ(d.game->startBoard->sideToMove, 1);
    EXPECT_EQ(d.game->startBoard->squares[sq("e7")], 14);
}

TEST(DecodeTree, WorkedExample) {
    Decoding d({0x0B, 0x0B, 0xFF, 0x07, 0x19, 0xFF, 0x04, 0x80, 0x80, 0xFF, 0x0C, 0x80, 0x18}, 2);
    EXPECT_EQ(d.decode(), 1);
    EXPECT_FALSE(isError());
    EXPECT_EQ(d.game->plies, 3);
    const Move *e4 = d.game->mainLine;
    expectMove(e4, "e2", "e4");
    EXPECT_EQ(e4->variation, nullptr);
    const Move *e5 = e4->next;
    expectMove(e5, "e7", "e5");
    expectMove(e5->next, "g1", "f3");
    EXPECT_EQ(e5->next->next, nullptr);
    const Move *c5 = e5->variation;
    expectMove(c5, "c7", "c5");
    const Move *nf3 = c5->next;
    expectMove(nf3, "g1", "f3");
    EXPECT_EQ(nf3->next, nullptr);
    expectMove(nf3->variation, "b1", "c3");
    EXPECT_EQ(nf3->variation->next, nullptr);
    EXPECT_EQ(nf3->variation->variation, nullptr);
    const Move *e6 = c5->variation;
    expectMove(e6, "e7", "e6");
    EXPECT_EQ(e6->next, nullptr);
    EXPECT_EQ(e6->variation, nullptr);
}

TEST(DecodeTree, WorkedExampleWithoutItsLastMove) {
    Decoding d({0x0B, 0x0B, 0xFF, 0x07, 0x19, 0xFF, 0x04, 0x80, 0x80, 0xFF, 0x0C, 0x80}, 2);
    EXPECT_EQ(d.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorMoveCount); // one White move
    EXPECT_EQ(d.game->plies, 2);
}

TEST(DecodeTree, ClosingAndSiblings) {
    // A closing byte as the very last byte.
    Decoding last({0x0B, 0x0B, 0xFF, 0x07, 0x80}, 1);
    EXPECT_EQ(last.decode(), 1);
    expectMove(last.game->mainLine->next->variation, "c7", "c5");
    // 80 FF: a second alternative to the same move, from the same position.
    Decoding sibling({0x0B, 0x0B, 0xFF, 0x07, 0x80, 0xFF, 0x0C, 0x80, 0x18}, 2);
    EXPECT_EQ(sibling.decode(), 1);
    const Move *e5 = sibling.game->mainLine->next;
    expectMove(e5->variation, "c7", "c5");
    expectMove(e5->variation->variation, "e7", "e6");
    // 80 then a move: back on the main line, which goes on from where it stood.
    Decoding back({0x0B, 0x0B, 0xFF, 0x07, 0x80, 0x18}, 2);
    EXPECT_EQ(back.decode(), 1);
    EXPECT_EQ(line(back.game->mainLine), "e2e4 e7e5 g1f3");
    // A variation opened right after the first move of another is one more alternative.
    Decoding nested({0x0B, 0x0B, 0xFF, 0x07, 0xFF, 0x0C, 0x80, 0x80}, 1);
    EXPECT_EQ(nested.decode(), 1);
    const Move *chain = nested.game->mainLine->next->variation;
    expectMove(chain, "c7", "c5");
    expectMove(chain->variation, "e7", "e6");
}

TEST(DecodeTree, StrayVariationBytes) {
    const Bytes cases[] = {
        {0xFF, 0x0B},       // FF before any move
        {0x0B, 0xFF, 0xFF}, // FF FF: the new line has no move yet
        {0x0B, 0x80, 0x0B}, // 80 on the main line
        {0x0B, 0x80, 0xFF}, // 80 FF on the main line
        {0x0B, 0x0B, 0xFF, 0x07, 0x80, 0x80},
    };
    for (const Bytes &bytes : cases) {
        Decoding d(bytes, 0);
        EXPECT_EQ(d.decode(), 0);
        EXPECT_EQ(errorState.code, ErrorVariation) << bytes.size();
    }
}

TEST(DecodeTree, FortyNineLevelsAndTheFiftieth) {
    // e4, then 49 times FF e4: each line an alternative to the one before, 49 deep.
    Bytes bytes = {0x0B};
    for (int level = 1; level <= 49; ++level) bytes.insert(bytes.end(), {0xFF, 0x0B});
    Decoding d(bytes, 1);
    EXPECT_EQ(d.decode(), 1);
    int chain = 0;
    for (const Move *m = d.game->mainLine; m != nullptr; m = m->variation) {
        expectMove(m, "e2", "e4");
        EXPECT_EQ(m->next, nullptr);
        ++chain;
    }
    EXPECT_EQ(chain, 50);
    EXPECT_EQ(d.game->plies, 1);

    bytes.insert(bytes.end(), {0xFF, 0x0B});
    Decoding deeper(bytes, 1);
    EXPECT_EQ(deeper.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorMoves);
}

TEST(DecodeTree, AnnotationsInByteOrder) {
    Decoding d({0x8B, 0x8B, 0xFF, 0x87, 0x80, 0x98}, 2,
               {0xFF, 0x01, 0xFF, 0x02, 0xFF, 0x03, 0xFF, 0x04, 0xFF});
    EXPECT_EQ(d.decode(), 1);
    const Move *e4 = d.game->mainLine;
    EXPECT_EQ(e4->moveEvaluation, 1);
    EXPECT_EQ(e4->next->moveEvaluation, 2);
    EXPECT_EQ(e4->next->variation->moveEvaluation, 3);
    EXPECT_EQ(e4->next->next->moveEvaluation, 4);
}

TEST(DecodeTree, SetUpGameCountsOnlyWhiteMoves) {
    // Black to move from the initial position: 1...e5 2.e4 (2.e3) - one White move.
    Decoding d({0x0B, 0x0B, 0xFF, 0x0C, 0x80}, 1);
    d.game->startBoard = newBoard();
    d.game->startBoard->sideToMove = 1;
    EXPECT_EQ(d.decode(), 1);
    EXPECT_EQ(d.game->plies, 2);
    expectMove(d.game->mainLine, "e7", "e5");
    expectMove(d.game->mainLine->next->variation, "e2", "e3");
}

TEST(DecodeTree, OffBoardOrdinalInAVariation) {
    Decoding d({0x01, 0x14, 0x03, 0x11, 0x07, 0xFF, 0x05}, 3);
    EXPECT_EQ(d.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorMoves);
    const Move *nc3 = d.game->mainLine->next->next->next->next;
    ASSERT_NE(nc3->variation, nullptr);
    EXPECT_EQ(nc3->variation->from, 0);
    EXPECT_EQ(nc3->variation->to, 0);
}

// An error pending before decoding (an unknown result code) must not cut the game short.
TEST(DecodePendingError, IllegalResultStillDecodesEveryMove) {
    for (const char *moves : {"e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1",
                              "e2e4 e7e5 (c7c5 g1f3 (b1c3)) (e7e6) g1f3"}) {
        clearError();
        OpenDatabase db({{.result = 4, .moves = moves}});
        OwnedGameRecord record = makeRecord();
        OwnedGame game(newGame());
        ASSERT_GT(readGameRecord(record.get(), db.base(), 1), 0);
        extractInfoGameRecord(record.get(), game.get());
        ASSERT_EQ(errorState.code, ErrorResult);
        EXPECT_EQ(decodeMovesGameRecord(record.get(), game.get()), 1) << moves;
        EXPECT_EQ(errorState.code, ErrorResult) << moves;
        EXPECT_EQ(game->mainLine->next->next->to, sq("f3")) << moves;
    }
    clearError();
}

TEST(DecodePendingError, AnErrorOfTheDecodingReplacesIt) {
    Decoding d({0x0B, 0x00}, 1);
    setError(ErrorResult);
    EXPECT_EQ(d.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorMoves);
    Decoding count(RuyLopez, 6);
    setError(ErrorSymbol);
    EXPECT_EQ(count.decode(), 0);
    EXPECT_EQ(errorState.code, ErrorMoveCount);
    Decoding tree({0x0B, 0xFF, 0x0C, 0x80, 0x00}, 1);
    setError(ErrorSymbol);
    EXPECT_EQ(decodeVariationsGameRecord(tree.record.get(), tree.game.get()), 0);
    EXPECT_EQ(errorState.code, ErrorMoves);
    clearError();
}

TEST(DecodeFromTheBuilder, SetUpPositionAndPromotion) {
    clearError();
    OpenDatabase db(
        {{.setup = "7k/P7/8/8/8/8/8/K7 w - - 0 60", .moves = "a7a8n h8g7 a8b6"},
         {.setup = "7k/P7/8/8/8/8/8/K7 b - - 0 60", .moves = "h8g8 a7a8q (a7a8r g8f7) g8h7"}});
    for (int n : {1, 2}) {
        OwnedGameRecord record = makeRecord();
        OwnedGame game(newGame());
        ASSERT_GT(readGameRecord(record.get(), db.base(), n), 0);
        extractInfoGameRecord(record.get(), game.get());
        EXPECT_EQ(decodeMovesGameRecord(record.get(), game.get()), 1) << n;
        EXPECT_FALSE(isError()) << n;
        if (n == 1) {
            expectMove(game->mainLine, "a7", "a8", 3);
            expectMove(game->mainLine->next->next, "a8", "b6");
        } else {
            expectMove(game->mainLine->next, "a7", "a8", 2);
            expectMove(game->mainLine->next->variation, "a7", "a8", 5);
            expectMove(game->mainLine->next->next, "g8", "h7");
        }
    }
}

TEST(DecodeFromTheBuilder, DocumentedDamage) {
    clearError();
    OpenDatabase db({{.moves = "e2e4 {Long} $l2 e7e5"},
                     {.moves = "e2e4 #99"},
                     {.moves = "e2e4 e7e5 g1f3", .keep = 14 + 2}});
    const int16_t expected[] = {ErrorCommentEnd, ErrorMoves, ErrorMovesRead};
    for (int n = 1; n <= 3; ++n) {
        OwnedGameRecord record = makeRecord();
        OwnedGame game(newGame());
        if (readGameRecord(record.get(), db.base(), n) > 0) {
            extractInfoGameRecord(record.get(), game.get());
            EXPECT_EQ(decodeMovesGameRecord(record.get(), game.get()), 0) << n;
        }
        EXPECT_EQ(errorState.code, expected[n - 1]) << n;
        clearError();
    }
}

TEST(DecodeFromTheBuilder, ReplacesAnEarlierTree) {
    clearError();
    Decoding d(RuyLopez, 5);
    EXPECT_EQ(d.decode(), 1);
    EXPECT_EQ(d.decode(), 1); // the first tree is released, not leaked
    EXPECT_EQ(line(d.game->mainLine), RuyLopezLine);
}

} // namespace
