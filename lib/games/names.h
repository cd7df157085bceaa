// Cleaning a player's name for sorting and counting.
#pragma once

// The cleaned form of name in a static buffer that the next call overwrites: trimmed, bytes
// 0x80 and above through the character table, a leading lower-case particle capitalised, a
// final ".", ",x" and ",#" dropped, "_" and ";" made blank and comma, and cut before the
// first "(", "[" or "*". The argument is not changed; the result is never cut short.
const char *cleanPlayerName(const char *name);
