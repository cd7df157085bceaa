/*
 * Counts how often each distinct text occurs in the chosen games of a database and writes the
 * counts to up to four text files. An option opens a file and stores it in a global. For each
 * database the frame then runs three steps: one makes a table for each open file, one feeds every
 * game into the tables, and one prints and releases them. The file pointers and tables are shared
 * state that links these steps, and a null table means that kind is not counted.
 */
#include "names.h"

#include "cmdline/frame.h"
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/run.h"
#include "counttable.h"
#include "games/players.h"
#include "games/questions.h"

#include <array>
#include <string>

FILE *namesOutput = nullptr;
FILE *playersOutput = nullptr;
FILE *placeOutput = nullptr;
FILE *sourceOutput = nullptr;

namespace {

// Slots made for every database.
constexpr int32_t CountTableSlots = 1000;

CountTable *namesCounts = nullptr;
CountTable *playersCounts = nullptr;
CountTable *placeCounts = nullptr;
CountTable *sourceCounts = nullptr;

// An output and its table, in the order in which the closing step writes them.
struct Kind {
    // Both members point at the globals themselves, so the loops see a file opened later by an
    // option and can reset it to nullptr.
    FILE **output;
    CountTable **table;
};

constexpr std::array<Kind, 4> kinds = {{
    {&namesOutput, &namesCounts},
    {&playersOutput, &playersCounts},
    {&placeOutput, &placeCounts},
    {&sourceOutput, &sourceCounts},
}};

// A table of 1000 slots doubles when a new key arrives while 667 are stored, since 3 * 667 = 2001
// exceeds 2 * 1000.
void prepareNames(Options *) {
    for (const Kind &kind : kinds) {
        // A database that ended early leaves its tables unprinted; they are not carried on.
        freeCountTable(*kind.table);
        *kind.table = *kind.output != nullptr ? newCountTable(CountTableSlots) : nullptr;
    }
}

// While names are counted, either early return leaves the whole game, so it adds nothing to the
// other three tables.
void countGame(Options *, Game *game, int32_t) {
    if (namesCounts != nullptr) {
        if (hasHyphenGame(game) == 0) return;
        const char *white = whiteGame(game);
        if (white == nullptr) {
            std::fprintf(stderr, "Players not extracted: %s\n", playersGame(game));
            return;
        }
        // The White answer lives in a buffer that the Black question leaves alone.
        const char *black = blackGame(game);
        // The table stores its own copy of a new key, so the text need not outlive this call.
        incrementCountTable(namesCounts, white);
        if (black != nullptr) incrementCountTable(namesCounts, black);
    }
    if (playersCounts != nullptr) incrementCountTable(playersCounts, playersGame(game));
    if (sourceCounts != nullptr) incrementCountTable(sourceCounts, sourceGame(game));
    if (placeCounts != nullptr) incrementCountTable(placeCounts, placeGame(game));
}

void closeNames(Options *) {
    for (const Kind &kind : kinds) {
        if (*kind.output == nullptr) continue;
        // A count of 12 is padded to four places, giving "  12  key" on the line.
        if (*kind.table != nullptr) printCountTable(*kind.table, "%4ld", *kind.output);
        freeCountTable(*kind.table);
        *kind.table = nullptr;
        closeOutputStream(*kind.output);
        *kind.output = nullptr;
    }
}

} // namespace

int parseNamesOption(Options *, char **argv, int argc, int i) {
    struct NamesOption {
        const char *name;
        FILE **output;
    };
    const std::array<NamesOption, 4> options = {{
        {"-names", &namesOutput},
        {"-players", &playersOutput},
        {"-place", &placeOutput},
        {"-source", &sourceOutput},
    }};
    const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
    for (const NamesOption &option : options) {
        if (isPrefix(argv[i], option.name) == 0) continue;
        // An earlier file of the same kind is no longer used; it is closed at the end.
        *option.output = openFileArgument(next, option.name, argc, i + 1, "w");
        // The result is at least 1, so it can't be confused with the 0 for no match.
        return i + 1;
    }
    return 0;
}

void namesCBase(Options *options) {
    FrameSteps steps;
    steps.prepare = prepareNames;
    steps.perGame = countGame;
    steps.close = closeNames;
    runFrame(options, steps);
}

void printNamesHelp(FILE *stream) {
    printGenericHelp(stream);
    std::fprintf(stream, "%s options:\n", utilityName);
    std::fputs("-names file   Generates player names in file (Black, White)\n"
               "-place file   Generates place (city) in file\n"
               "-players file Generates players field in file\n"
               "-source file  Generates source field in file\n",
               stream);
}
