/*
 * Tallies the games of a database by result and by year and prints the tallies with their shares.
 * statsCBase hands runFrame three steps: one clears the counters, one counts a game, one prints
 * the report. The steps share nothing but the global counters, so the clearing has to come before
 * the counting and the printing last.
 */
#include "stats.h"

#include "cmdline/frame.h"
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/symbols.h"
#include "games/questions.h"

int32_t statsTotal = 0;
int32_t statsWhiteWins = 0;
int32_t statsBlackWins = 0;
int32_t statsDraws = 0;
int32_t statsLines = 0;
std::array<int32_t, 2100> statsYears{};

namespace {

void prepareStats(Options *) {
    resetStats();
}

void countGame(Options *, Game *game, int32_t) {
    statsGame(game);
}

void closeStats(Options *options) {
    printStats(options->output);
}

void printCount(FILE *stream, const char *label, int32_t count) {
    std::fprintf(stream, "%s%6ld  (%4.1f%%)\n", label, static_cast<long>(count),
                 computePercentage(count, statsTotal));
}

} // namespace

void statsCBase(Options *options) {
    FrameSteps steps;
    steps.prepare = prepareStats;
    steps.perGame = countGame;
    steps.close = closeStats;
    steps.earlyEnd = 0;
    runFrame(options, steps);
}

// Each call adds one to the total, to one result counter and to one year slot, so after a reset
// the four result counters and the year slots each sum to statsTotal.
void statsGame(Game *game) {
    statsTotal += 1;
    switch (resultGame(game)) {
    case WhiteWins:
        statsWhiteWins += 1;
        break;
    case BlackWins:
        statsBlackWins += 1;
        break;
    case Draw:
        statsDraws += 1;
        break;
    default:
        statsLines += 1;
        break;
    }
    int16_t year = yearGame(game);
    // Header years lie in 1772..2026; anything else would be a decoding fault, not a year.
    if (year < 0 || year >= static_cast<int16_t>(statsYears.size())) year = 0;
    // The range test keeps the index inside the array: 1999 goes to slot 1999, while -1 and 2100
    // both land in slot 0.
    statsYears[static_cast<size_t>(year)] += 1;
}

double computePercentage(int32_t count, int32_t total) {
    if (total == 0) return 0.0;
    // Converting before dividing keeps the fraction: 1 of 8 gives 12.5, where integer division
    // would give 0.
    return static_cast<double>(count) / static_cast<double>(total) * 100.0;
}

void resetStats() {
    statsTotal = 0;
    statsWhiteWins = 0;
    statsBlackWins = 0;
    statsDraws = 0;
    statsLines = 0;
    statsYears.fill(0);
}

void printStats(FILE *stream) {
    std::fprintf(stream, "\n");
    std::fprintf(stream, "Total games     %6ld\n", static_cast<long>(statsTotal));
    std::fprintf(stream, "======================\n");
    printCount(stream, "Won by White    ", statsWhiteWins);
    printCount(stream, "Won by Black    ", statsBlackWins);
    printCount(stream, "Drawn           ", statsDraws);
    printCount(stream, "Lines           ", statsLines);
    std::fprintf(stream, "\n");
    std::fprintf(stream, "Distribution by year\n");
    std::fprintf(stream, "====================\n");
    // Slot 0 gets a label instead of a year number, so the loop below starts at 1.
    if (statsYears[0] != 0) printCount(stream, "Unknown ", statsYears[0]);
    for (int year = 1; year < static_cast<int>(statsYears.size()); ++year) {
        int32_t count = statsYears[static_cast<size_t>(year)];
        if (count == 0) continue;
        std::fprintf(stream, "%4d     %6ld  (%4.1f%%)\n", year, static_cast<long>(count),
                     computePercentage(count, statsTotal));
    }
}

void printStatsHelp(FILE *stream) {
    printGenericHelp(stream);
    std::fprintf(stream, "%s options:\n", utilityName);
}
