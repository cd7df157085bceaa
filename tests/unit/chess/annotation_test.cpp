// Annotated moves, comments with diagrams, and board diagrams.
#include "unit/chess/notation_helpers.h"
#include "unit/core/symbol_helpers.h"

#include "chess/annotation.h"
#include "chess/move.h"
#include "chess/notation.h"

namespace {

// Every slot's text is its name in angle brackets, except the signs of move notation; the
// diagram gets one character per square so that a whole board stays readable.
void useNamedSymbols() {
    // The names are read from symbolTable, so it has to be loaded before the loop.
    loadShippedSymbols();
    std::string file;
    for (int slot = 1; slot < SymbolSlotCount; ++slot) {
        const std::string name = symbolTable.names[static_cast<size_t>(slot)];
        file += name + ": \"<" + name + ">\"\n";
    }
    // These lines repeat names the loop has already written and must come after it, since the
    // later text for a name is the one that has to hold.
    file += "KingSymbol: \"K\"\nQueenSymbol: \"Q\"\nRookSymbol: \"R\"\nBishopSymbol: \"B\"\n"
            "KnightSymbol: \"N\"\nCaptureSymbol: \"x\"\nIncheckSymbol: \"+\"\nMoveHyphen: \"-\"\n"
            "PromotionSymbol: \"=\"\n"
            "StartDiagram: \"[\"\nEndDiagram: \"]\"\nStartDiagramRank: \"<\"\n"
            "EndDiagramRank: \">\"\nDiagramWK: \"K\"\nDiagramWQ: \"Q\"\nDiagramWR: \"R\"\n"
            "DiagramWB: \"B\"\nDiagramWN: \"N\"\nDiagramWP: \"P\"\nDiagramBK: \"k\"\n"
            "DiagramBQ: \"q\"\nDiagramBR: \"r\"\nDiagramBB: \"b\"\nDiagramBN: \"n\"\n"
            "DiagramBP: \"p\"\nDiagramWhiteSquare: \"-\"\nDiagramBlackSquare: \"*\"\n";
    // Drops the shipped texts, so that what the tests see comes from the text built above.
    symbolTable.texts.fill(nullptr);
    readSymbolText(file);
}

// Ranks run from 8 down to 1 and files from a to h. The first rank opens with the diagram's own
// start sign and the last closes with its end sign, so neither has a rank sign there. Empty
// squares alternate: a6 is white (-), a5 black (*).
const std::string initialDiagram = "[rnbqkbnr><pppppppp><-*-*-*-*><*-*-*-*-><-*-*-*-*><*-*-*-*-><"
                                   "PPPPPPPP><RNBQKBNR]";

// Drives the printing functions with one move, Ng1-f3, on a new board and reads the result
// straight from the writer's line buffer. Symbol texts and the error state are global, so SetUp
// installs the named texts and clears the error before each test.
class AnnotationTest : public testing::Test {
  protected:
    void SetUp() override {
        useNamedSymbols();
        clearError();
        // The width is far beyond the longest expected text, whole diagrams included, so the line
        // is not broken and written() sees all of it.
        writer_ = newTextWriter(capture_.stream(), 3000);
        board_.reset(newBoard());
        move_ = Move{};
        // Assigns just the BoardMove part; the annotation fields stay as Move{} left them.
        static_cast<BoardMove &>(move_) = moveOf("g1", "f3");
    }
    void TearDown() override {
        clearError();
        delete writer_;
    }
    // Everything appended so far (the line stays open in the wide writer).
    std::string written() const { return std::string(writer_->line.data(), writer_->end); }
    // Rewinds the writer first, so repeated calls in a loop return their own text and not the sum.
    // The error state is left alone: a caller that provokes an error clears it before the next
    // check. Codes pass through uint8_t, so 255 is the largest that can be tested.
    std::string annotated(int additional, int moveEvaluation, int position) {
        writer_->end = 0;
        writer_->column = 0;
        move_.additionalEvaluation = static_cast<uint8_t>(additional);
        move_.moveEvaluation = static_cast<uint8_t>(moveEvaluation);
        move_.positionEvaluation = static_cast<uint8_t>(position);
        printAnnotatedMove(&move_, writer_, board_.get(), ShortNotation);
        return written();
    }
    // Does not rewind the writer, so a second call in one test would return both texts. The
    // comment is borrowed for the call and the pointer reset afterwards. The length is passed
    // separately so that it can disagree with the string.
    std::string commented(const char *comment, int16_t length) {
        move_.comment = const_cast<char *>(comment);
        move_.commentLength = length;
        printCommentMove(&move_, writer_, board_.get());
        move_.comment = nullptr;
        return written();
    }

