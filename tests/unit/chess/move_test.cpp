/*
 * Checks how readAnnotationMove turns a byte record into the fields of a Move, what the diagram,
 * comment and variation questions answer, and that freeMove copes with long, deep and branching
 * trees. A record is 0xFF, up to three evaluation bytes, a maximum length and a comment closed by
 * 0xFF; what follows the first evaluation may be absent. Most reader tests go through readRecord,
 * which pairs the returned position with the code left in the shared errorState. Tree tests link
 * moves by next and variation and assert nothing after freeMove: a crash or a sanitizer report is
 * the failure.
 */
#include "chess/move.h"
#include "core/errors.h"
#include "core/memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes &part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Reads one record from the start of bytes (held in a block of exactly their size, so that
// a read beyond them is seen by the address sanitizer); returns the offset it gave back.
struct ReadResult {
    long offset;
    int16_t error;
};

// errorState is shared, so it is cleared first, lest an old code be reported, and again once the
// result is taken. The block is released on return, so a comment that a test reads afterwards has
// to be the move's own copy.
ReadResult readRecord(Move *move, const Bytes &bytes) {
    clearError();
    auto block = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    const uint8_t *end = block.get() + bytes.size();
    const uint8_t *position = readAnnotationMove(move, block.get(), end);
    const ReadResult result{position - block.get(), errorState.code};
    clearError();
    return result;
}

class AnnotationReader : public ::testing::Test {
  protected:
    void TearDown() override { clearError(); }
};

TEST_F(AnnotationReader, MoveEvaluationOnly) {
    OwnedMove move(newMove());
    const ReadResult result = readRecord(move.get(), {0xFF, 0x01, 0xFF});
    EXPECT_EQ(result.error, 0);
    // The closing 0xFF is not consumed: offset 2 points at it, where the next record would start.
    EXPECT_EQ(result.offset, 2);
    EXPECT_EQ(move->moveEvaluation, 1);
    EXPECT_EQ(move->positionEvaluation, 0);
    EXPECT_EQ(move->additionalEvaluation, 0);
    EXPECT_EQ(move->commentLength, 0);
    EXPECT_EQ(move->comment, nullptr);
}

TEST_F(AnnotationReader, OptionalFieldsEndAtTheNextRecord) {
    struct Case {
        Bytes bytes;
        long offset;
        int move, position, additional;
    };
    const std::vector<Case> cases = {
        {{0xFF, 0x03, 0x07, 0xFF, 0x00}, 3, 3, 7, 0},
        {{0xFF, 0x03, 0x07, 0x02, 0xFF}, 4, 3, 7, 2},
        {{0xFF, 0xFF, 0x01, 0xFF}, 3, 255, 1, 0}, // a 0xFF right after the start is a value
        {{0xFF, 0x00, 0x00, 0x00, 0xFF}, 4, 0, 0, 0},
    };
    for (const Case &c : cases) {
        OwnedMove move(newMove());
        const ReadResult result = readRecord(move.get(), c.bytes);
        EXPECT_EQ(result.error, 0);
        EXPECT_EQ(result.offset, c.offset);
        // The third case needs 255 back; an evaluation kept in a signed byte would read as -1.
        EXPECT_EQ(move->moveEvaluation, c.move);
        EXPECT_EQ(move->positionEvaluation, c.position);
        EXPECT_EQ(move->additionalEvaluation, c.additional);
        EXPECT_EQ(move->comment, nullptr);
    }
}

TEST_F(AnnotationReader, CommentOfTheFullMaximumLength) {
    const Bytes text(256, 0x41);
    OwnedMove move(newMove());
    const ReadResult result =
        readRecord(move.get(), concat({{0xFF, 0x02, 0x05, 0x03, 0x00}, text, {0xFF}}));
    EXPECT_EQ(result.error, 0);
    // A maximum of 0 stands for 256, which a byte cannot hold. The header takes 5 bytes, so the
    // closing mark is at 261.
    EXPECT_EQ(result.offset, 5 + 256);
    EXPECT_EQ(move->moveEvaluation, 2);
    EXPECT_EQ(move->positionEvaluation, 5);
    EXPECT_EQ(move->additionalEvaluation, 3);
    EXPECT_EQ(move->commentLength, 256);
    ASSERT_NE(move->comment, nullptr);
    EXPECT_EQ(std::string(move->comment), std::string(256, 'A'));
}

