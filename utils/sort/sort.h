// The Sort utility's per-database routine.
#pragma once

struct Options;

// Keys every game of options->database with the sort keys given so far, sorts the keys,
// rewrites the in-memory index in that order and copies the keyed games to the output
// database; no output database or no sort key ends the run.
void sortCBase(Options *options);
