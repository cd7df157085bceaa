#include "sort.h"

#include "sortstring.h"

#include "cmdline/options.h"
#include "core/errors.h"
#include "core/memory.h"
#include "core/progress.h"
#include "core/run.h"
#include "database/cbase.h"
#include "database/copier.h"
#include "games/game.h"
#include "games/questions.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

// The sort string of every game that can be keyed, in game order.
std::vector<char *> keyGames(CBase *database, Game *game) {
    int32_t games = gamesCBase(database);
    std::vector<char *> table;
    if (!tryAllocate([&] { table.reserve(static_cast<size_t>(games)); })) {
        std::fprintf(stderr, "Not enough memory for sort\n");
        endRun(1);
    }
    Progress progress = startProgress(games);
    printMemory(stderr);
    std::fprintf(stderr, "Reading games from database %s\n", database->name.c_str());
    for (int64_t k = 1; k <= games; ++k) {
        advanceProgress(progress);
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
    OwnedGame game(newGame());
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
