// zksort: writes the games of every database named, in the order of the chosen sort keys, to
// one output database; each database becomes one sorted run.
#include "sort.h"
#include "sortstring.h"

#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/run.h"
#include "core/symbols.h"

#include <cstdio>

const char *const utilityName = "Sort utility";
const char *const utilityVersion = "1.1.0";

// Prints the generic help and this utility's own options.
void printSortHelp(FILE *stream) {
    printGenericHelp(stream);
    std::fprintf(stream, "%s options:\n", utilityName);
    std::fprintf(stream, "-black n      Use n characters of Black (0: entire name)\n");
    std::fprintf(stream, "-eco          Compare by ascending ECO\n");
    std::fprintf(stream, "-source n     Use n characters of source (0: entire source)\n");
    std::fprintf(stream, "-white n      Use n characters of White (0: entire name)\n");
    std::fprintf(stream, "-year         Compare by ascending year\n");
}

void printUtilityHelp(FILE *stream) {
    printSortHelp(stream);
}

namespace {

// Adds a key; an eleventh one ends the run rather than being dropped unseen.
void addKeyOption(int16_t kind, int16_t length) {
    if (addSortKey(kind, length) == 0) {
        std::fprintf(stderr, "Fatal: Too many sort options (at most %d)\n", MaxSortKeys);
        endRun(1);
    }
}

// The own options, tested before the generic ones.
int sortOption(Options *, char **argv, int argc, int i) {
    const char *arg = argv[i];
    const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (isPrefix(arg, "-white")) {
        addKeyOption(SortByWhite, getIntArgument(next, "-white", argc, i + 1));
        return i + 1;
    }
    if (isPrefix(arg, "-black")) {
        addKeyOption(SortByBlack, getIntArgument(next, "-black", argc, i + 1));
        return i + 1;
    }
    if (isPrefix(arg, "-eco")) {
        addKeyOption(SortByEco, 0);
        return i;
    }
    if (isPrefix(arg, "-source")) {
        addKeyOption(SortBySource, getIntArgument(next, "-source", argc, i + 1));
        return i + 1;
    }
    if (isPrefix(arg, "-year")) {
        addKeyOption(SortByYear, 0);
        return i;
    }
    return 0;
}

} // namespace

// The program: the main loop with the own options, after loading the symbol table.
[[noreturn]] void sortMain(int argc, char **argv) {
    Options *options = newOptions();
    loadSymbols();
    runMainLoop(options, argc, argv, sortOption, sortCBase);
}

void runUtility(int argc, char **argv) {
    sortMain(argc, argv);
}
