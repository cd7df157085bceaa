// The contract between the library and a utility's main module, and the main loop.
#pragma once

#include <cstdio>

struct Options;

// Link-level hooks that every utility's main module defines.
extern const char *const utilityName;
extern const char *const utilityVersion;
// Prints the utility's help (generic help first) on stream.
void printUtilityHelp(FILE *stream);
// Runs the utility on its command line (argv[0] its name) and ends the run; the process
// entry and the command-line fuzz harness call it.
[[noreturn]] void runUtility(int argc, char **argv);

// A utility's own options: applies argv[i] when it is one and returns the index of the last
// element consumed, or 0 when argv[i] is none of them.
using OwnOptionParser = int (*)(Options *options, char **argv, int argc, int i);
// A utility's per-database routine; options->database is the database to work on.
using DatabaseRoutine = void (*)(Options *options);

// Runs the main loop over argv (after the start-up step) and ends the run with status 0.
[[noreturn]] void runMainLoop(Options *options, int argc, char **argv, OwnOptionParser ownOptions,
                              DatabaseRoutine perDatabase);
