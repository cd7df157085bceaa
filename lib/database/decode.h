// Decoding the stored move bytes of a record into the move tree of its Game.
#pragma once

#include <cstdint>

struct Game;
struct GameRecord;

// Decodes record's moves from game's start position (startBoard, else the initial position)
// into game->mainLine and sets game->plies; uses the tree decoder when the move data hold
// variations (plies < moveLength), else the main-line decoder. Returns 1 when every byte was
// decoded and the move count agrees; 0 with ErrorVariation, ErrorMoves, ErrorMoveCount,
// ErrorCommentEnd or ErrorAnnotations pending, the partial tree left on the game. An error
// already pending on entry does not stop decoding and is pending again on a return of 1.
int16_t decodeMovesGameRecord(GameRecord *record, Game *game);
// The tree decoder (main line and variations nested up to 49 deep); same contract.
int16_t decodeVariationsGameRecord(GameRecord *record, Game *game);
