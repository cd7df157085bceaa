/*
 * Walks one reused Game over a range of a database's games and calls a utility's optional steps
 * around each selection; a game whose selection leaves an error pending is reported and skipped,
 * and the walk goes on.
 */
#include "cmdline/frame.h"

#include "cmdline/options.h"
#include "core/errors.h"
#include "database/cbase.h"
#include "games/game.h"

#include <algorithm>
#include <memory>

void runFrame(Options *options, const FrameSteps &steps) {
    OwnedGame game(newGame());
    CBase *base = options->database;
    const int32_t last = std::min(options->to, gamesCBase(base));
    printCBase(base, stderr);
    if (steps.prepare != nullptr) steps.prepare(options);
    // 64-bit arithmetic: the range size and the walk must not overflow at the 32-bit limits.
    const int64_t first = options->from;
    // With last = 5, a first of 7 gives -1 and ends here without close, while 6 gives 0: no game
    // is walked, but close still runs.
    if (steps.earlyEnd != 0 && int64_t{last} - first + 1 < 0) return;
    for (int64_t n = first; n <= last; ++n) {
        const auto number = static_cast<int32_t>(n);
        if (steps.beforeGame != nullptr) steps.beforeGame(options, number);
        setErrorGame(base, game.get(), number);
        selectGame(game.get(), number, base);
        if (isError() != 0) {
            reportError(stderr);
            continue;
        }
        if (steps.perGame != nullptr) steps.perGame(options, game.get(), number);
        if (steps.reportAfterStep != 0 && isError() != 0) reportError(stderr);
    }
    if (steps.close != nullptr) steps.close(options);
}
