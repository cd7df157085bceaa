/*
 * Checks what makeMoveBoard does to a board: the squares it writes, the side to move and the
 * en-passant file, and what it leaves alone. A test starts from newBoard, or from emptyBoard
 * filled by placePieces, plays moves through play and reads the fields back. Since emptyBoard
 * clears only the squares, tests for Black set sideToMove before moving. Moves are not looked up
 * among the generator's candidates, so a position needs only the pieces its rule depends on.
 */
#include "chess_helpers.h"

#include <gtest/gtest.h>

namespace {

BoardMove boardMove(const std::string &from, const std::string &to, uint8_t promotion = 0) {
    BoardMove move;
    move.from = squareOf(from);
    move.to = squareOf(to);
    move.promotion = promotion;
    return move;
}

void play(Board *board, const std::string &from, const std::string &to, uint8_t promotion = 0) {
    const BoardMove move = boardMove(from, to, promotion);
    makeMoveBoard(board, &move);
}

TEST(Board, SquareIndexIsFileMajor) {
    // An index is file * 8 + rank, both counted from 0, so neighbours on a file differ by 1 and on
    // a rank by 8: e8 is 4 * 8 + 7 = 39.
    const std::vector<std::pair<std::string, int>> cases = {
        {"a1", 0}, {"a2", 1}, {"a8", 7}, {"b1", 8}, {"e1", 32}, {"e8", 39}, {"h1", 56}, {"h8", 63}};
    for (const auto &[name, index] : cases) EXPECT_EQ(squareOf(name), index) << name;
}

// The names stand for the stored values: a wrong one would renumber every stored move that
// a castling, a pawn step or a promotion precedes.
TEST(Board, NamedSquaresRanksAndPiecesHaveTheirStoredValues) {
    const std::vector<std::pair<std::string, Square>> squares = {
        {"a1", SquareA1}, {"b1", SquareB1}, {"c1", SquareC1}, {"d1", SquareD1},
        {"e1", SquareE1}, {"f1", SquareF1}, {"g1", SquareG1}, {"h1", SquareH1},
        {"a8", SquareA8}, {"b8", SquareB8}, {"c8", SquareC8}, {"d8", SquareD8},
        {"e8", SquareE8}, {"f8", SquareF8}, {"g8", SquareG8}, {"h8", SquareH8}};
    for (const auto &[name, square] : squares) EXPECT_EQ(square, squareOf(name)) << name;

    // Ranks as square & 7: rank 1 is 0, ..., rank 8 is 7.
    const std::vector<std::pair<int, int>> ranks = {
        {WhiteStartRank, 1},     {BlackStartRank, 6},     {WhiteEnPassantRank, 4},
        {BlackEnPassantRank, 3}, {WhitePromotionRank, 7}, {BlackPromotionRank, 0}};
    for (const auto &[named, stored] : ranks) EXPECT_EQ(named, stored);

    // Codes: 0 empty, kinds 1..6 (White's codes), 8 added for Black.
    const std::vector<std::pair<int, int>> codes = {
        {NoPiece, 0}, {King, 1}, {Queen, 2},    {Knight, 3},     {Bishop, 4},
        {Rook, 5},    {Pawn, 6}, {KindBits, 7}, {WhitePiece, 0}, {BlackPiece, 8}};
    for (const auto &[named, stored] : codes) EXPECT_EQ(named, stored) << stored;
}

TEST(Board, NewBoardHoldsTheInitialPosition) {
    OwnedBoard board(newBoard());
    std::array<PieceCode, 64> expected{};
    const std::vector<std::pair<std::string, int>> pieces = {
        {"a1", 5}, {"b1", 3},  {"c1", 4},  {"d1", 2},  {"e1", 1},  {"f1", 4},
        {"g1", 3}, {"h1", 5},  {"a8", 13}, {"b8", 11}, {"c8", 12}, {"d8", 10},
        {"e8", 9}, {"f8", 12}, {"g8", 11}, {"h8", 13}};
    for (const auto &[name, code] : pieces) expected[squareOf(name)] = static_cast<PieceCode>(code);
    for (int file = 0; file < 8; file++) {
        // Within a file, 1 is rank 2 and 6 is rank 7: for file 4 that is 33 (e2) and 38 (e7). A
        // Black pawn is 6 + 8 = 14.
        expected[file * 8 + 1] = 6;
        expected[file * 8 + 6] = 14;
    }
    EXPECT_EQ(board->squares, expected);
    EXPECT_EQ(board->enPassant, 0);
    EXPECT_EQ(board->sideToMove, 0);
    EXPECT_EQ(board->castling, 15);
    EXPECT_EQ(board->moveNumber, 1);
}

TEST(Board, TwoSquareStepSetsTheFileForOneMove) {
    OwnedBoard board(newBoard());
    play(board.get(), "e2", "e4");
    // The file is stored counted from 1, which leaves 0 for none: e is the fifth file.
    EXPECT_EQ(board->enPassant, 5);
    EXPECT_EQ(board->sideToMove, 1);
    EXPECT_EQ(board->squares[squareOf("e4")], 6);
    EXPECT_EQ(board->squares[squareOf("e2")], 0);
    play(board.get(), "g8", "f6");
    EXPECT_EQ(board->enPassant, 0);
    EXPECT_EQ(board->sideToMove, 0);
    // A one-square pawn step sets nothing either.
    play(board.get(), "d2", "d3");
    EXPECT_EQ(board->enPassant, 0);
}

TEST(Board, EnPassantCaptureEmptiesTheSquareBehindTheTarget) {
    OwnedBoard board = emptyBoard();
    placePieces(board.get(), "Pe5 pd5");
    // Set by hand as if d7-d5 had just been played: file 4 is d.
    board->enPassant = 4;
    play(board.get(), "e5", "d6");
    EXPECT_EQ(board->squares[squareOf("d6")], 6);
    EXPECT_EQ(board->squares[squareOf("d5")], 0);
    EXPECT_EQ(board->squares[squareOf("e5")], 0);
    EXPECT_EQ(board->enPassant, 0);

    // Black takes the other way: the square behind is one rank up.
    OwnedBoard black = emptyBoard();
    placePieces(black.get(), "pd4 Pe4");
    // enPassant stays 0 here, yet the e4 pawn must go: a pawn's diagonal step to an empty square
    // decides, not the stored file.
    black->sideToMove = 1;
    play(black.get(), "d4", "e3");
    EXPECT_EQ(black->squares[squareOf("e3")], 14);
    EXPECT_EQ(black->squares[squareOf("e4")], 0);
}

TEST(Board, PawnCaptureOntoAnOccupiedSquareRemovesNothingBehind) {
    OwnedBoard board = emptyBoard();
    // The d4 pawn stands where an en-passant capture on d5 would remove one. It must survive,
    // because d5 is occupied.
    placePieces(board.get(), "Pe4 nd5 pd4");
    play(board.get(), "e4", "d5");
    EXPECT_EQ(board->squares[squareOf("d5")], 6);
    EXPECT_EQ(board->squares[squareOf("d4")], 14);
}

// The move itself names only the king's two squares; the rook's are what makeMoveBoard has to work
// out. side is 0 for White, 1 for Black.
struct CastlingCase {
    const char *king;
    const char *target;
    int side;
    const char *rookFrom;
    const char *rookTo;
};

TEST(Board, CastlingMovesTheRook) {
    const std::vector<CastlingCase> cases = {
        {"e1", "g1", 0, "h1", "f1"},
        {"e1", "c1", 0, "a1", "d1"},
        {"e8", "g8", 1, "h8", "f8"},
        {"e8", "c8", 1, "a8", "d8"},
    };
    for (const CastlingCase &c : cases) {
        OwnedBoard board = emptyBoard();
        const PieceCode colour = c.side == 1 ? 8 : 0;
        board->squares[squareOf(c.king)] = static_cast<PieceCode>(1 + colour);
        board->squares[squareOf(c.rookFrom)] = static_cast<PieceCode>(5 + colour);
        board->sideToMove = static_cast<int16_t>(c.side);
        play(board.get(), c.king, c.target);
        std::array<PieceCode, 64> expected{};
        expected[squareOf(c.target)] = static_cast<PieceCode>(1 + colour);
        expected[squareOf(c.rookTo)] = static_cast<PieceCode>(5 + colour);
        EXPECT_EQ(board->squares, expected) << c.king << "-" << c.target;
        EXPECT_EQ(board->sideToMove, 1 - c.side);
    }
}

TEST(Board, CastlingKeepsTheOpponentsEnPassantFile) {
    OwnedBoard board = emptyBoard();
    placePieces(board.get(), "Ke1 Rh1 pd7 ke8");
    board->sideToMove = 1;
    play(board.get(), "d7", "d5");
    ASSERT_EQ(board->enPassant, 4);
    // Unlike the knight move in the test of the two-square step, castling leaves the file set. The
    // generator's numbering depends on it: a cleared file would drop a candidate and shift the
    // ordinals after it.
    play(board.get(), "e1", "g1");
    EXPECT_EQ(board->enPassant, 4);
    // Without a step before it the file stays 0.
    OwnedBoard quiet = emptyBoard();
    placePieces(quiet.get(), "Ke1 Ra1");
    play(quiet.get(), "e1", "c1");
    EXPECT_EQ(quiet->enPassant, 0);
}

TEST(Board, PromotionTakesTheKindAndTheMoversColour) {
    OwnedBoard white = emptyBoard();
    placePieces(white.get(), "Pe7");
    // The promotion is a kind without colour: 2, a queen, is stored as it is for White, while
    // Black's 3, a knight, becomes 3 + 8 = 11.
    play(white.get(), "e7", "e8", 2);
    EXPECT_EQ(white->squares[squareOf("e8")], 2);

    OwnedBoard black = emptyBoard();
    placePieces(black.get(), "pe2");
    black->sideToMove = 1;
    play(black.get(), "e2", "e1", 3);
    EXPECT_EQ(black->squares[squareOf("e1")], 11);
}

TEST(Board, MakeMoveKeepsCastlingWordAndMoveNumber) {
    OwnedBoard board(newBoard());
    // Both values differ from a new board's 15 and 1, so a move that reset either would show.
    board->castling = 6;
    board->moveNumber = 23;
    play(board.get(), "e2", "e4");
    play(board.get(), "e8", "e7"); // nothing is tested, not even that the square is free
    EXPECT_EQ(board->castling, 6);
    EXPECT_EQ(board->moveNumber, 23);
}

TEST(Board, CopyBoardCopiesEveryField) {
    OwnedBoard source = emptyBoard();
    placePieces(source.get(), "Kg1 kb8 Pc5");
    // All four values differ from those newBoard gives the destination, so a field left uncopied
    // would be noticed.
    source->enPassant = 11;
    source->sideToMove = 1;
    source->castling = 9;
    source->moveNumber = 41;
    OwnedBoard destination(newBoard());
    copyBoard(destination.get(), source.get());
    EXPECT_EQ(destination->squares, source->squares);
    EXPECT_EQ(destination->enPassant, 11);
    EXPECT_EQ(destination->sideToMove, 1);
    EXPECT_EQ(destination->castling, 9);
    EXPECT_EQ(destination->moveNumber, 41);
}

TEST(Board, MoveOffTheSquaresChangesNothing) {
    OwnedBoard board(newBoard());
    const std::array<PieceCode, 64> before = board->squares;
    BoardMove move;
    move.from = squareOf("a5");
    // A White pawn on a5 capturing towards the side where no file exists would reach 4 - 8 + 1 =
    // -3, which is 253 as an unsigned byte. The squares end at 63, so nothing may be written
    // there.
    move.to = 253;
    makeMoveBoard(board.get(), &move);
    EXPECT_EQ(board->squares, before);
}

} // namespace
