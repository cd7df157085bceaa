// White and Black: splitting the players text of a game at its separating hyphen.
#pragma once

#include <cstdint>

struct Game;

// Loads the header and answers White's cleaned name in a static buffer that only the next
// White question overwrites; nullptr when the players text has no hyphen, or several that the
// known hyphenated names cannot resolve to one. Resolving turns the hyphens of a known name
// into blanks in the game's players text, for the rest of the selection.
const char *whiteGame(Game *game);
// Loads the header and answers Black's cleaned name in a static buffer of its own; nullptr
// unless the players text has exactly one hyphen. Never searches nor changes the text.
const char *blackGame(Game *game);
// Finds the first occurrence of name (exact, case-sensitive) in text and turns the hyphens
// within it into blanks in place; 1 when found, else 0 with text unchanged.
int16_t unhyphenateName(char *text, const char *name);
