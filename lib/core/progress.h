// Progress dots on standard error while a range of games is walked.
#pragma once

#include <cstdint>
#include <cstdio>

// How far a walk is: a dot goes out every step games, before the game that starts a step.
struct Progress {
    int64_t step = 1;    // games between two dots
    int64_t counter = 0; // games since the last dot
};

// The progress of a walk over games games: a dot every games / 50 of them (every game when
// there are fewer than 50): (games - 1) / step dots in all.
constexpr Progress startProgress(int64_t games) {
    return {games >= 50 ? games / 50 : 1, 0};
}

// Counts the next game, printing a dot first when the previous step is complete.
inline void advanceProgress(Progress &progress) {
    if (progress.counter == progress.step) {
        std::fputc('.', stderr);
        progress.counter = 0;
    }
    ++progress.counter;
}
