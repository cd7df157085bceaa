/*
 * Turns command-line arguments into the settings of a run: parseGenericOption matches one
 * argument, passes the one after it to a reader and stores the result in Options or in the two
 * globals. The readers share one order: they check that the argument exists and only then touch
 * its text, which is nullptr when the command line has ended. A missing argument or a file that
 * cannot be opened ends the run inside the reader, so callers test no result. A new database or
 * output file replaces the earlier one of its kind, which is closed first.
 */
#include "cmdline/options.h"

#include "cmdline/utility.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/languages.h"
#include "core/run.h"
#include "core/symbols.h"
#include "core/textscan.h"
#include "database/cbase.h"

#include <cctype>
#include <cstring>
#include <new>

// Options::database holds a copy of this pointer, so it has to be set again after every
// makeCurrentCBase, which may have closed the database it pointed to.
CBase *currentCBase = nullptr;
int16_t uid = 0;

namespace {

// Here i is the index of the argument, not of its option: with argc 3 and the option at index 2
// the readers pass 3, and 3 >= 3 ends the run.
void requireArgument(const char *option, int argc, int i) {
    if (i >= argc) {
        std::fprintf(stderr, "Fatal: Argument required for %s\n", option);
        endRun(1);
    }
}

// Decimal conversion: leading whitespace, one sign, digits up to the first non-digit,
// wrapping to 32 bits.
int32_t convertNumber(const char *text) {
    while (isBlankChar(static_cast<unsigned char>(*text))) ++text;
    return readWrappingDecimal(text);
}

} // namespace

Options *newOptions() {
    return new Options;
}

void makeCurrentCBase(const char *name, const char *option, int argc, int i) {
    // Has to precede the comparison, since strcmp cannot take the nullptr that stands for a
    // missing argument.
    requireArgument(option, argc, i);
    // Only the exact text "-" keeps the open database, which is neither closed nor opened again;
    // with none open there is nothing to keep and the run ends.
    if (std::strcmp(name, "-") == 0) {
        if (currentCBase == nullptr) {
            std::fprintf(stderr, "Fatal: No current database\n");
            endRun(1);
        }
        return;
    }
    if (currentCBase != nullptr) {
        closeCBase(currentCBase);
        // Cleared before the next open, so that the global never points to a closed database, even
        // when that open fails.
        currentCBase = nullptr;
    }
    currentCBase = openCBase(name, "r");
    if (currentCBase == nullptr) {
        std::fprintf(stderr, "Fatal: Cannot open ChessBase file %s\n", name);
        endRun(1);
    }
}

namespace {

// Opens the output database of -dump ("c") or -append ("a"); a failure is reported.
CBase *openOutputCBase(const char *name, const char *option, int argc, int i, const char *mode) {
    requireArgument(option, argc, i);
    CBase *base = openCBase(name, mode);
    if (base == nullptr) {
        // For the file codes 2 to 5 reportError ends the run itself, so the line below it is
        // printed only for other failures or when no error is pending.
        if (isError()) reportError(stderr);
        std::fprintf(stderr, "Fatal: Cannot open ChessBase file %s\n", name);
        endRun(1);
    }
    return base;
}

} // namespace

CBase *createCBaseArgument(const char *name, const char *option, int argc, int i) {
    return openOutputCBase(name, option, argc, i, "c");
}

CBase *appendCBaseArgument(const char *name, const char *option, int argc, int i) {
    return openOutputCBase(name, option, argc, i, "a");
}

int32_t getLongArgument(const char *text, const char *option, int argc, int i) {
    requireArgument(option, argc, i);
    int32_t value = convertNumber(text);
    // This also catches numbers that wrapped: 2147483648 becomes -2147483648, which warns and
    // gives 1. Zero passes unchanged.
    if (value < 0) {
        std::fprintf(stderr, "Warning: %s %s not a number\n", option, text);
        return 1;
    }
    return value;
}

int16_t getIntArgument(const char *text, const char *option, int argc, int i) {
    requireArgument(option, argc, i);
    // The mask keeps the low 16 bits before the sign is looked at: 65541 gives 5, while 40000
    // becomes -25536 and so warns and gives 1.
    int16_t value = static_cast<int16_t>(static_cast<uint16_t>(convertNumber(text) & 0xFFFF));
    if (value < 0) {
        std::fprintf(stderr, "Warning: %s %s not a number\n", option, text);
        return 1;
    }
    return value;
}

FILE *openFileArgument(const char *name, const char *option, int argc, int i, const char *mode) {
    requireArgument(option, argc, i);
    FILE *stream = openSupportFile(name, mode);
    if (stream == nullptr) {
        std::fprintf(stderr, "Fatal: Cannot open file %s\n", name);
        endRun(1);
    }
    // Modes other than reading are registered under the file's name, which a later write error is
    // reported with.
    if (mode[0] != 'r') registerOutputStream(stream, name);
    return stream;
}