    StreamCapture capture_;
    TextWriter *writer_ = nullptr;
    BoardHandle board_;
    Move move_;
};

TEST_F(AnnotationTest, MoveWithoutAnnotationsIsTheMoveText) {
    EXPECT_EQ(annotated(0, 0, 0), "Nf3");
    EXPECT_EQ(isError(), 0);
    move_.commentLength = 0;
    EXPECT_EQ(annotated(0, 0, 0), "Nf3");
}

// Calls the printer directly because annotated() is fixed to short notation.
TEST_F(AnnotationTest, LongNotationIsPassedOn) {
    printAnnotatedMove(&move_, writer_, board_.get(), LongNotation);
    EXPECT_EQ(written(), "Ng1-f3");
}

// The array index is the code. These signs stand before the move; codes 2 and 5 share one symbol,
// and code 4 gives plain tildes instead of a bracketed name.
TEST_F(AnnotationTest, AdditionalEvaluations) {
    const char *const expected[] = {
        "Nf3",   "<EditorialComment>Nf3", "<BetterIs>Nf3", "<WithIdea>Nf3",
        "~~Nf3", "<BetterIs>Nf3",         "<WorseIs>Nf3"};
    for (int code = 0; code <= 6; ++code) {
        EXPECT_EQ(annotated(code, 0, 0), expected[code]) << code;
        EXPECT_EQ(isError(), 0) << code;
    }
    // 7 is the first code past the table. The move is still printed without a sign, and the error
    // is the only trace, so it is cleared before the next round.
    for (int code : {7, 100, 255}) {
        EXPECT_EQ(annotated(code, 0, 0), "Nf3") << code;
        EXPECT_EQ(errorState.code, ErrorAdditionalEvaluation) << code;
        clearError();
    }
}

// No symbol text was "~~" in the test above; here two are, and code 4 prints the same.
TEST_F(AnnotationTest, LiteralTildesWhateverTheSymbolFileHolds) {
    readSymbolText("WithIdea: \"~~\"\nUnclear: \"~~\"\n");
    EXPECT_EQ(annotated(4, 0, 0), "~~Nf3");
}

// The sign follows the move here, unlike the additional evaluation.
TEST_F(AnnotationTest, MoveEvaluations) {
    const char *const expected[] = {"Nf3",
                                    "Nf3<GoodMove>",
                                    "Nf3<BadMove>",
                                    "Nf3<InterestingMove>",
                                    "Nf3<DubiousMove>",
                                    "Nf3<BrilliantMove>",
                                    "Nf3<Blunder>",
                                    "Nf3<Mate>",
                                    "Nf3<TimeTrouble>",
                                    "Nf3<DevelopmentAdvantage>"};
    for (int code = 0; code <= 9; ++code) {
        EXPECT_EQ(annotated(0, code, 0), expected[code]) << code;
        EXPECT_EQ(isError(), 0) << code;
    }
    for (int code : {10, 255}) {
        EXPECT_EQ(annotated(0, code, 0), "Nf3") << code;
        EXPECT_EQ(errorState.code, ErrorMoveEvaluation) << code;
        clearError();
    }
}

// Codes 0 to 15 are known and 16 is the first that is not. Code 14 prints the same symbol as move
// evaluation 8.
TEST_F(AnnotationTest, PositionEvaluations) {
    const char *const expected[] = {"Nf3",
                                    "Nf3<WhiteWinning>",
                                    "Nf3<WhiteAdvantage>",
                                    "Nf3<WhiteBetter>",
                                    "Nf3<Equality>",
                                    "Nf3<Unclear>",
                                    "Nf3<BlackBetter>",
                                    "Nf3<BlackAdvantage>",
                                    "Nf3<BlackWinning>",
                                    "Nf3<Novelty>",
                                    "Nf3<Compensation>",
                                    "Nf3<WithCounterplay>",
                                    "Nf3<WithInitiative>",
                                    "Nf3<WithAttack>",
                                    "Nf3<TimeTrouble>",
                                    "Nf3<OnlyMove>"};
    for (int code = 0; code <= 15; ++code) {
        EXPECT_EQ(annotated(0, 0, code), expected[code]) << code;
        EXPECT_EQ(isError(), 0) << code;
    }
    for (int code : {16, 255}) {
        EXPECT_EQ(annotated(0, 0, code), "Nf3") << code;
        EXPECT_EQ(errorState.code, ErrorPositionEvaluation) << code;
        clearError();
    }
}

// With codes 8 and 14 the same symbol comes from both evaluations, and it is printed twice, not
// merged.
TEST_F(AnnotationTest, AllThreeInOrder) {
    EXPECT_EQ(annotated(2, 8, 14), "<BetterIs>Nf3<TimeTrouble><TimeTrouble>");
}

// The codes are handled in the order additional, move, position, and an unknown one overwrites the
// error before it. A known code does not reset the error: with 7, 10, 3 the move error stays
// although the position sign is printed.
TEST_F(AnnotationTest, LastUnknownCodeWins) {
    EXPECT_EQ(annotated(0, 10, 16), "Nf3");
    EXPECT_EQ(errorState.code, ErrorPositionEvaluation);
    clearError();
    EXPECT_EQ(annotated(7, 10, 3), "Nf3<WhiteBetter>");
    EXPECT_EQ(errorState.code, ErrorMoveEvaluation);
    clearError();
    EXPECT_EQ(annotated(7, 1, 0), "Nf3<GoodMove>");
    EXPECT_EQ(errorState.code, ErrorAdditionalEvaluation);
}

TEST_F(AnnotationTest, CommentWithLengthZeroPrintsNothing) {
    EXPECT_EQ(commented("text", 0), "");
}

// The length decides whether the comment marks appear, but the text still stops at its terminating
// null, even when the length claims 5 bytes.
TEST_F(AnnotationTest, EmptyCommentWithALength) {
    EXPECT_EQ(commented("", 5), "<StartComment><EndComment>");
}

// Byte 4 stands for a diagram of the current board, wrapped in its own pair of comment marks
// inside the outer pair. The literal is split because c and d are hex digits and would be read as
// part of the escape. The length 5 counts a, b, the byte, c and d.
TEST_F(AnnotationTest, EmbeddedDiagramIsANestedComment) {
    EXPECT_EQ(commented("ab\x04"
                        "cd",
                        5),
              "<StartComment>ab<StartComment>" + initialDiagram + "<EndComment>cd<EndComment>");
}

// Bytes 0x81 and 0x01 give the same symbol, and 0x7F gives WithIdea. Each escape is one byte,
// which makes 12 in all.
TEST_F(AnnotationTest, CommentBytes) {
    EXPECT_EQ(commented("M\x81ller \x7F e4\x01", 12),
              "<StartComment>M<Umlaut_u>ller <WithIdea> e4<Umlaut_u><EndComment>");
    EXPECT_EQ(isError(), 0);
}

// The byte is dropped, its neighbours are kept, and the error records which byte it was.
TEST_F(AnnotationTest, CommentByteWithoutSymbolLeavesError26) {
    EXPECT_EQ(commented("a\xFF"
                        "b",
                        3),
              "<StartComment>ab<EndComment>");
    EXPECT_EQ(errorState.code, ErrorSymbol);
    EXPECT_EQ(errorState.symbol, 0xFF);
}

TEST_F(AnnotationTest, DiagramOfTheInitialPosition) {
    printDiagramBoard(board_.get(), writer_);
    EXPECT_EQ(written(), initialDiagram);
}

TEST_F(AnnotationTest, DiagramShowsUnknownCodesAsTheSquareColour) {
    // Codes 7 and 15 are put on the board by hand; they print like empty squares and do not
    // disturb the rest of the rank.
    BoardHandle board = boardWith("Kh1 ka8");
    board->squares[squareNamed("a1")] = 7;
    board->squares[squareNamed("b1")] = 15;
    printDiagramBoard(board.get(), writer_);
    // a8 is a white square and b8 a black one; a1 (code 7) black, b1 (code 15) white.
    EXPECT_EQ(written(), "[k*-*-*-*><*-*-*-*-><-*-*-*-*><*-*-*-*-><-*-*-*-*><*-*-*-*-><"
                         "-*-*-*-*><*-*-*-*K]");
}

TEST_F(AnnotationTest, NothingIsWrittenBetweenThePieces) {
    // A narrow writer breaks only where the symbol texts themselves hold blanks.
    TextWriter *narrow = newTextWriter(capture_.stream(), 75);
    readSymbolText("GoodMove: \"!\"\nWhiteWinning: \"+-\"\n");
    move_.moveEvaluation = 1;
    move_.positionEvaluation = 1;
    printAnnotatedMove(&move_, narrow, board_.get(), ShortNotation);
    // The text is still in the open line until the writer is closed, so this must come before
    // capture_ is read; it also adds the final newline.
    closeTextWriter(narrow);
    EXPECT_EQ(capture_.text(), "Nf3!+-\n");
}

} // namespace
