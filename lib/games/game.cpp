/*
 * Creates, selects, empties and releases game objects. Both a new selection over an old one and
 * the final release go through resetGame, which frees the loaded parts before it clears the plain
 * fields. Selecting stores just the number and the database; no record is read here.
 */
#include "games/game.h"

#include "chess/board.h"
#include "chess/move.h"
#include "core/errors.h"
#include "core/run.h"
#include "database/cbase.h"
#include "database/gamerecord.h"

#include <new>

const char emptyText[] = "";

Game *newGame() {
    Game *game = new (std::nothrow) Game;
    if (game == nullptr) fatalOutOfMemory();
    resetGame(game);
    return game;
}

void releaseLoadedGame(Game *game) {
    if (game->mainLine != nullptr) {
        freeMove(game->mainLine);
        // Nulling each pointer after its release lets this run again on the same game without
        // freeing anything twice.
        game->mainLine = nullptr;
    }
    if (game->record != nullptr) {
        freeGameRecord(game->record);
        game->record = nullptr;
    }
    if (game->startBoard != nullptr) {
        freeBoard(game->startBoard);
        game->startBoard = nullptr;
    }
}

void resetGame(Game *game) {
    releaseLoadedGame(game);
    game->number = 0;
    game->cbase = nullptr;
    game->flags = 0;
    // clear() keeps the memory, so walking a database does not allocate per game.
    game->players.clear();
    game->source.clear();
    game->year = 0;
    game->result = 0;
    game->eloWhite = 0;
    game->eloBlack = 0;
    game->eco.clear();
    game->moves = 0;
    game->plies = 0;
    game->event = emptyText;
    game->annotator = emptyText;
}

void freeGame(Game *game) {
    if (game == nullptr) return;
    resetGame(game);
    delete game;
}

int16_t selectGame(Game *game, int32_t n, CBase *base) {
    // The reset precedes the range check, so a bad number also loses the earlier selection: with
    // 10 games, asking for 11 leaves number 0.
    if (game->flags & GameSelected) resetGame(game);
    if (n >= 1 && n <= gamesCBase(base)) {
        game->number = n;
        game->cbase = base;
        game->flags |= GameSelected;
        return 1;
    }
    setError(ErrorGameRange);
    return 0;
}
