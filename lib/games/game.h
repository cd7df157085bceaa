// The game object: one game of an open database, selected by number and loaded on demand.
#pragma once

#include "core/owner.h"

#include <cstdint>
#include <string>

struct Board;
struct CBase;
struct GameRecord;
struct Move;

// Bits of Game::flags.
constexpr uint16_t GameDeleted = 0x01;         // the header marks the game deleted
constexpr uint16_t GameMarked = 0x02;          // the header marks the game marked
constexpr uint16_t GameSelected = 0x04;        // number and cbase are stored
constexpr uint16_t GameHeaderLoaded = 0x08;    // record attached, header fields filled
constexpr uint16_t GameMovesLoaded = 0x10;     // mainLine holds the complete decoded tree
constexpr uint16_t GameFlags2 = 0x20;          // the header's flags2 flag
constexpr uint16_t GameInitialPosition = 0x40; // no stored start position

// The one empty text that event and annotator of every game refer to; never released.
extern const char emptyText[];

// One game. Invariants: GameSelected exactly when 1 <= number <= games of cbase at
// selection; GameHeaderLoaded implies GameSelected and a record; GameMovesLoaded implies
// GameHeaderLoaded. The game owns record, startBoard and the whole tree below mainLine.
struct Game {
    int32_t number = 0;                // selected game number (1-based), 0 when none
    CBase *cbase = nullptr;            // database of the selected game; not owned
    GameRecord *record = nullptr;      // record of the loaded header; owned
    uint16_t flags = 0;                // the Game... bits above
    std::string players;               // players text "White-Black", at most 63 characters
    std::string source;                // source text, at most 63 characters
    const char *event = emptyText;     // always emptyText
    const char *annotator = emptyText; // always emptyText
    int16_t year = 0;                  // 0 when the header gives none
    int16_t result = 0;                // result as a symbol slot, 0 when none
    int16_t eloWhite = 0;              // 0 when the header gives none
    int16_t eloBlack = 0;              // 0 when the header gives none
    std::string eco;                   // ECO text (at most 6 characters), empty when none
    int16_t moves = 0;                 // number of moves according to the header
    int16_t plies = 0;                 // 2 * moves once loaded; the decoded count once decoded
    Board *startBoard = nullptr;       // stored start position of a set-up game; owned
    Move *mainLine = nullptr;          // first move of the main line; owned
};

// A new game in the empty state; the caller releases it with freeGame. An exhausted heap
// ends the run.
Game *newGame();
// Releases the move tree, the record and the start board (those present); the other fields
// stay as they are.
void releaseLoadedGame(Game *game);
// Releases the move tree, the record and the start board (those present) and empties every
// field; safe in any state.
void resetGame(Game *game);
// Resets the game and releases the object itself; nullptr is ignored.
void freeGame(Game *game);
// A game owned by one scope: released with freeGame on every way out of it.
using OwnedGame = Owner<Game, freeGame>;
// Selects game n of base: resets a selected game first, then stores n and base and returns
// 1 when 1 <= n <= games of base; otherwise sets ErrorGameRange and returns 0.
int16_t selectGame(Game *game, int32_t n, CBase *base);
