// zkstats: Statistics utility.
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/symbols.h"
#include "stats.h"

const char *const utilityName = "Statistics utility";
const char *const utilityVersion = "1.1.0";

void printUtilityHelp(FILE *stream) {
    printStatsHelp(stream);
}

namespace {

// The entry point: the main loop without own options.
[[noreturn]] void statsMain(int argc, char **argv) {
    Options *options = newOptions();
    loadSymbols();
    runMainLoop(options, argc, argv, nullptr, statsCBase);
}

} // namespace

void runUtility(int argc, char **argv) {
    statsMain(argc, argv);
}
