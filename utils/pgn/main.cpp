// zkpgn: PGN utility. Writes the selected games of every database named as PGN text.
#include "cmdline/frame.h"
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/symbols.h"
#include "games/pgn.h"

const char *const utilityName = "PGN utility";
const char *const utilityVersion = "1.1.0";

// The generic help and the (empty) list of the utility's own options.
void printUtilityHelp(FILE *stream) {
    printGenericHelp(stream);
    std::fprintf(stream, "%s options:\n", utilityName);
}

namespace {

void printGame(Options *options, Game *game, int32_t /*n*/) {
    printPgnGame(game, options->output, options->notation);
}

// The per-database routine: every selected game through the PGN printer.
void pgnCBase(Options *options) {
    FrameSteps steps;
    steps.perGame = printGame;
    runFrame(options, steps);
}

} // namespace

void runUtility(int argc, char **argv) {
    Options *options = newOptions();
    loadSymbols();
    runMainLoop(options, argc, argv, nullptr, pgnCBase);
}
