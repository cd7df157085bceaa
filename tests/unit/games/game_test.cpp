/*
 * Checks the life of a Game: it starts empty, is tied to a database and a number by selectGame, is
 * then filled from the game's record, and is emptied again by a new selection, a reset or freeing.
 * The flags tell how far it has got, and the code that does the loading sets them. The game owns
 * the record, start board and move list attached to it.
 */
#include "chess/board.h"
#include "chess/move.h"
#include "database/decode.h"
#include "database/gameinfo.h"
#include "games/game.h"
#include "unit/database/records.h"

#include <gtest/gtest.h>

namespace {

void expectEmpty(const Game *game) {
    // Checks the fields one by one, so a field added to Game needs a line here too, or a value
    // left over from an earlier game goes unnoticed.
    EXPECT_EQ(game->number, 0);
    EXPECT_EQ(game->cbase, nullptr);
    EXPECT_EQ(game->record, nullptr);
    EXPECT_EQ(game->flags, 0);
    EXPECT_EQ(game->players, "");
    EXPECT_EQ(game->source, "");
    EXPECT_EQ(game->event, emptyText);
    EXPECT_EQ(game->annotator, emptyText);
    EXPECT_EQ(game->year, 0);
    EXPECT_EQ(game->result, 0);
    EXPECT_EQ(game->eloWhite, 0);
    EXPECT_EQ(game->eloBlack, 0);
    EXPECT_EQ(game->eco, "");
    EXPECT_EQ(game->moves, 0);
    EXPECT_EQ(game->plies, 0);
    EXPECT_EQ(game->startBoard, nullptr);
    EXPECT_EQ(game->mainLine, nullptr);
}

// Loads header and moves the way the game questions do, so that everything is owned.
void loadEverything(Game *game) {
    GameRecord *record = newGameRecord();
    ASSERT_GT(readGameRecord(record, game->cbase, game->number), 0);
    // From here on the game owns the record, and selecting, resetting or freeing the game releases
    // it.
    game->record = record;
    extractInfoGameRecord(record, game);
    game->flags |= GameHeaderLoaded;
    // The moves come after the header information, and each flag is set once its step is done.
    ASSERT_EQ(decodeMovesGameRecord(record, game), 1);
    game->flags |= GameMovesLoaded;
}

TEST(Game, NewGameIsEmpty) {
    OwnedGame game(newGame());
    expectEmpty(game.get());
    EXPECT_STREQ(emptyText, "");
}

TEST(Game, SelectionRange) {
    clearError();
    OpenDatabase db({{.moves = "e2e4"}, {.moves = "d2d4"}, {.moves = "c2c4"}});
    OwnedGame game(newGame());
    // Numbers run from 1 to the count, so with three games 4 is the first one too high.
    for (int n : {0, -1, 4, INT32_MIN}) {
        EXPECT_EQ(selectGame(game.get(), n, db.base()), 0) << n;
        EXPECT_EQ(errorState.code, ErrorGameRange) << n;
        expectEmpty(game.get());
        clearError();
    }
    for (int n : {1, 3}) {
        EXPECT_EQ(selectGame(game.get(), n, db.base()), 1) << n;
        EXPECT_FALSE(isError());
        EXPECT_EQ(game->number, n);
        EXPECT_EQ(game->cbase, db.base());
        // Selecting reads nothing yet: no loaded flag is set beside GameSelected.
        EXPECT_EQ(game->flags, GameSelected);
    }
}

TEST(Game, NoGameOfAnEmptyDatabaseCanBeSelected) {
    clearError();
    OpenDatabase db({});
    OwnedGame game(newGame());
    for (int n : {-1, 0, 1, 2}) {
        EXPECT_EQ(selectGame(game.get(), n, db.base()), 0);
        EXPECT_EQ(errorState.code, ErrorGameRange);
        clearError();
    }
}

TEST(Game, SelectingAgainReleasesWhatWasLoaded) {
    clearError();
    OpenDatabase db({{.players = "A-B", .year = 1900, .eco = "C20", .moves = "e4 e5 (c5) Nf3"},
                     {.setup = "4k3/8/8/8/8/8/8/4K3 w - - 0 1", .moves = "e1e2"}});
    OwnedGame game(newGame());
    // Game 2 goes first because it has its own start board and game 1 has none, so a board that
    // was not released would show after the switch.
    ASSERT_EQ(selectGame(game.get(), 2, db.base()), 1);
    loadEverything(game.get());
    EXPECT_NE(game->startBoard, nullptr);
    ASSERT_EQ(selectGame(game.get(), 1, db.base()), 1);
    EXPECT_EQ(game->startBoard, nullptr);
    EXPECT_EQ(game->mainLine, nullptr);
    EXPECT_EQ(game->record, nullptr);
    EXPECT_EQ(game->flags, GameSelected);
    loadEverything(game.get());
    EXPECT_EQ(game->players, "A-B");
    // The bracketed c5 hangs on the second node of the main line.
    EXPECT_NE(game->mainLine->next->variation, nullptr);

    // A failed selection leaves the game empty, not holding the earlier game.
    EXPECT_EQ(selectGame(game.get(), 3, db.base()), 0);
    expectEmpty(game.get());
    clearError();

    // The failed selection does not spoil the game object; it can be selected and loaded again.
    ASSERT_EQ(selectGame(game.get(), 2, db.base()), 1);
    loadEverything(game.get());
    resetGame(game.get());
    expectEmpty(game.get());
    resetGame(game.get()); // any state, any number of times
    freeGame(nullptr);
}

TEST(Game, FreeingALoadedGame) {
    clearError();
    OpenDatabase db(std::vector<fixture::GameDescription>{
        {.setup = "4k3/8/8/8/8/8/8/4K3 w - - 0 1", .moves = "e1e2 (e1d1) e8e7"}});
    // A plain pointer, since the test calls freeGame itself and an OwnedGame would free it a
    // second time. The setup and the bracketed move give the game a start board and a variation to
    // release.
    Game *game = newGame();
    ASSERT_EQ(selectGame(game, 1, db.base()), 1);
    loadEverything(game);
    freeGame(game); // the sanitized run shows that nothing is left behind
}

} // namespace
