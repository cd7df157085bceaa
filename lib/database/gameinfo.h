// Game information from a read record: the header fields, texts and set-up board of a Game.
#pragma once

#include <cstdint>

struct Game;
struct GameRecord;

// Fills game from record: year, result (as a symbol slot), ratings, moves and the
// provisional plies (2 * moves), ECO text, the deleted/marked/flags2/initial-position flags
// (added to flags), players and source texts and, for a set-up game, a new startBoard owned
// by game. An unknown result code leaves ErrorResult pending and result 0; returns 1 always.
int16_t extractInfoGameRecord(GameRecord *record, Game *game);
