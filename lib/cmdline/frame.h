// The per-database frame: one Game walks the chosen range of a database, every game is
// selected in turn and the numbered errors of single games are reported on standard error.
#pragma once

#include <cstdint>

struct Game;
struct Options;

// What a utility adds to the frame. Every callback may be nullptr (nothing to do).
struct FrameSteps {
    // Runs once after the database line, before any game (e.g. clearing counters).
    void (*prepare)(Options *options) = nullptr;
    // Runs for game number n before its error context is set and before it is selected,
    // whatever becomes of it (e.g. a progress mark).
    void (*beforeGame)(Options *options, int32_t n) = nullptr;
    // Runs for game number n once it has been selected without error.
    void (*perGame)(Options *options, Game *game, int32_t n) = nullptr;
    // Runs once after the last game (e.g. printing a report).
    void (*close)(Options *options) = nullptr;
    // 1: when the last game number minus the first plus 1 is negative, the routine ends
    // before the walk and without the closing step. 0: the closing step always runs.
    int16_t earlyEnd = 1;
    // 1: a pending error is reported on standard error after each per-game step.
    int16_t reportAfterStep = 1;
};

// Runs the frame on options->database for the games options->from .. options->to (at most
// the number of games), printing the database line on standard error first. The Game made
// here is released before the function returns; fatal errors end the run.
void runFrame(Options *options, const FrameSteps &steps);
