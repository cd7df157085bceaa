// zkclean: copies every database named into one output database, leaving out the games whose
// header carries the deleted flag.
#include "clean.h"

#include "cmdline/options.h"
#include "cmdline/utility.h"

#include <cstdio>

const char *const utilityName = "Clean utility";
const char *const utilityVersion = "1.1.0";

// Prints the generic help and this utility's own options.
void printCleanHelp(FILE *stream) {
    printGenericHelp(stream);
    std::fprintf(stream, "%s options:\n", utilityName);
    std::fprintf(stream, "-nodelete     Does not remove deleted games\n");
    std::fprintf(stream, "-delete       Removes deleted games (default)\n");
}

void printUtilityHelp(FILE *stream) {
    printCleanHelp(stream);
}

namespace {

int cleanOption(Options *, char **argv, int, int i) {
    if (isPrefix(argv[i], "-delete")) {
        removeDeletedGames = 1;
        return i;
    }
    if (isPrefix(argv[i], "-nodelete")) {
        removeDeletedGames = 0;
        return i;
    }
    return 0;
}

} // namespace

// The program: the main loop with the own options; no symbol table is needed.
[[noreturn]] void cleanMain(int argc, char **argv) {
    Options *options = newOptions();
    removeDeletedGames = 1;
    runMainLoop(options, argc, argv, cleanOption, cleanCBase);
}

void runUtility(int argc, char **argv) {
    cleanMain(argc, argv);
}