void setOutputArgument(Options *options, const char *name, const char *option, int argc, int i) {
    // The old file is closed even before the argument is tested.
    if (options->output != stdout) {
        closeOutputStream(options->output);
        // Until the new file is open the stream is standard output, so Options::output does not
        // name a closed file if the open ends the run.
        options->output = stdout;
    }
    options->output = openFileArgument(name, option, argc, i, "w");
}

const char *getStringArgument(const char *text, const char *option, int argc, int i) {
    requireArgument(option, argc, i);
    return text;
}

namespace {

// A new output database takes the place of the one before, which is closed first: its index
// is complete, and it no longer holds its lock when it is named again.
void closeOutputCBase(Options *options) {
    closeCBase(options->outputDatabase);
    options->outputDatabase = nullptr;
}

} // namespace

// The tests run from top to bottom and the first match wins, so their order decides whenever an
// argument matches more than one name. Options with an argument return i + 1, switches return i:
// for "-from 5" at index 3 the result is 4, for "-long" there it is 3.
int parseGenericOption(Options *options, char **argv, int argc, int i) {
    const char *arg = argv[i];
    // The argument that follows the option, when there is one.
    const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
    // Indexes stay int: a command line may hold far more than 32,767 arguments.
    const int consumed = i + 1;
    if (isPrefix(arg, "-append")) {
        // The earlier output database is closed before the argument is checked, so it is complete
        // even if the run ends on a missing name.
        closeOutputCBase(options);
        options->outputDatabase = appendCBaseArgument(next, "-append", argc, i + 1);
        return consumed;
    }
    if (isPrefix(arg, "-database")) {
        makeCurrentCBase(next, "-database", argc, i + 1);
        // Taken from the global rather than from the call, because "-" leaves the current database
        // in place.
        options->database = currentCBase;
        return consumed;
    }
    if (isPrefix(arg, "-dump")) {
        closeOutputCBase(options);
        options->outputDatabase = createCBaseArgument(next, "-dump", argc, i + 1);
        return consumed;
    }
    if (isPrefix(arg, "-from")) {
        options->from = getLongArgument(next, "-from", argc, i + 1);
        return consumed;
    }
    if (isPrefix(arg, "-help")) {
        printUtilityHelp(stderr);
        // Nothing is returned here, as endRun does not come back; arguments further along are not
        // looked at.
        endRun(0);
    }
    if (isPrefix(arg, "-language")) {
        selectLanguage(getStringArgument(next, "-language", argc, i + 1));
        return consumed;
    }
    if (isPrefix(arg, "-long")) {
        options->notation = LongNotation;
        return i;
    }
    if (isPrefix(arg, "-output")) {
        setOutputArgument(options, next, "-output", argc, i + 1);
        return consumed;
    }
    if (isPrefix(arg, "-short")) {
        options->notation = ShortNotation;
        return i;
    }
    if (isPrefix(arg, "-symbols")) {
        FILE *symbols = openFileArgument(next, "-symbols", argc, i + 1, "r");
        readSymbols(symbols);
        // Closing through closeReadFile ends the run if a read failed, so a partly read symbol
        // file is not used. The name exists by now, as openFileArgument has checked it.
        closeReadFile(symbols, next);
        return consumed;
    }
    if (isPrefix(arg, "-to")) {
        options->to = getLongArgument(next, "-to", argc, i + 1);
        return consumed;
    }
    if (isPrefix(arg, "-verbose")) {
        options->verbose = 1;
        return i;
    }
    if (isPrefix(arg, "-version")) {
        printVersion(stderr);
        endRun(0);
    }
    if (isPrefix(arg, "-uid")) {
        uid = getIntArgument(next, "-uid", argc, i + 1);
        return consumed;
    }
    // Zero cannot be mistaken for an index, because argv[0] is the utility's name and options
    // start at 1.
    return 0;
}

void printVersion(FILE *stream) {
    std::fprintf(stream, "Welcome to Zemlok Archive Tools (ZEMLOK).\n");
    // Name and version come from the main module that is linked in, so each utility prints its own
    // banner through this one function.
    std::fprintf(stream, "%s %s, based on %s.\n", utilityName, utilityVersion, "ZEMLOK 0.9.0");
    std::fprintf(stream, "Free software for ChessBase game collections; no warranty.\n");
}

void printGenericHelp(FILE *stream) {
    printVersion(stream);
    std::fputs("\n"
               "Generic options of all ZEMLOK utilities:\n"
               "-append db    Output database (for appending)\n"
               "-database db  Make database current\n"
               "-dump db      Output database (for creating)\n"
               "-from n       Only consider games from n\n"
               "-help         Prints help\n"
               "-language s   Prints piece names in language s\n"
               "-long         Long algebraic notation\n"
               "-output file  Specifies default output file\n"
               "-short        Short algebraic notation (default)\n"
               "-symbols file File maps chess symbols onto strings\n"
               "-to n         Only consider games to n\n"
               "-verbose      Prints additional data (mainly for debugging)\n"
               "-version      Prints version information\n"
               "\n",
               stream);
}