TEST_F(AnnotationReader, CommentOneByteTooLong) {
    const Bytes text(257, 0x41);
    OwnedMove move(newMove());
    const ReadResult result =
        readRecord(move.get(), concat({{0xFF, 0x02, 0x05, 0x03, 0x00}, text, {0xFF}}));
    EXPECT_EQ(result.error, ErrorCommentEnd);
    // At offset 261 the 257th letter stands where 0xFF is due. The evaluations read before it
    // stay, but none of the text is kept.
    EXPECT_EQ(result.offset, 5 + 256);
    EXPECT_EQ(move->moveEvaluation, 2);
    EXPECT_EQ(move->positionEvaluation, 5);
    EXPECT_EQ(move->additionalEvaluation, 3);
    EXPECT_EQ(move->commentLength, 0);
    EXPECT_EQ(move->comment, nullptr);
}

TEST_F(AnnotationReader, MaximumLengthDecides) {
    // maximum bounds the text alone, so the closing mark may come at offset 5 + maximum at the
    // latest.
    struct Case {
        uint8_t maximum;
        int16_t error;
        long offset;
    };
    const std::vector<Case> cases = {
        {0x04, 0, 9},               // the four bytes exactly fill the maximum
        {0x05, 0, 9},               // room to spare
        {0x03, ErrorCommentEnd, 8}, // the scan stops three bytes after the comment's start
    };
    for (const Case &c : cases) {
        OwnedMove move(newMove());
        const ReadResult result = readRecord(
            move.get(), {0xFF, 0x00, 0x00, 0x00, c.maximum, 0x41, 0x42, 0x43, 0x44, 0xFF});
        EXPECT_EQ(result.error, c.error) << int(c.maximum);
        EXPECT_EQ(result.offset, c.offset) << int(c.maximum);
        if (c.error == 0) {
            EXPECT_EQ(move->commentLength, 4);
            ASSERT_NE(move->comment, nullptr);
            EXPECT_STREQ(move->comment, "ABCD");
        } else {
            EXPECT_EQ(move->comment, nullptr);
        }
    }
}

TEST_F(AnnotationReader, EmptyCommentAnswersNoToEveryQuestion) {
    OwnedMove move(newMove());
    const ReadResult result = readRecord(move.get(), {0xFF, 0x00, 0x00, 0x00, 0x05, 0xFF});
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.offset, 5);
    EXPECT_EQ(move->commentLength, 0);
    EXPECT_EQ(hasDiagramMove(move.get()), 0);
    EXPECT_EQ(hasCommentMove(move.get()), 0);
    EXPECT_EQ(hasVariationMove(move.get()), 0);
}

TEST_F(AnnotationReader, NulEndsTheTextButNotTheLength) {
    OwnedMove move(newMove());
    const ReadResult result =
        readRecord(move.get(), {0xFF, 0x00, 0x00, 0x00, 0x08, 0x41, 0x00, 0x04, 0xFF});
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.offset, 8);
    // The length counts the bytes up to 0xFF, here 0x41, 0x00 and 0x04, while the text ends at the
    // NUL. The 0x04 behind it is not reported as a diagram, though commentLength reaches that far.
    EXPECT_EQ(move->commentLength, 3);
    ASSERT_NE(move->comment, nullptr);
    EXPECT_STREQ(move->comment, "A");
    EXPECT_EQ(hasDiagramMove(move.get()), 0);
    EXPECT_EQ(hasCommentMove(move.get()), 1);
}

