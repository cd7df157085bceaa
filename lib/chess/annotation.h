// Annotated moves, comments and board diagrams as text on a text writer.
#pragma once

#include "chess/board.h"
#include "chess/move.h"
#include "core/textwriter.h"

#include <cstdint>

// Appends the move's additional evaluation, its text in the given notation (board is the
// position before it), its move evaluation and its position evaluation, without separators.
// An unknown code prints nothing and leaves ErrorAdditionalEvaluation, ErrorMoveEvaluation
// or ErrorPositionEvaluation pending (the last one raised wins); the rest still prints.
void printAnnotatedMove(const Move *move, TextWriter *writer, const Board *board, int16_t notation);
// Appends the move's comment between StartComment and EndComment, nothing when its stored
// length is 0. A diagram marker prints the diagram of board as a nested comment; a byte
// without symbol leaves ErrorSymbol pending and prints nothing.
void printCommentMove(const Move *move, TextWriter *writer, const Board *board);
// Appends the diagram of board: ranks 8 down to 1, files a to h, between the diagram texts.
void printDiagramBoard(const Board *board, TextWriter *writer);
