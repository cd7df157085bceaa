// Counting the names, players texts, places and sources of the games of a database into
// text files of their own.
#pragma once

#include <cstdio>

struct Options;

// The output files, nullptr while absent. An option opens one; after the next database
// whose frame does not end early it is written and closed, and becomes absent again.
extern FILE *namesOutput;   // White's and Black's names
extern FILE *playersOutput; // players texts
extern FILE *placeOutput;   // places derived from the sources
extern FILE *sourceOutput;  // source texts

// Applies the own option at argv[i] (-names, -players, -place, -source with a file name)
// and returns the index of the file name; 0 when argv[i] is none of them.
int parseNamesOption(Options *options, char **argv, int argc, int i);
// The per-database routine: counts the texts of the chosen games into the open outputs.
void namesCBase(Options *options);
// The help of the utility.
void printNamesHelp(FILE *stream);
