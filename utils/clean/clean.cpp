#include "clean.h"

#include "cmdline/frame.h"
#include "cmdline/options.h"
#include "core/errors.h"
#include "core/run.h"
#include "database/cbase.h"
#include "database/copier.h"
#include "games/game.h"
#include "games/questions.h"

#include <cstdio>

// 1: games flagged deleted in their header are left out of the copy; 0: they are copied.
int16_t removeDeletedGames = 1;

namespace {

// Whether the closing step (the copy) ran for the database being cleaned.
bool copied = false;

void requireOutput(Options *options) {
    if (options->outputDatabase == nullptr) {
        std::fprintf(stderr, "No output database specified (-dump or -append option)\n");
        endRun(1);
    }
}

// Marks game n deleted in the source's in-memory index when its header says so.
void scanGame(Options *options, Game *game, int32_t n) {
    if (removeDeletedGames == 0) return;
    int16_t deleted = deletedGame(game);
    if (isError()) {
        reportError(stderr);
        return;
    }
    if (deleted == 0) return;
    std::fprintf(stderr, "Deleting game %6ld:  %s, %s\n", static_cast<long>(n), playersGame(game),
                 sourceGame(game));
    deleteGameCBase(options->database, n);
}

// Copies the whole database; the copier leaves out every game marked deleted.
void copyDatabase(Options *options) {
    copied = true;
    writeGamesCBase(options->outputDatabase, options->database, 1, gamesCBase(options->database));
}

} // namespace

// The per-database routine: the frame's scan of the range, then the copy of all games.
void cleanCBase(Options *options) {
    FrameSteps steps;
    steps.prepare = requireOutput;
    steps.perGame = scanGame;
    steps.close = copyDatabase;
    steps.earlyEnd = 1;
    steps.reportAfterStep = 0;
    copied = false;
    runFrame(options, steps);
    // Nothing was copied, but a database just created must still get a valid index.
    if (!copied) completeIndexCBase(options->outputDatabase);
}
