// zksort: writes the games of every database named, in the order of the chosen sort keys, to
// one output database; each database becomes one sorted run.
#include "sortstring.h"

#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/errors.h"
#include "core/memory.h"
#include "core/run.h"
#include "core/symbols.h"
#include "database/cbase.h"
#include "database/copier.h"
#include "games/game.h"
#include "games/questions.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

const char *const utilityName = "Sort utility";
const char *const utilityVersion = "1.1.0";

// Prints the generic help and this utility's own options.
void printSortHelp(FILE *stream) {
    printGenericHelp(stream);
    std::fprintf(stream, "%s options:\n", utilityName);
    std::fprintf(stream, "-black n      Use n characters of Black (0: entire name)\n");
    std::fprintf(stream, "-eco          Compare by ascending ECO\n");
    std::fprintf(stream, "-source n     Use n characters of source (0: entire source)\n");
    std::fprintf(stream, "-white n      Use n characters of White (0: entire name)\n");
    std::fprintf(stream, "-year         Compare by ascending year\n");
}

void printUtilityHelp(FILE *stream) {
    printSortHelp(stream);
}

namespace {

// Adds a key; an eleventh one ends the run rather than being dropped unseen.
void addKeyOption(int16_t kind, int16_t length) {
    if (addSortKey(kind, length) == 0) {
        std::fprintf(stderr, "Fatal: Too many sort options (at most %d)\n", MaxSortKeys);
        endRun(1);
    }
}

// The own options, tested before the generic ones.
int sortOption(Options *, char **argv, int argc, int i) {
    const char *arg = argv[i];
    const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (isPrefix(arg, "-white")) {
        addKeyOption(SortByWhite, getIntArgument(next, "-white", argc, i + 1));
        return i + 1;
    }
    if (isPrefix(arg, "-black")) {
        addKeyOption(SortByBlack, getIntArgument(next, "-black", argc, i + 1));
        return i + 1;
    }
    if (isPrefix(arg, "-eco")) {
        addKeyOption(SortByEco, 0);
        return i;
    }
    if (isPrefix(arg, "-source")) {
        addKeyOption(SortBySource, getIntArgument(next, "-source", argc, i + 1));
        return i + 1;
    }
    if (isPrefix(arg, "-year")) {
        addKeyOption(SortByYear, 0);
        return i;
    }
    return 0;
}

// The sort string of every game that can be keyed, in game order.
std::vector<char *> keyGames(CBase *database, Game *game) {
    int32_t games = gamesCBase(database);
    std::vector<char *> table;
    try {
        table.reserve(static_cast<size_t>(games));
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "Not enough memory for sort\n");
        endRun(1);
    }
    int32_t step = games >= 50 ? games / 50 : 1;
    printMemory(stderr);
    std::fprintf(stderr, "Reading games from database %s\n", database->name.c_str());
    int32_t counter = 0;
    for (int64_t k = 1; k <= games; ++k) {
        if (counter == step) {
            std::fputc('.', stderr);
            counter = 0;
        }
        ++counter;
        auto n = static_cast<int32_t>(k);
        setErrorGame(database, game, n);
        selectGame(game, n, database);
        if (isError()) {
            reportError(stderr);
            continue;
        }
        // White before Black: only the White question resolves hyphenated names, and Black
        // then answers from the resolved text.
        const char *white = whiteGame(game);
        const char *black = blackGame(game);
        const char *source = sourceGame(game);
        const char *eco = ecoGame(game);
        int16_t year = yearGame(game);
        int32_t entry = offsetGameCBase(database, n);
        if (isError()) {
            reportError(stderr);
            continue;
        }
        if (white == nullptr) white = playersGame(game);
        table.push_back(makeSortString(black, white, source, year, eco, entry));
    }
    std::fprintf(stderr, " Done!\n");
    printMemory(stderr);
    return table;
}

} // namespace

// The per-database routine: keys every game, sorts, rewrites the in-memory index in that
// order and copies the keyed games to the output database.
void sortCBase(Options *options) {
    CBase *database = options->database;
    std::unique_ptr<Game, decltype(&freeGame)> game(newGame(), freeGame);
    printMemory(stderr);
    printCBase(database, stderr);
    if (options->outputDatabase == nullptr) {
        std::fprintf(stderr, "No output database specified (-dump/-append option)\n");
        endRun(1);
    }
    if (sortKeyCount == 0) {
        std::fprintf(stderr, "No sort options specified; cannot sort\n");
        endRun(1);
    }
    std::vector<char *> table = keyGames(database, game.get());
    game.reset();

    std::fprintf(stderr, "Sorting games ");
    // Games with equal strings keep the order of their records in the game file.
    std::sort(table.begin(), table.end(), [](const char *a, const char *b) {
        int order = compareSortStrings(&a, &b);
        if (order != 0) return order < 0;
        return entrySortString(a) < entrySortString(b);
    });
    std::fprintf(stderr, " Done!\n");

    auto keyed = static_cast<int32_t>(table.size());
    for (size_t k = 0; k < table.size(); ++k) {
        database->index[k] = entrySortString(table[k]);
        freeSortString(table[k]);
    }
    // The keys are not needed for the copy, so their memory goes back before it.
    std::vector<char *>().swap(table);
    if (keyed >= 1)
        writeGamesCBase(options->outputDatabase, database, 1, keyed);
    else
        // No game to copy, but a database just created must still get a valid index.
        completeIndexCBase(options->outputDatabase);
}

// The program: the main loop with the own options, after loading the symbol table.
int sortMain(int argc, char **argv) {
    Options *options = newOptions();
    loadSymbols();
    runMainLoop(options, argc, argv, sortOption, sortCBase);
}

int main(int argc, char **argv) {
    return sortMain(argc, argv);
}