TEST_F(AnnotationReader, RecordMustStartWithTheMark) {
    // With no bytes at all the start equals the end, so the reader must compare the two before it
    // looks for the mark.
    const std::vector<Bytes> cases = {{0x01, 0xFF}, {0x00}, {}};
    for (const Bytes &bytes : cases) {
        OwnedMove move(newMove());
        const ReadResult result = readRecord(move.get(), bytes);
        EXPECT_EQ(result.error, ErrorAnnotations);
        EXPECT_EQ(result.offset, 0);
        EXPECT_EQ(move->moveEvaluation, 0);
    }
}

TEST_F(AnnotationReader, RecordCutOffByTheEndOfTheBytes) {
    struct Case {
        Bytes bytes;
        int16_t error;
        long offset;
        int move, position, additional;
    };
    // Evaluations after the first are optional, so the bytes may break off there without error.
    // Once a maximum length is read a closing 0xFF is due, and running out of bytes first is an
    // error reported at the end: 5 + 2 = 7 in the last case.
    const std::vector<Case> cases = {
        {{0xFF}, ErrorAnnotations, 0, 0, 0, 0}, // no move evaluation
        {{0xFF, 0x06}, 0, 2, 6, 0, 0},          // the record ends with the bytes
        {{0xFF, 0x06, 0x0B}, 0, 3, 6, 11, 0},
        {{0xFF, 0x06, 0x0B, 0x02}, 0, 4, 6, 11, 2}, // no maximum length: no comment
        {{0xFF, 0x06, 0x0B, 0x02, 0x10}, ErrorCommentEnd, 5, 6, 11, 2},
        {{0xFF, 0x06, 0x0B, 0x02, 0x10, 0x41, 0x42}, ErrorCommentEnd, 7, 6, 11, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.size());
        OwnedMove move(newMove());
        const ReadResult result = readRecord(move.get(), c.bytes);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.offset, c.offset);
        EXPECT_EQ(move->moveEvaluation, c.move);
        EXPECT_EQ(move->positionEvaluation, c.position);
        EXPECT_EQ(move->additionalEvaluation, c.additional);
        EXPECT_EQ(move->comment, nullptr);
    }
}

TEST_F(AnnotationReader, RecordsFollowOneAnother) {
    // The 0xFF that ends a record, the comment's closing one too, starts the next.
    const Bytes bytes = {0xFF, 0x01, 0xFF, 0x02, 0x03, 0x00, 0x02, 0x58, 0xFF, 0x04};
    const uint8_t *position = bytes.data();
    const uint8_t *end = bytes.data() + bytes.size();
    OwnedMove first(newMove()), second(newMove()), third(newMove());
    clearError();
    // The calls chain through position: 0 to 2, 2 to 8, 8 to 10. The second record allows two
    // bytes of text but has one, so the mark at 8 closes it; the third ends with the bytes.
    position = readAnnotationMove(first.get(), position, end);
    position = readAnnotationMove(second.get(), position, end);
    position = readAnnotationMove(third.get(), position, end);
    EXPECT_EQ(isError(), 0);
    EXPECT_EQ(position, end);
    EXPECT_EQ(first->moveEvaluation, 1);
    EXPECT_EQ(second->moveEvaluation, 2);
    EXPECT_EQ(second->positionEvaluation, 3);
    EXPECT_STREQ(second->comment, "X");
    EXPECT_EQ(third->moveEvaluation, 4);
}

// The caller owns the result. The text takes one byte more than commentLength, for the NUL, and
// comes from allocMemory because freeMove releases it with the move.
Move *commented(const std::string &text) {
    Move *move = newMove();
    move->commentLength = static_cast<int16_t>(text.size());
    move->comment = static_cast<char *>(allocMemory(static_cast<uint32_t>(text.size() + 1)));
    std::copy(text.begin(), text.end(), move->comment);
    move->comment[text.size()] = '\0';
    return move;
}

