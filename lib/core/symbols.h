// The chess symbol table and symbol files.
#pragma once

#include <cstdio>

// Sets up the table and reads "ascii.sym" (plain name, then ZEMLOKDIR); a missing file ends
// the run with "Fatal: could not open ``ascii.sym''\n".
void loadSymbols();
// Reads symbol definitions from stream to its end; the caller opens and closes it.
void readSymbols(FILE *stream);
