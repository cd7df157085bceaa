#include "chess_helpers.h"

#include <gtest/gtest.h>

namespace {

// The full list: every ordinal 1..n as given, and nothing from n + 1 up to 127.
void expectFullList(const Board *board, const std::vector<std::string> &moves) {
    EXPECT_EQ(candidateNames(board, static_cast<int>(moves.size())),
              expectedNames(moves, board->sideToMove));
    for (int ordinal = static_cast<int>(moves.size()) + 1; ordinal <= 127; ordinal++) {
        BoardMove move;
        EXPECT_EQ(selectMoveBoard(board, static_cast<int16_t>(ordinal), &move), 0) << ordinal;
    }
}

// The list begins with moves; what follows is not looked at.
void expectListStart(const Board *board, const std::vector<std::string> &moves) {
    EXPECT_EQ(candidateNames(board, static_cast<int>(moves.size())),
              expectedNames(moves, board->sideToMove));
}

TEST(MoveGenerator, InitialPositionWhite) {
    OwnedBoard board(newBoard());
    expectFullList(board.get(), {"a2-a4",  "a2-a3",  "Nb1-a3", "Nb1-c3", "b2-b4", "b2-b3", "c2-c4",
                                 "c2-c3",  "d2-d4",  "d2-d3",  "e2-e4",  "e2-e3", "f2-f4", "f2-f3",
                                 "Ng1-f3", "Ng1-h3", "g2-g4",  "g2-g3",  "h2-h4", "h2-h3"});
}

TEST(MoveGenerator, InitialPositionBlack) {
    OwnedBoard board(newBoard());
    board->sideToMove = 1;
    expectFullList(board.get(), {"a7-a5", "a7-a6", "b7-b5",  "b7-b6",  "Nb8-a6", "Nb8-c6", "c7-c5",
                                 "c7-c6", "d7-d5", "d7-d6",  "e7-e5",  "e7-e6",  "f7-f5",  "f7-f6",
                                 "g7-g5", "g7-g6", "Ng8-f6", "Ng8-h6", "h7-h5",  "h7-h6"});
}

TEST(MoveGenerator, OrdinalsAtTheEndsOfTheList) {
    OwnedBoard board(newBoard());
    BoardMove move;
    move.from = 7;
    move.to = 7;
    move.promotion = 7;
    EXPECT_EQ(selectMoveBoard(board.get(), 0, &move), 0);
    EXPECT_EQ(selectMoveBoard(board.get(), 21, &move), 0);
    EXPECT_EQ(selectMoveBoard(board.get(), -3, &move), 0);
    EXPECT_EQ(move.from, 7); // a failed selection writes nothing
    EXPECT_EQ(move.to, 7);
    EXPECT_EQ(move.promotion, 7);
    ASSERT_EQ(selectMoveBoard(board.get(), 20, &move), 1);
    EXPECT_EQ(move.from, 57);
    EXPECT_EQ(move.to, 58);
    EXPECT_EQ(move.promotion, 0);
}

TEST(MoveGenerator, AfterEFourEFive) {
    OwnedBoard board(newBoard());
    playTextMoves(board.get(), {"e2-e4", "e7-e5"});
    expectFullList(board.get(),
                   {"a2-a4",  "a2-a3",  "Nb1-a3", "Nb1-c3", "b2-b4", "b2-b3", "c2-c4",  "c2-c3",
                    "Qd1-e2", "Qd1-f3", "Qd1-g4", "Qd1-h5", "d2-d4", "d2-d3", "Ke1-e2", "Bf1-e2",
                    "Bf1-d3", "Bf1-c4", "Bf1-b5", "Bf1-a6", "f2-f4", "f2-f3", "Ng1-e2", "Ng1-f3",
                    "Ng1-h3", "g2-g4",  "g2-g3",  "h2-h4",  "h2-h3"});
}

TEST(MoveGenerator, BeforeCastlingInTheRuyLopez) {
    OwnedBoard board(newBoard());
    playTextMoves(board.get(),
                  {"e2-e4", "e7-e5", "Ng1-f3", "Nb8-c6", "Bf1-b5", "a7-a6", "Bb5-a4", "Ng8-f6"});
    // 17 onwards worked out square by square: the f3 knight, g2, the h1 rook, h2.
    expectFullList(board.get(),
                   {"a2-a3",  "Ba4-b3", "Ba4-b5", "Ba4xc6", "Nb1-a3", "Nb1-c3", "b2-b4",
                    "b2-b3",  "c2-c4",  "c2-c3",  "Qd1-e2", "d2-d4",  "d2-d3",  "Ke1-e2",
                    "Ke1-f1", "O-O",    "Nf3-d4", "Nf3-h4", "Nf3xe5", "Nf3-g1", "Nf3-g5",
                    "g2-g4",  "g2-g3",  "Rh1-g1", "Rh1-f1", "h2-h4",  "h2-h3"});
}

TEST(MoveGenerator, AFileQuirkCountsTheOffBoardCandidate) {
    OwnedBoard board(newBoard());
    playTextMoves(board.get(), {"a2-a4", "h7-h6", "a4-a5", "h6-h5"});
    ASSERT_EQ(board->enPassant, 0);
    expectListStart(board.get(), {"Ra1-a2", "Ra1-a3", "Ra1-a4", "a5-a6", "--", "Nb1-a3", "Nb1-c3"});
    BoardMove move;
    EXPECT_EQ(selectMoveBoard(board.get(), 5, &move), 0);
}

TEST(MoveGenerator, AFileQuirkForBlack) {
    // A Black pawn on a4 with no file set gets the candidate a4 to -6 after its other moves.
    OwnedBoard board = emptyBoard();
    placePieces(board.get(), "pa4 nb8");
    board->sideToMove = 1;
    expectFullList(board.get(), {"a4-a3", "--", "Nb8-d7", "Nb8-a6", "Nb8-c6"});
}

TEST(MoveGenerator, HFileCandidateBeyondTheBoard) {
    // A set-up file of 9 gives the h5 pawn a candidate beyond the h-file.
    OwnedBoard board = emptyBoard();
    placePieces(board.get(), "Ph5");
    board->enPassant = 9;
    expectFullList(board.get(), {"h5-h6", "--"});
}

TEST(MoveGenerator, CastlingQuirkEnPassantFileSurvivesCastling) {
    OwnedBoard board(newBoard());
    playTextMoves(board.get(), {"Ng1-f3", "d7-d5", "g2-g3", "d5-d4", "Bf1-g2", "c7-c5", "O-O"});
    EXPECT_EQ(board->enPassant, 3);
    BoardMove move;
    ASSERT_EQ(selectMoveBoard(board.get(), 15, &move), 1);
    EXPECT_EQ(moveName(move), "d4-c3");
    ASSERT_EQ(selectMoveBoard(board.get(), 23, &move), 1);
    EXPECT_EQ(moveName(move), "e7-e6");
}

struct StoredGame {
    const char *name;
    std::vector<int> bytes;
    std::vector<std::string> moves;
};

// Each game both ways: its bytes replay to its moves, and its moves encode to its bytes.
TEST(MoveGenerator, StoredGamesReplayAndEncode) {
    const std::vector<StoredGame> games = {
        {"Ruy Lopez",
         {0x0B, 0x0B, 0x18, 0x06, 0x10, 0x02, 0x07, 0x1D, 0x10},
         {"e2-e4", "e7-e5", "Ng1-f3", "Nb8-c6", "Bf1-b5", "a7-a6", "Bb5-a4", "Ng8-f6", "O-O"}},
        {"a-file quirk",
         {0x01, 0x14, 0x03, 0x11, 0x07},
         {"a2-a4", "h7-h6", "a4-a5", "h6-h5", "Nb1-c3"}},
        {"castling quirk",
         {0x0F, 0x09, 0x13, 0x0F, 0x0C, 0x08, 0x0B, 0x17},
         {"Ng1-f3", "d7-d5", "g2-g3", "d5-d4", "Bf1-g2", "c7-c5", "O-O", "e7-e6"}},
    };
    for (const StoredGame &game : games) {
        SCOPED_TRACE(game.name);
        OwnedBoard decoding(newBoard());
        OwnedBoard encoding(newBoard());
        for (size_t i = 0; i < game.bytes.size(); i++) {
            BoardMove move;
            ASSERT_EQ(selectMoveBoard(decoding.get(), static_cast<int16_t>(game.bytes[i]), &move),
                      1)
                << "byte " << i;
            const TextMove expected = parseMove(game.moves[i], decoding->sideToMove);
            EXPECT_EQ(moveName(move), moveName(expected.move)) << "byte " << i;
            makeMoveBoard(decoding.get(), &move);

            EXPECT_EQ(ordinalOfMoveBoard(encoding.get(), expected.move.from, expected.move.to, 0),
                      game.bytes[i])
                << game.moves[i];
            makeMoveBoard(encoding.get(), &expected.move);
        }
    }
}

TEST(MoveGenerator, PromotionsComeQueenRookBishopKnight) {
    OwnedBoard board = emptyBoard();
    placePieces(board.get(), "Pb7 ra8 nc8");
    expectFullList(board.get(), {"b7-b8=Q", "b7-b8=R", "b7-b8=B", "b7-b8=N", "b7xa8=Q", "b7xa8=R",
                                 "b7xa8=B", "b7xa8=N", "b7xc8=Q", "b7xc8=R", "b7xc8=B", "b7xc8=N"});
    // Black promotes on the first rank the same way.
    OwnedBoard black = emptyBoard();
    placePieces(black.get(), "pg2 Nh1");
    black->sideToMove = 1;
    expectFullList(black.get(), {"g2-g1=Q", "g2-g1=R", "g2-g1=B", "g2-g1=N", "g2xh1=Q", "g2xh1=R",
                                 "g2xh1=B", "g2xh1=N"});
}

TEST(MoveGenerator, OrdinalHelperFindsMovesByTheirNumber) {
    OwnedBoard board = emptyBoard();
    placePieces(board.get(), "Pb7 ra8 nc8 Pa5");
    // a5: a6 and the off-board candidate come first, then the twelve promotions.
    EXPECT_EQ(ordinalOfMoveBoard(board.get(), squareOf("a5"), squareOf("a6"), 0), 1);
    EXPECT_EQ(ordinalOfMoveBoard(board.get(), squareOf("b7"), squareOf("b8"), 2), 3);
    EXPECT_EQ(ordinalOfMoveBoard(board.get(), squareOf("b7"), squareOf("a8"), 3), 10);
    EXPECT_EQ(ordinalOfMoveBoard(board.get(), squareOf("b7"), squareOf("c8"), 3), 14);
    EXPECT_EQ(ordinalOfMoveBoard(board.get(), squareOf("b7"), squareOf("b8"), 0), 0);
    EXPECT_EQ(ordinalOfMoveBoard(board.get(), squareOf("a5"), squareOf("b6"), 0), 0);
}

TEST(MoveGenerator, BlockedPawns) {
    struct Case {
        const char *pieces;
        std::vector<std::string> moves;
    };
    const std::vector<Case> cases = {
        {"Pe2 pe4", {"e2-e3"}}, // two-square step blocked, one-square step free
        {"Pe2 Be3",
         {"Be3-d2", "Be3-c1", "Be3-f2", "Be3-g1", "Be3-f4", "Be3-g5", "Be3-h6", "Be3-d4", "Be3-c5",
          "Be3-b6", "Be3-a7"}}, // pawn has no forward move
        {"Pe2 ne3", {}},        // an enemy in front is not taken straight on
        {"Pe2 pd3 Nf3",
         {"e2-e4", "e2-e3", "e2xd3", "Nf3-d2", "Nf3-d4", "Nf3-h2", "Nf3-h4", "Nf3-e1", "Nf3-e5",
          "Nf3-g1", "Nf3-g5"}}, // own piece is not taken
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pieces);
        OwnedBoard board = emptyBoard();
        placePieces(board.get(), c.pieces);
        expectFullList(board.get(), c.moves);
    }
}

