// Counting the games of a database by result and by year, and the report of the counts.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

struct Game;
struct Options;

// The counters; all zero at start and after resetStats.
extern int32_t statsTotal;     // every game counted
extern int32_t statsWhiteWins; // result slot WhiteWins
extern int32_t statsBlackWins; // result slot BlackWins
extern int32_t statsDraws;     // result slot Draw
extern int32_t statsLines;     // any other result slot, 0 included
// Games by year 0..2099; index 0 counts the games without a year.
extern std::array<int32_t, 2100> statsYears;

// The per-database routine: counts the chosen games of options->database and prints the
// report on options->output, also when the range holds no game.
void statsCBase(Options *options);
// Counts one selected game (loading its header); an unreadable game counts as result 0 and
// year 0, and its error stays pending for the caller.
void statsGame(Game *game);
// count / total * 100; 0.0 for a total of 0.
double computePercentage(int32_t count, int32_t total);
// Sets every counter to 0.
void resetStats();
// Prints the report of the counters on stream.
void printStats(FILE *stream);
// The help of the utility: the generic help and the (empty) list of own options.
void printStatsHelp(FILE *stream);
