// zknames: Names utility.
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/symbols.h"
#include "names.h"

const char *const utilityName = "Names utility";
const char *const utilityVersion = "1.0.0";

void printUtilityHelp(FILE *stream) {
    printNamesHelp(stream);
}

namespace {

// The entry point: the main loop with the four output-file options.
[[noreturn]] void namesMain(int argc, char **argv) {
    Options *options = newOptions();
    // No output file is open before an option names one.
    namesOutput = playersOutput = placeOutput = sourceOutput = nullptr;
    loadSymbols();
    runMainLoop(options, argc, argv, parseNamesOption, namesCBase);
}

} // namespace

void runUtility(int argc, char **argv) {
    namesMain(argc, argv);
}