TEST(MoveQuestions, DiagramAndComment) {
    struct Case {
        std::string text;
        int diagram;
        int comment;
    };
    // 0x04 marks a diagram, 0x01 and 0x1F count as neither, and even a space makes a comment. 0x80
    // and 0xFE have to be compared as unsigned: where char is signed they are negative and would
    // fall below the space.
    const std::vector<Case> cases = {
        {"\x04\x01", 1, 0},     {"\x80", 0, 1}, {"\xFE", 0, 1},     {"\x04", 1, 0},
        {"\x01\x1F\x04", 1, 0}, {" ", 0, 1},    {"Good\x04", 1, 1},
    };
    for (const Case &c : cases) {
        OwnedMove move(commented(c.text));
        EXPECT_EQ(hasDiagramMove(move.get()), c.diagram) << c.text;
        EXPECT_EQ(hasCommentMove(move.get()), c.comment) << c.text;
    }
    OwnedMove none(newMove());
    EXPECT_EQ(hasDiagramMove(none.get()), 0);
    EXPECT_EQ(hasCommentMove(none.get()), 0);
}

TEST(MoveQuestions, DiagramLooksOnlyAtTheCommentLength) {
    OwnedMove move(commented("AB\x04"));
    // The 0x04 at index 2 is still in the buffer, but a length of 2 covers only indexes 0 and 1.
    move->commentLength = 2;
    EXPECT_EQ(hasDiagramMove(move.get()), 0);
    move->commentLength = 0;
    EXPECT_EQ(hasCommentMove(move.get()), 0);
}

TEST(MoveQuestions, Variation) {
    OwnedMove move(newMove());
    EXPECT_EQ(hasVariationMove(move.get()), 0);
    move->variation = newMove();
    EXPECT_EQ(hasVariationMove(move.get()), 1);
}

TEST(MoveTree, NewMoveIsZeroed) {
    OwnedMove move(newMove());
    EXPECT_EQ(move->from, 0);
    EXPECT_EQ(move->to, 0);
    EXPECT_EQ(move->promotion, 0);
    EXPECT_EQ(move->moveEvaluation, 0);
    EXPECT_EQ(move->positionEvaluation, 0);
    EXPECT_EQ(move->additionalEvaluation, 0);
    EXPECT_EQ(move->commentLength, 0);
    EXPECT_EQ(move->comment, nullptr);
    EXPECT_EQ(move->next, nullptr);
    EXPECT_EQ(move->variation, nullptr);
    freeMove(nullptr);
}

// The sanitizers see every node and comment released, and no stack overflow.
TEST(MoveTree, FreeLongLine) {
    Move *first = newMove();
    Move *last = first;
    // This makes 100000 moves in one line, with a comment on 99 of them. Recursing along next
    // would take a stack frame for each move.
    for (int i = 1; i < 100000; i++) {
        last->next = i % 1000 == 0 ? commented("note") : newMove();
        last = last->next;
    }
    freeMove(first);
}

TEST(MoveTree, FreeDeeplyNestedAlternatives) {
    // Each alternative opens its own alternative after one move: nesting 100000 deep.
    Move *root = newMove();
    Move *at = root;
    for (int i = 0; i < 100000; i++) {
        // Each level gets both a next and a variation, so freeMove has to keep one branch in hand
        // while it follows the other, without a stack frame per level.
        at->next = newMove();
        at->variation = commented("x");
        at = at->variation;
    }
    freeMove(root);
}

TEST(MoveTree, FreeLongChainOfAlternatives) {
    Move *root = newMove();
    root->next = newMove();
    Move *at = root->next;
    for (int i = 0; i < 100000; i++) {
        at->variation = newMove();
        at->variation->next = newMove();
        at = at->variation;
    }
    freeMove(root);
}

TEST(MoveTree, FreeBranchingTree) {
    // Alternatives on every move of every line, three levels deep.
    auto line = [](auto &self, int depth) -> Move * {
        Move *first = nullptr;
        // link is the pointer the next move goes into: first to begin with, then the last move's
        // next, so the first move needs no case of its own.
        Move **link = &first;
        for (int i = 0; i < 6; i++) {
            Move *move = commented("c");
            if (depth > 0) move->variation = self(self, depth - 1);
            *link = move;
            link = &move->next;
        }
        return first;
    };
    freeMove(line(line, 3));
}

} // namespace
