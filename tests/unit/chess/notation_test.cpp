// Move notation, disambiguation and the check test.
#include "unit/chess/notation_helpers.h"
#include "unit/core/symbol_helpers.h"

#include "chess/notation.h"

namespace {

// Formatting a move in short and long notation is checked here against rows of expected text, then
// the questions behind the text are asked directly: whether a piece reaches a square, whether a
// move gives check and which pieces rival the mover. Boards come from piece lists and moves from
// square names. The symbol table and the error state are shared by all tests, so a test that
// formats text first loads these one-letter texts, or its own, and the tests that raise or compare
// errors clear them.
const char *const notationSymbols = "KingSymbol: \"K\"\nQueenSymbol: \"Q\"\nRookSymbol: \"R\"\n"
                                    "BishopSymbol: \"B\"\nKnightSymbol: \"N\"\nPawnSymbol: \"P\"\n"
                                    "CastlingShort: \"O-O\"\nCastlingLong: \"O-O-O\"\n"
                                    "CaptureSymbol: \"x\"\nIncheckSymbol: \"+\"\n"
                                    "MoveHyphen: \"-\"\nPromotionSymbol: \"=\"\n";

struct NotationCase {
    const char *what;
    const char *pieces; // as boardWith takes them; "initial" for the initial position
    // 0 is White and 1 is Black. A row using "initial" has this field and the next one ignored.
    int16_t sideToMove;
    // Files count from 1 and 0 means none: 4 is the d-file in the row where e5 takes d6.
    int16_t enPassant;
    const char *from;
    const char *to;
    // A piece code without colour, 0 for no promotion: the rows use 2 for a queen, 3 for a knight
    // and 5 for a rook.
    uint8_t promotion;
    const char *shortText;
    const char *longText;
};

class NotationTest : public testing::TestWithParam<NotationCase> {
  protected:
    // useSymbolFile empties the texts before reading, so nothing an earlier test left in the table
    // can reach the expected strings.
    void SetUp() override { useSymbolFile(notationSymbols); }
    void TearDown() override { clearError(); }
};

TEST_P(NotationTest, ShortAndLong) {
    const NotationCase &c = GetParam();
    BoardHandle board = std::string(c.pieces) == "initial"
                            ? BoardHandle(newBoard())
                            : boardWith(c.pieces, c.sideToMove, c.enPassant);
    // A copy of the whole board, taken before formatting, because the last check compares the
    // squares with it after both calls.
    const Board before = *board;
    const BoardMove move = moveOf(c.from, c.to, c.promotion);
    // One side is made a std::string so that the characters are compared; two char pointers would
    // be compared by address.
    EXPECT_EQ(std::string(formatMoveBoard(board.get(), &move, ShortNotation)), c.shortText);
    EXPECT_EQ(std::string(formatMoveBoard(board.get(), &move, LongNotation)), c.longText);
    EXPECT_EQ(isError(), 0);
    EXPECT_EQ(board->squares, before.squares) << "the board is left as it was";
}

// The short form adds the file if no rival shares it, else the rank, else both. With knights on
// b6, b8 and e5, b6-d7 cannot use the b-file that b8 shares, but no rival stands on rank 6, so
// N6d7. From b4 with rivals on b6 and f4, file and rank are both shared, which gives Nb4d5. A
// rival is judged by reach alone: the knight on c3 is pinned by the bishop on b4 and still forces
// Nge2.
INSTANTIATE_TEST_SUITE_P(
    Moves, NotationTest,
    testing::Values(
        NotationCase{"knight from the initial position", "initial", 0, 0, "g1", "f3", 0, "Nf3",
                     "Ng1-f3"},
        NotationCase{"pawn step", "initial", 0, 0, "e2", "e4", 0, "e4", "e2-e4"},
        NotationCase{"rook a1 to d1 by file", "Ra1 Rh1", 0, 0, "a1", "d1", 0, "Rad1", "Ra1-d1"},
        NotationCase{"rook h1 to d1 by file", "Ra1 Rh1", 0, 0, "h1", "d1", 0, "Rhd1", "Rh1-d1"},
        NotationCase{"rook a1 to a3 by rank", "Ra1 Ra5", 0, 0, "a1", "a3", 0, "R1a3", "Ra1-a3"},
        NotationCase{"blocked rook is no rival", "Ra1 Rh1 Nc1", 0, 0, "h1", "d1", 0, "Rd1",
                     "Rh1-d1"},
        NotationCase{"other colour is no rival", "Ra1 rh1", 0, 0, "a1", "d1", 0, "Rd1", "Ra1-d1"},
        NotationCase{"pinned rival still counts", "Ke1 Nc3 Ng1 bb4", 0, 0, "g1", "e2", 0, "Nge2",
                     "Ng1-e2"},
        NotationCase{"black knights", "nb8 nf6", 1, 0, "b8", "d7", 0, "Nbd7", "Nb8-d7"},
        NotationCase{"three knights, one sharing the file", "Nb6 Nb8 Ne5", 0, 0, "b6", "d7", 0,
                     "N6d7", "Nb6-d7"},
        NotationCase{"three knights, file and rank shared", "Nb4 Nb6 Nf4", 0, 0, "b4", "d5", 0,
                     "Nb4d5", "Nb4-d5"},
        NotationCase{"three knights, the file suffices", "Nf4 Nb4 Nb6", 0, 0, "f4", "d5", 0, "Nfd5",
                     "Nf4-d5"},
        NotationCase{"three queens, file and rank shared", "Qa1 Qa7 Qg1", 0, 0, "a1", "d4", 0,
                     "Qa1d4", "Qa1-d4"},
        NotationCase{"en passant is a capture", "Pe5 pd5", 0, 4, "e5", "d6", 0, "exd6", "e5xd6"},
        NotationCase{"black en passant from the b-file", "pb4 Pc4", 1, 3, "b4", "c3", 0, "bxc3",
                     "b4xc3"},
        NotationCase{"pawn capture", "Pe4 nd5", 0, 0, "e4", "d5", 0, "exd5", "e4xd5"},
        NotationCase{"piece capture", "Bb5 nc6", 0, 0, "b5", "c6", 0, "Bxc6", "Bb5xc6"},
        NotationCase{"promotion without check from the new queen", "Pe7 kh8", 0, 0, "e7", "e8", 2,
                     "e8=Q", "e7-e8=Q"},
        NotationCase{"promotion to a knight", "Pe7 kh8", 0, 0, "e7", "e8", 3, "e8=N", "e7-e8=N"},
        NotationCase{"capturing promotion", "Pe7 rd8 kh8", 0, 0, "e7", "d8", 5, "exd8=R",
                     "e7xd8=R"},
        NotationCase{"promotion with discovered check", "Pe7 Bb4 kf8", 0, 0, "e7", "e8", 2, "e8=Q+",
                     "e7-e8=Q+"},
        NotationCase{"black pawn checks by its capture squares", "pe5 Kd3", 1, 0, "e5", "e4", 0,
                     "e4+", "e5-e4+"},
        NotationCase{"direct check", "Qd1 ke8", 0, 0, "d1", "h5", 0, "Qh5+", "Qd1-h5+"},
        NotationCase{"knight check", "Ng1 ke8", 0, 0, "g1", "f6", 0, "Nf6+", "Ng1-f6+"},
        NotationCase{"castling short", "Ke1 Rh1 kf8", 0, 0, "e1", "g1", 0, "O-O", "O-O"},
        NotationCase{"castling long with the rook giving check", "Ke1 Ra1 kd8", 0, 0, "e1", "c1", 0,
                     "O-O-O", "O-O-O"},
        NotationCase{"black castling", "ke8 rh8 ra8", 1, 0, "e8", "g8", 0, "O-O", "O-O"},
        NotationCase{"king two files from another square is no castling", "Kd1", 0, 0, "d1", "f1",
                     0, "Kf1", "Kd1-f1"},
        NotationCase{"rook e5 to e2 sees its own square", "Re5 ke8 Ka1", 0, 0, "e5", "e2", 0, "Re2",
                     "Re5-e2"},
        NotationCase{"king e2 to e3 opens the file", "Re1 Ke2 ke8", 0, 0, "e2", "e3", 0, "Ke3+",
                     "Ke2-e3+"},
        NotationCase{"no enemy king, no check", "Qd1", 0, 0, "d1", "d8", 0, "Qd8", "Qd1-d8"},
        NotationCase{"discovered check by a bishop", "Bb1 Nc2 kh7", 0, 0, "c2", "e3", 0, "Ne3+",
                     "Nc2-e3+"}),
    [](const testing::TestParamInfo<NotationCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "pawn step"
        // becomes "pawn_step". The names must also be unique: two descriptions differing only in
        // punctuation would clash.
        std::string name;
        // The cast keeps a negative char away from std::isalnum, for which it would be undefined.
        for (const char *p = info.param.what; *p != 0; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(NotationErrors, EmptyFromSquare) {
    useSymbolFile(notationSymbols);
    BoardHandle board = boardWith("ke8");
    // Only e8 is occupied, so the move starts from an empty square.
    const BoardMove move = moveOf("e4", "e5");
    clearError();
    // The long form asks no piece question, so only the short form raises error 25.
    EXPECT_STREQ(formatMoveBoard(board.get(), &move, LongNotation), "e4-e5");
    // This has to stand before the short call, which sets the error that the later check reads.
    EXPECT_EQ(isError(), 0);
    EXPECT_STREQ(formatMoveBoard(board.get(), &move, ShortNotation), "e5");
    EXPECT_EQ(errorState.code, ErrorPiece);
    clearError();
}

// The table holds the knight letter alone, so the long form finds its piece text and then fails at
// the hyphen. The trap turns the end of the program into an exception the test can catch.
TEST(NotationErrors, MissingSymbolEndsTheRun) {
    useSymbolFile("KnightSymbol: \"N\"\n");
    BoardHandle board(newBoard());
    const BoardMove move = moveOf("g1", "f3");
    EndRunTrap trap;
    testing::internal::CaptureStderr();
    EXPECT_THROW(formatMoveBoard(board.get(), &move, LongNotation), RunEnded); // no MoveHyphen
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unknown symbol (ASCII octal 145)"),
              std::string::npos);
}

TEST(NotationText, LongSymbolTextsAreNotCut) {
    // The added lines come after the normal ones and replace their texts. The result is 150 + 2 +
    // 60 + 2 = 214 characters long.
    useSymbolFile(std::string(notationSymbols) + "KnightSymbol: \"" + std::string(150, 'n') +
                  "\"\nMoveHyphen: \"" + std::string(60, '-') + "\"\n");
    BoardHandle board(newBoard());
    const BoardMove move = moveOf("g1", "f3");
    EXPECT_EQ(std::string(formatMoveBoard(board.get(), &move, LongNotation)),
              std::string(150, 'n') + "g1" + std::string(60, '-') + "f3");
}

TEST(CanReach, PiecesAndLines) {
    // The two pieces serve only as obstacles. The piece asked about is passed as a code and need
    // not stand on its from square. Black codes are the white ones plus 8, so 6 and 14 are the
    // pawns; 0 and 7 are no piece and reach nothing. Pawns reach only their capture squares, hence
    // 0 for e4-e5. A line is blocked by a piece between the ends, not by one on the target: the
    // rook gets from d4 to d6 but not from d1 to d5.
    BoardHandle board = boardWith("Rd4 pd6");
    const struct {
        PieceCode piece;
        const char *from;
        const char *to;
        int16_t reaches;
    } cases[] = {
        {6, "e4", "d5", 1},  {6, "e4", "f5", 1},  {6, "e4", "e5", 0},  {6, "e4", "d3", 0},
        {14, "e5", "d4", 1}, {14, "e5", "f6", 0}, {1, "e4", "f5", 1},  {9, "e4", "e3", 1},
        {1, "e4", "e6", 0},  {3, "e4", "f6", 1},  {11, "e4", "c3", 1}, {3, "e4", "e6", 0},
        {3, "a1", "h2", 0},  {5, "d1", "d3", 1},  {5, "d1", "d5", 0},  {13, "d4", "d6", 1},
        {5, "a4", "h4", 0},  {5, "a4", "c4", 1},  {4, "a1", "h8", 0},  {4, "a1", "c3", 1},
        {12, "b6", "f2", 0}, {2, "a7", "g1", 0},  {2, "a7", "c5", 1},  {2, "d1", "f3", 1},
        {4, "d1", "d3", 0},  {5, "d1", "f3", 0},  {7, "e4", "e5", 0},  {0, "e4", "e5", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(canReachBoard(board.get(), c.piece, squareNamed(c.from), squareNamed(c.to)),
                  c.reaches)
            << int(c.piece) << " " << c.from << "-" << c.to;
}

TEST(CanReach, OwnSquare) {
    BoardHandle board = boardWith("");
    const Square e4 = squareNamed("e4");
    // Staying put counts as reaching for the king alone; the other codes asked below must give 0.
    EXPECT_EQ(canReachBoard(board.get(), 1, e4, e4), 1);
    for (PieceCode piece : {2, 4, 5, 3, 6, 14, 10, 12, 13})
        EXPECT_EQ(canReachBoard(board.get(), piece, e4, e4), 0) << int(piece);
}

TEST(GivesCheck, FirstKingFromH8AndTheMoverOnly) {
    // Two black kings: the one found first from h8 down counts.
    BoardHandle board = boardWith("Ra1 ka8 kh8");
    BoardMove move = moveOf("a1", "a2");
    EXPECT_EQ(givesCheckBoard(board.get(), &move), 0); // the king on a8 is not asked
    move = moveOf("a1", "h1");
    // From h1 the rook looks up the open h-file to h8, the king that is asked.
    EXPECT_EQ(givesCheckBoard(board.get(), &move), 1);
    // A black piece uncovered by a white move gives no check.
    board = boardWith("Nc2 bb1 kh7");
    move = moveOf("c2", "e3");
    EXPECT_EQ(givesCheckBoard(board.get(), &move), 0);
}

TEST(Ambiguity, FindsEveryRivalThatReachesTheTarget) {
    // The one must be 64 bits wide, since square numbers run up to 63 for h8.
    const auto bit = [](const char *square) { return uint64_t{1} << squareNamed(square); };
    const struct {
        const char *pieces;
        const char *from;
        const char *to;
        int16_t found;
        uint64_t rivals;
    } cases[] = {
        {"Nb1 Nf1 Nb3", "b1", "d2", 1, bit("f1") | bit("b3")},
        {"Nb1 Nf1 Nb3 nf3", "b1", "d2", 1, bit("f1") | bit("b3")}, // the black knight is none
        {"Ra1 Rh1 Ra8 Ne1", "a1", "d1", 0, 0},                     // h1 blocked, a8 off the line
        {"Qa1 Qa7 Qg1 Qh8", "a1", "d4", 1, bit("a7") | bit("g1") | bit("h8")},
        {"Ke1 Kd1", "e1", "e2", 0, 0}, // kings and pawns are never ambiguous
        {"Pe4 Pc4", "e4", "d5", 0, 0},
    };
    for (const auto &c : cases) {
        BoardHandle board = boardWith(c.pieces);
        const BoardMove move = moveOf(c.from, c.to);
        // Starts as a value no row expects, so a call that finds nothing must still write 0 to
        // pass.
        uint64_t rivals = 1;
        EXPECT_EQ(findAmbiguityBoard(board.get(), &move, &rivals), c.found) << c.pieces;
        EXPECT_EQ(rivals, c.rivals) << c.pieces;
    }
}

} // namespace
