// zklatex: LaTeX utility. Writes the selected games of every database named as LaTeX text;
// -insert copies a file into the output at its place among the databases.
#include "cmdline/frame.h"
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/files.h"
#include "core/symbols.h"
#include "latexgame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include <sys/stat.h>

const char *const utilityName = "LaTeX utility";
const char *const utilityVersion = "1.1.0";

// The generic help and the utility's own option.
void printUtilityHelp(FILE *stream) {
    printGenericHelp(stream);
    std::fprintf(stream, "%s options:\n", utilityName);
    std::fprintf(stream, "-insert file  Insert contents of file here\n");
}

namespace {

// Copies the file named by argv[i] unchanged to the output stream, then closes it.
void insertFile(Options *options, char **argv, int argc, int i) {
    FILE *file = openFileArgument(argv[i], "-insert", argc, i, "r");
    // A regular file is copied up to the size it has now: when it is the output file itself,
    // the copy would otherwise feed on what it writes and never end.
    std::fflush(options->output);
    uintmax_t left = UINTMAX_MAX;
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode)) left = status.st_size;
    // Copied in blocks rather than lines, so that every byte arrives, NUL bytes included.
    std::array<char, 65536> block;
    size_t count;
    while (left > 0 && (count = std::fread(block.data(), 1, std::min<uintmax_t>(block.size(), left),
                                           file)) > 0) {
        std::fwrite(block.data(), 1, count, options->output);
        left -= count;
    }
    closeReadFile(file, argv[i]);
}

int latexOption(Options *options, char **argv, int argc, int i) {
    if (isPrefix(argv[i], "-insert") == 0) return 0;
    insertFile(options, argv, argc, i + 1);
    return i + 1;
}

void printGame(Options *options, Game *game, int32_t /*n*/) {
    latexGame(game, options->output, options->notation);
}

// The per-database routine: every selected game as LaTeX text.
void latexCBase(Options *options) {
    FrameSteps steps;
    steps.perGame = printGame;
    runFrame(options, steps);
}

} // namespace

void runUtility(int argc, char **argv) {
    Options *options = newOptions();
    loadSymbols();
    runMainLoop(options, argc, argv, latexOption, latexCBase);
}
