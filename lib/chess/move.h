// The move tree of a game and the reader of its annotation records.
#pragma once

#include "chess/movegen.h"
#include "core/owner.h"

#include <cstdint>

// The comment byte that asks for a diagram of the position after the move.
inline constexpr uint8_t DiagramMarker = 0x04;

// One node of the move tree. The BoardMove part (from, to, promotion) is written by
// selectMoveBoard and played by makeMoveBoard on the node itself.
struct Move : BoardMove {
    uint8_t moveEvaluation = 0;       // move evaluation code, 0 when none
    uint8_t positionEvaluation = 0;   // position evaluation code, 0 when none
    uint8_t additionalEvaluation = 0; // additional evaluation code, 0 when none
    int16_t commentLength = 0;        // comment bytes in the record (0..256), 0 without one
    char *comment = nullptr;          // owned NUL-terminated copy; nullptr without a comment
    Move *next = nullptr;             // owned: next move of the same line
    Move *variation = nullptr;        // owned: first move of the next alternative to this move
};

// A new node with every field 0 or nullptr; the caller owns it (freeMove). An exhausted
// heap ends the run.
Move *newMove();
// Releases move, the rest of its line, all its alternatives with their lines and every
// comment. Uses no recursion, so neither long lines nor deep nesting strain the stack.
// nullptr is ignored.
void freeMove(Move *move);
// A move tree owned by one scope: released with freeMove on every way out of it.
using OwnedMove = Owner<Move, freeMove>;
// 1 when the first commentLength bytes of the comment (up to its NUL) hold the diagram
// marker 0x04; else 0.
int16_t hasDiagramMove(const Move *move);
// 1 when the comment text (up to its NUL) holds a byte of 0x20 or more (unsigned), other
// than the diagram marker; else 0.
int16_t hasCommentMove(const Move *move);
// 1 when the move has an alternative line; else 0.
int16_t hasVariationMove(const Move *move);
// 1 when the node holds a move; 0 for the node with every field 0 that ends a line whose
// next move byte could not be decoded (no real move has its from square as its to square).
int16_t isDecodedMove(const Move *move);
// Reads the annotation record at position (the game's annotation bytes end at end) into
// move; returns the position of the 0xFF that ends it, where the next record starts, or
// end. Raises ErrorAnnotations (position returned unchanged, move untouched) when no 0xFF
// starts the record, ErrorCommentEnd when the comment has no closing 0xFF within its
// maximum length (move keeps its evaluations, gets no comment). A record cut off by end
// after its move evaluation ends there; one cut off before it is ErrorAnnotations. Never
// reads at or past end.
const uint8_t *readAnnotationMove(Move *move, const uint8_t *position, const uint8_t *end);
