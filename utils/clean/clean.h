// The Clean utility's per-database routine.
#pragma once

#include <cstdint>

struct Options;

// 1: games flagged deleted in their header are left out of the copy; 0: they are copied.
extern int16_t removeDeletedGames;

// Scans the chosen range of options->database, marking the games whose header carries the
// deleted flag (when removeDeletedGames is 1), then copies the whole database to the output
// database without the marked games; no output database ends the run.
void cleanCBase(Options *options);
