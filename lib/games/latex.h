// The LaTeX move printer, and the LaTeX forms of the texts that come from a database.
//
// Texts that come from the database (comments, player names, the source) are written with
// the characters that LaTeX treats specially escaped: # $ % & _ { } as \# \$ \% \& \_ \{ \},
// and ~ ^ \ as \textasciitilde{} \textasciicircum{} \textbackslash{}. Their other stored
// bytes (0x80 and above, and control bytes other than white space) become symbol texts, as
// everywhere else, and symbol texts are written as the symbol file gives them: they are LaTeX
// by design.
#pragma once

#include <cstdint>

struct Board;
struct Game;
struct Move;
struct TextWriter;

// Appends the line that begins at first (following next) to writer: move numbers, the
// moves with their evaluations, comments, alternative lines nested to any depth and the
// diagrams asked for. board holds the position before first and is taken over (played on
// and released). The main line (depth 0) of a marked game stands in a moves environment
// that is closed around every comment, alternative and diagram; all lines are written in
// short notation, whatever notation says. Errors stay pending for the caller.
void printMovesGame(Game *game, Move *first, Board *board, int16_t startPly, int16_t depth,
                    int16_t notation, TextWriter *writer);
// Appends the comment of move between the StartComment and EndComment texts (nothing when
// it has no comment part), with its characters escaped and a diagram of board for every
// diagram marker.
void printLatexCommentMove(const Move *move, TextWriter *writer, const Board *board);
// A stored text (a source) for LaTeX: printable characters escaped, 0x7F as WithIdea, the
// diagram marker dropped, other bytes as their symbol texts. Returns a static buffer that
// the next call overwrites.
const char *convertLatexText(const char *stored);
// White's name (whiteGame) for LaTeX: the name's own characters escaped, its symbol texts
// unchanged; nullptr when whiteGame answers nullptr. Static buffer of its own.
const char *latexWhiteGame(Game *game);
// Black's name (blackGame) likewise, in a static buffer of its own.
const char *latexBlackGame(Game *game);
