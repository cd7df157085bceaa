// zkmerge: appends the chosen games of every database named to one output database.
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/run.h"
#include "database/cbase.h"
#include "database/copier.h"

#include <cstdio>

const char *const utilityName = "Merge utility";
const char *const utilityVersion = "1.1.0";

// Prints the generic help and the (empty) list of this utility's own options.
void printMergeHelp(FILE *stream) {
    printGenericHelp(stream);
    std::fprintf(stream, "%s options:\n", utilityName);
}

void printUtilityHelp(FILE *stream) {
    printMergeHelp(stream);
}

// Copies the range from..to of options->database to the output database; without an output
// database the run ends before anything is printed for the database.
void mergeCBase(Options *options) {
    if (options->outputDatabase == nullptr) {
        std::fprintf(stderr, "No output database specified (-dump or -append option)\n");
        endRun(1);
    }
    printCBase(options->database, stderr);
    writeGamesCBase(options->outputDatabase, options->database, options->from, options->to);
}

// The program: the main loop with no own options and no symbol table.
[[noreturn]] void mergeMain(int argc, char **argv) {
    Options *options = newOptions();
    runMainLoop(options, argc, argv, nullptr, mergeCBase);
}

void runUtility(int argc, char **argv) {
    mergeMain(argc, argv);
}
