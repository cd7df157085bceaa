// The link-level hooks of a utility, for tests that link the library without one.
#include "cmdline/options.h"
#include "cmdline/utility.h"

const char *const utilityName = "Test utility";
const char *const utilityVersion = "0.0.0";

void printUtilityHelp(FILE *stream) {
    printGenericHelp(stream);
}
