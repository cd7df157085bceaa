// The settings record of the command line, the generic options and the argument readers.
#pragma once

#include "chess/notation.h"
#include "core/textscan.h"

#include <cstdint>
#include <cstdio>
#include <limits>

struct CBase;

// The default last game of a range: the largest game number, so that a range without -to
// ends at the database's last game however many games it holds.
constexpr int32_t LastGameNumber = std::numeric_limits<int32_t>::max();

// The settings of one run, made once by newOptions and kept until the process ends.
struct Options {
    int32_t from = 1;                // first game number of the range
    int32_t to = LastGameNumber;     // last game number of the range
    CBase *database = nullptr;       // the database the per-database routine works on
    CBase *outputDatabase = nullptr; // the database of -dump or -append
    FILE *output = stdout;           // report and game text stream
    int16_t verbose = 0;             // set by -verbose; read by nothing
    int16_t notation = ShortNotation;
};

// The current database, opened by makeCurrentCBase; nullptr at start.
extern CBase *currentCBase;
// The value of -uid; nothing reads it.
extern int16_t uid;

// The settings record with its defaults; it lives until the process ends.
Options *newOptions();
// Applies the generic option at argv[i]; returns the index of the last element it consumed,
// or 0 when argv[i] is no generic option. Fatal argument problems end the run.
int parseGenericOption(Options *options, char **argv, int argc, int i);

// Opens name for reading and makes it current (closing the old current one); "-" keeps the
// current database. Missing argument or unopenable database end the run.
void makeCurrentCBase(const char *name, const char *option, int argc, int i);
// Creates the named database ("c"); a failure is reported and ends the run.
CBase *createCBaseArgument(const char *name, const char *option, int argc, int i);
// Opens the named database for appending ("a"); a failure is reported and ends the run.
CBase *appendCBaseArgument(const char *name, const char *option, int argc, int i);
// The decimal number in text (wrapping to 32 bits); a negative value warns and gives 1.
int32_t getLongArgument(const char *text, const char *option, int argc, int i);
// As getLongArgument, taking the low 16 bits as a signed number.
int16_t getIntArgument(const char *text, const char *option, int argc, int i);
// Opens an auxiliary file (ZEMLOKDIR fallback) with mode; failure ends the run with
// "Fatal: Cannot open file %s\n". Streams opened for writing are watched for write errors.
FILE *openFileArgument(const char *name, const char *option, int argc, int i, const char *mode);
// Closes a previous output file (never standard output), then opens name for writing as the
// new Options::output; missing argument or unopenable file end the run.
void setOutputArgument(Options *options, const char *name, const char *option, int argc, int i);
// Returns text after checking that it exists.
const char *getStringArgument(const char *text, const char *option, int argc, int i);

// Prints the version banner.
void printVersion(FILE *stream);
// Prints the banner and the generic options.
void printGenericHelp(FILE *stream);
