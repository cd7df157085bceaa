// zkstats: Statistics utility.
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/symbols.h"
#include "database/cbase.h"

const char *const utilityName = "Statistics utility";
const char *const utilityVersion = "1.1.0";

void printUtilityHelp(FILE *stream) {
    printGenericHelp(stream);
}

namespace {

void processDatabase(Options *options) {
    printCBase(options->database, stderr);
}

} // namespace

int main(int argc, char **argv) {
    Options *options = newOptions();
    loadSymbols();
    runMainLoop(options, argc, argv, nullptr, processDatabase);
}
