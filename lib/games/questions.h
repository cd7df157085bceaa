// Loading a selected game on demand, and the questions a utility asks about it.
#pragma once

#include "games/players.h"

#include <cstdint>

struct Game;
struct Move;

// Reads the record of a selected game and fills its header fields, once per selection: a
// loaded game reads nothing, a failed read leaves its error pending and the game Selected
// (the next header question reads again). On an unselected game it only drops a record.
void loadHeaderGame(Game *game);
// Reads the record of a selected game again (as loadHeaderGame, without the loaded test) and
// returns its stored size in bytes; 0 with the read error pending, or 0 when not selected.
int32_t reloadHeaderGame(Game *game);
// Loads the header, then decodes the move tree once per selection. A failed decoding leaves
// the partial tree attached and its error pending, so a later request decodes again.
void loadMovesGame(Game *game);

// The questions below load the header first unless marked otherwise. On a game that is not
// selected, or whose record cannot be read, they answer from the empty fields (0, empty text
// or nullptr) and the read error stays pending.

// The selected game number, 0 when none.
int32_t numberGame(Game *game);
// The players text ("White-Black"), owned by the game; the White question may have turned
// hyphens of known names into blanks.
const char *playersGame(Game *game);
// The source text, owned by the game.
const char *sourceGame(Game *game);
// 1 when the players text contains a hyphen, else 0.
int16_t hasHyphenGame(Game *game);
// The place derived from the source text (see placeFromSource); valid until the next place
// lookup, or until the end of the run for a fixed text or a place-table entry.
const char *placeGame(Game *game);
// The first number 1..39 that directly follows an opening parenthesis in the source text,
// 0 when there is none.
int16_t roundGame(Game *game);
// The event text, always empty.
const char *eventGame(Game *game);
// The annotator text, always empty.
const char *annotatorGame(Game *game);
// The year, 0 when the header gives none.
int16_t yearGame(Game *game);
// The result as a symbol slot, 0 when none.
int16_t resultGame(Game *game);
// The ECO code text owned by the game, nullptr when the game has none.
const char *ecoGame(Game *game);
// The ECO code without its sub-code (letter and two digits) in a static buffer that the next
// call overwrites; nullptr when the game has none.
const char *ecoMajorGame(Game *game);
// 1 when the header marks the game deleted, else 0.
int16_t deletedGame(Game *game);
// 1 when the header marks the game marked, else 0.
int16_t markedGame(Game *game);
// 1 when the game starts from the initial position, else 0 (also when unreadable).
int16_t initialPositionGame(Game *game);
// 1 when the record holds annotation bytes; 0 when not or when no record is attached.
int16_t commentsGame(Game *game);
// 1 when the plies are fewer than the record's move bytes (so the moves hold variations);
// 0 otherwise and when no record is attached.
int16_t variationsGame(Game *game);
// 1 when no error is pending after the header load, else 0.
int16_t validGame(Game *game);
// Loads the moves; the first move of the main line, owned by the game, nullptr when there is
// none. After a failed decoding it is the partial tree and the error is pending.
Move *mainLineGame(Game *game);
// Loads nothing: 1 when the header's flags2 flag was seen, else 0.
int16_t flags2Game(Game *game);
// Loads nothing: the number of moves of the header, 0 until a header question ran.
int16_t movesGame(Game *game);
// Loads nothing: White's rating, 0 until a header question ran or when none is given.
int16_t eloWhiteGame(Game *game);
// Loads nothing: Black's rating, 0 until a header question ran or when none is given.
int16_t eloBlackGame(Game *game);
