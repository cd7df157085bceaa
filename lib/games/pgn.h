// The PGN printer: one game of a database as PGN text.
#pragma once

#include <cstdint>
#include <cstdio>

struct Board;
struct Game;
struct Move;
struct TextWriter;

// Writes the selected game on stream: the seven tags of the tag roster, one unwrapped line
// each, an empty line, the main line's moves in notation (LongNotation or short) wrapped at
// 75 columns, the result and two empty lines. The Result tag and the last word are 1-0, 0-1
// or 1/2-1/2 (their symbol texts), else "*": after no result, and after an evaluation in the
// result slot, whose text then stands before it as a comment. A game that does not start
// from the initial position (or cannot be read) is refused with "Don't know how to print
// partial game (%ld) in PGN\n" on standard error and nothing goes to stream. Errors met
// while asking the game stay pending.
void printPgnGame(Game *game, FILE *stream, int16_t notation);
// Appends the move words of the line beginning at first (following next only) to writer,
// numbering from startPly; board holds the position before first and is taken over: the
// moves are played on it and it is released at the end.
void printPgnMovesGame(Game *game, Move *first, Board *board, int16_t startPly, int16_t notation,
                       TextWriter *writer);
// The text as a PGN tag value: a double quote written as \" and a backslash as \\, a byte
// below 0x20 and 0x7F as a blank. Returns a static buffer that the next call overwrites.
const char *escapePgnTag(const char *text);