TEST(MoveGenerator, PinnedPiecesAndKingStepsIntoCheckCount) {
    // The e2 knight is pinned by the e8 rook; the king may step onto d1 and f1, both
    // covered by Black's bishop and rook.
    OwnedBoard board = emptyBoard();
    placePieces(board.get(), "Ke1 Ne2 re8 bh3 rd8");
    expectFullList(board.get(), {"Ke1-d1", "Ke1-d2", "Ke1-f1", "Ke1-f2", "Ne2-c1", "Ne2-c3",
                                 "Ne2-g1", "Ne2-g3", "Ne2-d4", "Ne2-f4"});
}

TEST(MoveGenerator, KnightOnAOneJumpsToCTwoFirst) {
    OwnedBoard board = emptyBoard();
    placePieces(board.get(), "Na1");
    expectFullList(board.get(), {"Na1-c2", "Na1-b3"});
}

TEST(MoveGenerator, CastlingFromPlacementAlone) {
    struct Case {
        const char *pieces;
        int side;
        std::vector<std::string> moves;
    };
    const std::vector<Case> cases = {
        // Both sides free, king in check from the e-file rook: both castlings offered.
        {"Ke1 Ra1 Rh1 re5",
         0,
         {"Ra1-b1", "Ra1-c1", "Ra1-d1", "Ra1-a2", "Ra1-a3", "Ra1-a4", "Ra1-a5", "Ra1-a6", "Ra1-a7",
          "Ra1-a8", "Ke1-d1", "Ke1-d2", "Ke1-e2", "Ke1-f1", "Ke1-f2", "O-O",    "O-O-O",  "Rh1-g1",
          "Rh1-f1", "Rh1-h2", "Rh1-h3", "Rh1-h4", "Rh1-h5", "Rh1-h6", "Rh1-h7", "Rh1-h8"}},
        // A piece on b8 stops the long castling; the short one is still there.
        {"ke8 ra8 nb8 rh8",
         1,
         {"Ra8-a7", "Ra8-a6", "Ra8-a5", "Ra8-a4", "Ra8-a3", "Ra8-a2", "Ra8-a1", "Nb8-d7", "Nb8-a6",
          "Nb8-c6", "Ke8-d7", "Ke8-d8", "Ke8-e7", "Ke8-f7", "Ke8-f8", "O-O",    "Rh8-g8", "Rh8-f8",
          "Rh8-h7", "Rh8-h6", "Rh8-h5", "Rh8-h4", "Rh8-h3", "Rh8-h2", "Rh8-h1"}},
        // An enemy rook on h1 is no rook for White's castling.
        {"Ke1 rh1", 0, {"Ke1-d1", "Ke1-d2", "Ke1-e2", "Ke1-f1", "Ke1-f2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pieces);
        OwnedBoard board = emptyBoard();
        placePieces(board.get(), c.pieces);
        board->sideToMove = static_cast<int16_t>(c.side);
        expectFullList(board.get(), c.moves);
    }
}

TEST(MoveGenerator, EnPassantLooksAtTheFileOnly) {
    // With file 4 set, the e5 pawn gets e5-d6 and the c5 pawn c5-d6, whatever stands there.
    OwnedBoard board = emptyBoard();
    placePieces(board.get(), "Pc5 Pe5 Nd6");
    board->enPassant = 4;
    expectListStart(board.get(), {"c5-c6", "c5-d6"});
    EXPECT_EQ(ordinalOfMoveBoard(board.get(), squareOf("e5"), squareOf("d6"), 0), 12);
}

TEST(MoveGenerator, PawnsOnTheirOwnLastRankStayInsideTheBoard) {
    // The byte behind the squares holds the en-passant word: were it read as square 64, the
    // 9 in it would be a Black king for White's g8 pawn.
    OwnedBoard white = emptyBoard();
    placePieces(white.get(), "Pg8 Ph8");
    white->enPassant = 9;
    expectFullList(white.get(), {"g8-h1"});
    OwnedBoard black = emptyBoard();
    placePieces(black.get(), "pa1 pb1 Ka8 Kb8");
    black->sideToMove = 1;
    black->enPassant = 1;
    expectFullList(black.get(), {"a1xa8", "b1xb8"});
}

// Selectable candidates of a position, counted by hand piece by piece.
TEST(MoveGenerator, CandidateCountsWorkedOutByHand) {
    struct Case {
        const char *pieces;
        int side;
        int enPassant;
        int count;
    };
    const std::vector<Case> cases = {
        {"Ka8 Qd4 kh1", 0, 0, 30},            // queen 27 + king 3
        {"Ke1 ke8", 0, 0, 5},                 // lone king on its rank
        {"Kd4", 0, 0, 8},                     // king in the middle
        {"Nd4 Ng1 Nh8", 0, 0, 8 + 3 + 2},     // knights in the middle, the edge, the corner
        {"Rd4 Bd5", 0, 0, 10 + 13},           // d4 rook blocked upward by its own bishop
        {"Ra1 Ra8 ra4", 1, 0, 14},            // rook between two enemies: 3 down, 4 up, 7 across
        {"Pa2 Pb2 Pc3 pd4", 0, 0, 2 + 2 + 2}, // two steps, one step and capture
        {"Pd5 pe5", 0, 5, 2},                 // d6 and the en-passant capture to e6
        {"pd4 Pe4", 1, 5, 2},                 // d3 and d4xe3
        {"Pa5", 0, 0, 1},                     // a6; the off-board candidate is not selectable
        {"Ke1 Rh1 Ra1 Qd1", 0, 0, 9 + 16 + 5 + 9}, // a1 rook, queen, king with O-O, h1 rook
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pieces);
        OwnedBoard board = emptyBoard();
        placePieces(board.get(), c.pieces);
        board->sideToMove = static_cast<int16_t>(c.side);
        board->enPassant = static_cast<int16_t>(c.enPassant);
        int count = 0;
        for (int ordinal = 1; ordinal <= 127; ordinal++) {
            BoardMove move;
            count += selectMoveBoard(board.get(), static_cast<int16_t>(ordinal), &move);
        }
        EXPECT_EQ(count, c.count);
    }
}

} // namespace
