// The per-database routine of the Verify utility: the index, header, moves and names checks.
#include "verify.h"

#include "cmdline/frame.h"
#include "cmdline/options.h"
#include "core/errors.h"
#include "core/progress.h"
#include "core/symbols.h"
#include "database/cbase.h"
#include "games/game.h"
#include "games/players.h"
#include "games/questions.h"

#include <algorithm>
#include <string>

namespace {

// State of the database being verified; prepareVerify starts it afresh for each one.
struct VerifyState {
    uint32_t expectedOffset = 0; // where the next game should begin in the .cbf
    int32_t displaced = 0;       // games that begin before the end of the previous one
    // Bytes between games; wider than the offsets, so that no index, however damaged, can
    // make the total overflow.
    int64_t wasted = 0;
    Progress progress;
};

VerifyState state;
// The converted players and source texts; only the success of the conversion matters.
std::string scratch;

// Prints a pending error for the current game; true when there was one.
bool reportPending() {
    if (isError() == 0) return false;
    reportError(stderr);
    return true;
}

void prepareVerify(Options *options) {
    state = VerifyState{};
    int64_t last = std::min(options->to, gamesCBase(options->database));
    int64_t range = last - options->from + 1;
    state.progress = startProgress(range);
}

void markProgress(Options *, int32_t) {
    advanceProgress(state.progress);
}

// Follows the games through the game file: each should start where the previous one ends.
// False when an error was reported, so that the game's other checks are skipped.
bool checkIndex(CBase *database, Game *game, int32_t n) {
    uint32_t offset = static_cast<uint32_t>(offsetGameCBase(database, n));
    if (reportPending()) return false;
    if (offset < state.expectedOffset) {
        std::fprintf(stderr, "\nGame %6ld: Game is displaced (%ld, %ld)", static_cast<long>(n),
                     static_cast<long>(state.expectedOffset), static_cast<long>(offset));
        ++state.displaced;
        return true;
    }
    if (offset > state.expectedOffset) {
        uint32_t gap = offset - state.expectedOffset;
        std::fprintf(stderr, "\nGame %6ld: %ld bytes wasted (%ld, %ld)", static_cast<long>(n),
                     static_cast<long>(gap), static_cast<long>(state.expectedOffset),
                     static_cast<long>(offset));
        state.wasted += gap;
    }
    // An unreadable record counts as 0 bytes. Its error stays pending: the next check reads
    // the record again and reports it, or the frame does when no check follows.
    state.expectedOffset = offset + static_cast<uint32_t>(reloadHeaderGame(game));
    return true;
}

// White is asked before Black: only then can a known hyphenated name resolve a players
// text with several hyphens for Black too.
void checkNames(Game *game, int32_t n) {
    const char *white = whiteGame(game);
    const char *black = white != nullptr ? blackGame(game) : nullptr;
    if (white == nullptr || black == nullptr) {
        std::fprintf(stderr, "Game %6ld: Could not extract player names\n", static_cast<long>(n));
        std::fprintf(stderr, "             -- Players: %s\n", playersGame(game));
        return;
    }
    convertText(playersGame(game), scratch);
    if (reportPending()) return;
    convertText(sourceGame(game), scratch);
    reportPending();
}

void verifyGame(Options *options, Game *game, int32_t n) {
    if (verifyIndexFlag != 0 && !checkIndex(options->database, game, n)) return;
    if (verifyHeaderFlag != 0) {
        validGame(game);
        if (reportPending()) return;
    }
    if (verifyMovesFlag != 0) {
        mainLineGame(game);
        if (reportPending()) return;
    }
    if (verifyNamesFlag != 0) checkNames(game, n);
}

void closeVerify(Options *) {
    std::fputs("\n", stderr);
    if (verifyIndexFlag == 0) return;
    std::fprintf(stderr, "Games displaced:  %6ld\n", static_cast<long>(state.displaced));
    std::fprintf(stderr, "Bytes wasted:     %6ld\n", static_cast<long>(state.wasted));
    if (state.displaced != 0 || state.wasted != 0)
        std::fputs("Use ``zkclean'' to correct the above\n", stderr);
}

} // namespace

void verifyCBase(Options *options) {
    FrameSteps steps;
    steps.prepare = prepareVerify;
    steps.beforeGame = markProgress;
    steps.perGame = verifyGame;
    steps.close = closeVerify;
    steps.earlyEnd = 1;
    // A pending error left after the checks (a failed read of the index check with no
    // later check, or one the name questions leave) is reported for this game.
    steps.reportAfterStep = 1;
    runFrame(options, steps);
}
