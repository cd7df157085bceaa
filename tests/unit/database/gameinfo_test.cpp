/*
 * Checks how a stored game's header and texts become the fields of a game object, from result
 * codes to set-up boards. The tests describe a game, and a shared helper builds a one-game
 * database from it, reads the record and extracts it into a fresh game whose fields are then
 * compared. Moves are not decoded here. The error state is global and outlives a single
 * extraction, so tests clear it before extracting.
 */
#include "chess/board.h"
#include "database/gameinfo.h"
#include "games/game.h"
#include "records.h"

#include <gtest/gtest.h>

namespace {

// Reads game 1 of a one-game database and extracts it into a new game.
OwnedGame extract(const fixture::GameDescription &description) {
    // The database and the record are destroyed on return, so whatever the tests look at must be
    // held by the game itself.
    OpenDatabase db({description});
    OwnedGameRecord record = makeRecord();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void;
    // after a failed read the extraction still runs.
    EXPECT_GT(readGameRecord(record.get(), db.base(), 1), 0);
    OwnedGame game(newGame());
    // The return value is 1 even for an illegal result code, so callers must look at the error
    // state to notice one.
    EXPECT_EQ(extractInfoGameRecord(record.get(), game.get()), 1);
    return game;
}

TEST(ExtractInfo, Results) {
    // Pairs of stored code and expected result: 0 to 2, then every fourth code from 3 to 63. Code
    // 3 gives 0, the same value an illegal code leaves, so only the error check below tells them
    // apart.
    const std::pair<int, int16_t> cases[] = {
        {0, 47},  {1, 48},  {2, 46},  {3, 0},   {7, 13},  {11, 12}, {15, 11},
        {19, 49}, {23, 19}, {27, 14}, {31, 15}, {35, 16}, {39, 51}, {43, 51},
        {47, 38}, {51, 36}, {55, 37}, {59, 44}, {63, 30},
    };
    for (auto [code, slot] : cases) {
        clearError();
        OwnedGame game = extract({.result = code});
        EXPECT_EQ(game->result, slot) << code;
        EXPECT_FALSE(isError()) << code;
    }
}

TEST(ExtractInfo, IllegalResultFillsEverythingElse) {
    // 4 lies in the gap between the legal codes 3 and 7, and 64 is just past the last legal one,
    // 63.
    for (int code : {4, 64, 255}) {
        clearError();
        OwnedGame game = extract({.players = "A-B",
                                  .source = "Here",
                                  .year = 1851,
                                  .result = code,
                                  .eloWhite = 2000,
                                  .eloBlack = 1605,
                                  .eco = "C33",
                                  .marked = true,
                                  .moves = "e2e4"});
        EXPECT_EQ(errorState.code, ErrorResult) << code;
        EXPECT_EQ(game->result, 0);
        EXPECT_EQ(game->year, 1851);
        EXPECT_EQ(game->eloWhite, 2000);
        EXPECT_EQ(game->eloBlack, 1605);
        EXPECT_EQ(game->players, "A-B");
        EXPECT_EQ(game->source, "Here");
        EXPECT_EQ(game->eco, "C33");
        EXPECT_EQ(game->moves, 1);
        EXPECT_EQ(game->flags, GameMarked | GameInitialPosition);
    }
    // The last pass leaves ErrorResult pending; it must not leak into a later test.
    clearError();
}

TEST(ExtractInfo, MovesAndProvisionalPlies) {
    clearError();
    OwnedGame game = extract({.moveCount = 40});
    EXPECT_EQ(game->moves, 40);
    EXPECT_EQ(game->plies, 80);
    // Extraction only takes over the move count; the tree stays empty until the moves are decoded.
    EXPECT_EQ(game->mainLine, nullptr);
}

TEST(ExtractInfo, TextsStopAtANul) {
    clearError();
    // The explicit length 8 keeps the characters after the NUL, which a plain literal would lose.
    OwnedGame game = extract({.players = std::string("Ab\0cd-Ef", 8), .source = "Src"});
    EXPECT_EQ(game->players, "Ab");
    EXPECT_EQ(game->source, "Src");
    OwnedGame empty = extract({.source = std::string("\0xyz", 4)});
    EXPECT_EQ(empty->players, "");
    EXPECT_EQ(empty->source, "");
    OwnedGame longest = extract({.players = std::string(63, 'p'), .source = std::string(63, 's')});
    EXPECT_EQ(longest->players, std::string(63, 'p'));
    EXPECT_EQ(longest->source, std::string(63, 's'));
}

TEST(ExtractInfo, Flags) {
    clearError();
    OwnedGame game = extract({.deleted = true, .flags2 = true});
    EXPECT_EQ(game->flags, GameDeleted | GameFlags2 | GameInitialPosition);
    EXPECT_EQ(game->startBoard, nullptr);
    EXPECT_EQ(game->event, emptyText);
    EXPECT_EQ(game->annotator, emptyText);
}

TEST(ExtractInfo, SetUpBoard) {
    clearError();
    // flags1 bits 0-5 all set, en passant 5.
    OwnedGame game = extract({.setup = "4k3/8/8/8/8/8/8/4K2R b KQkq e6 0 30"});
    ASSERT_NE(game->startBoard, nullptr);
    EXPECT_EQ(game->flags & GameInitialPosition, 0);
    EXPECT_EQ(game->eco, "");
    const Board *board = game->startBoard;
    EXPECT_EQ(board->sideToMove, 1);
    EXPECT_EQ(board->castling, 15);
    EXPECT_EQ(board->enPassant, 5);
    EXPECT_EQ(board->moveNumber, 30);
    // Squares run file by file: file * 8 + rank, both from 0, so e8 is 4 * 8 + 7 = 39. Comparing
    // the whole array also proves the other 61 squares empty.
    std::array<PieceCode, 64> squares{};
    squares[32] = 1; // e1
    squares[56] = 5; // h1
    squares[39] = 9; // e8
    EXPECT_EQ(board->squares, squares);

    // Only flags1 bit 2 of the castling bits gives 2; en passant is taken as it stands.
    OwnedGame other = extract({.setup = "4k3/8/8/8/8/8/8/4K3 w K 13 0 1"});
    EXPECT_EQ(other->startBoard->castling, 2);
    EXPECT_EQ(other->startBoard->sideToMove, 0);
    EXPECT_EQ(other->startBoard->enPassant, 13);
    // With K giving 2, these are separate bits: 1 + 2 + 4 + 8 makes the 15 expected above for
    // KQkq.
    const std::pair<const char *, int> castling[] = {{"Q", 1}, {"k", 8}, {"q", 4}};
    for (auto [letters, word] : castling) {
        OwnedGame g = extract({.setup = std::string("4k3/8/8/8/8/8/8/4K3 w ") + letters});
        EXPECT_EQ(g->startBoard->castling, word) << letters;
    }
}

TEST(ExtractInfo, SetUpGameIgnoresTheEcoBits) {
    clearError();
    // A set-up game whose flags2 would hold a sub-code and whose byte bits would hold an ECO.
    OwnedGame game = extract(
        {.setup = "4k3/8/8/8/8/8/8/4K3 w", .headerBytes = {{4, 0xC0}, {5, 0xC0}, {11, 0x9F}}});
    EXPECT_EQ(game->eco, "");
    // 15 is the low four bits of 0x9F.
    EXPECT_EQ(game->startBoard->enPassant, 15);
}

} // namespace
