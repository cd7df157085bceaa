// zkverify: Verify utility.
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/symbols.h"
#include "verify.h"

const char *const utilityName = "Verify utility";
const char *const utilityVersion = "1.1.0";

void printUtilityHelp(FILE *stream) {
    printVerifyHelp(stream);
}

void verifyMain(int argc, char **argv) {
    Options *options = newOptions();
    loadSymbols();
    // The two callbacks meet in the verify flags: parseVerifyOption writes them, and the checks
    // behind verifyCBase read them for each game.
    runMainLoop(options, argc, argv, parseVerifyOption, verifyCBase);
}

void runUtility(int argc, char **argv) {
    verifyMain(argc, argv);
}
