// One game as LaTeX text for the \informantgame command and the informantmainline
// environment.
#pragma once

#include <cstdint>
#include <cstdio>

struct Game;
struct TextWriter;

// Writes the selected game on stream: the header, the diagram of a set-up start position,
// the move text and the footer, through one writer of width 75. Errors stay pending.
void latexGame(Game *game, FILE *stream, int16_t notation);
// Writes an empty line, the \informantgame line (ECO, nothing, White, Black, source and
// year, with "White (NN)", "Black (NN)" and year 0 for what is missing) and the line that
// opens the informantmainline environment with the result text ("Line" for no result).
void printLatexHeaderGame(Game *game, TextWriter *writer);
// Ends the pending line of move text and writes the line that closes the environment.
void printLatexFooterGame(Game *game, TextWriter *writer);
