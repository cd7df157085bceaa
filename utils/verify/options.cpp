// The Verify options and help.
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "verify.h"

// These initial values are what the help text marks as (default); change both together.
int16_t verifyHeaderFlag = 1;
int16_t verifyMovesFlag = 1;
int16_t verifyNamesFlag = 0;
int16_t verifyIndexFlag = 0;

namespace {

// One row of the option table: an option stores value through flag and, if present, through
// secondFlag.
struct VerifyOption {
    const char *name;
    int16_t *flag;
    int16_t *secondFlag; // nullptr when the option sets one flag only
    int16_t value;
};

// In test order: the first option that the argument begins with is applied.
const VerifyOption verifyOptions[] = {
    {"-verify", &verifyHeaderFlag, &verifyMovesFlag, 1},
    {"-noverify", &verifyHeaderFlag, &verifyMovesFlag, 0},
    {"-moves", &verifyMovesFlag, nullptr, 1},
    {"-nomoves", &verifyMovesFlag, nullptr, 0},
    {"-names", &verifyNamesFlag, nullptr, 1},
    {"-nonames", &verifyNamesFlag, nullptr, 0},
    {"-index", &verifyIndexFlag, nullptr, 1},
    {"-noindex", &verifyIndexFlag, nullptr, 0},
};

} // namespace

// Options apply in the order they are met, a later one overriding an earlier one: -noverify
// followed by -moves leaves the header check off and the moves check on. Flags that a row does not
// point to keep their value.
int parseVerifyOption(Options *, char **argv, int, int i) {
    for (const VerifyOption &option : verifyOptions) {
        if (!isPrefix(argv[i], option.name)) continue;
        *option.flag = option.value;
        if (option.secondFlag != nullptr) *option.secondFlag = option.value;
        // The same index goes back because these options take no value from the next argument.
        return i;
    }
    // 0 can mean "not a Verify option" because argv[0] holds the program name, not an option.
    return 0;
}

void printVerifyHelp(FILE *stream) {
    printGenericHelp(stream);
    std::fprintf(stream, "%s options:\n", utilityName);
    std::fputs("-index        Verifies index entries for gaps\n"
               "-moves        Verifies moves (default)\n"
               "-names        Verifies names of players and source\n"
               "-noindex      Does not verify index entries for gaps (default)\n"
               "-nomoves      Does not verify moves\n"
               "-nonames      Does not verify names of players and source (default)\n"
               "-noverify     Does not verify header and moves\n"
               "-verify       Verifies header and moves (default)\n",
               stream);
}
