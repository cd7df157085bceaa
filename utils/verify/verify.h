// The Verify utility: which checks run, and the per-database routine that runs them.
#pragma once

#include <cstdint>
#include <cstdio>

struct Options;

// The checks, each 1 (on) or 0 (off); the options set them as they are met on the command
// line, and each database is verified with the values that stand when it is processed.
extern int16_t verifyHeaderFlag; // the game header can be read and decoded (default on)
extern int16_t verifyMovesFlag;  // the move bytes decode into the main line (default on)
extern int16_t verifyNamesFlag;  // White and Black split off, texts convert (default off)
extern int16_t verifyIndexFlag;  // each game starts where the previous one ends (default off)

// Applies the Verify option at argv[i] and returns i, or 0 when argv[i] is none of them.
int parseVerifyOption(Options *options, char **argv, int argc, int i);
// Verifies the games options->from .. options->to of options->database, reporting every
// problem on standard error; only the fatal errors end the run.
void verifyCBase(Options *options);
// Prints the generic help and the Verify options on stream.
void printVerifyHelp(FILE *stream);
// The program: loads the symbol table, runs the main loop and ends the run (status 0 unless
// a fatal message ends it earlier).
[[noreturn]] void verifyMain(int argc, char **argv);
