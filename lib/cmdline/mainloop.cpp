/*
 * Reads the arguments from left to right, offering each first to the utility's own parser, then
 * treating a leading dash as a generic option and anything else as a database to process at once
 * with the settings read so far.
 */
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/run.h"
#include "database/cbase.h"

void runMainLoop(Options *options, int argc, char **argv, OwnOptionParser ownOptions,
                 DatabaseRoutine perDatabase) {
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (ownOptions != nullptr) {
            int last = ownOptions(options, argv, argc, i);
            if (last != 0) {
                i = last;
                continue;
            }
        }
        if (arg[0] == '-') {
            int last = parseGenericOption(options, argv, argc, i);
            if (last == 0) {
                std::fprintf(stderr, "Fatal: Unknown command %s\n", arg);
                std::fprintf(stderr, "Do ``%s -help'' or see the documentation\n", argv[0]);
                endRun(1);
            }
            i = last;
            continue;
        }
        makeCurrentCBase(arg, "-database", argc, i);
        options->database = currentCBase;
        perDatabase(options);
        closeCBase(options->database);
        options->database = nullptr;
        currentCBase = nullptr;
    }
    // A database opened by -database waits until here, so the options behind it apply to it too. A
    // later file argument closes it and leaves options->database null, and then nothing remains to
    // be done.
    if (options->database != nullptr) {
        perDatabase(options);
        closeCBase(options->database);
        options->database = nullptr;
        currentCBase = nullptr;
    }
    endRun(0);
}
