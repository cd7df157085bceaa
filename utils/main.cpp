// The process entry of every utility: the utility's main module (utils/<name>/main.cpp) runs
// the program. The command-line fuzz harness calls the same entry in its place.
#include "cmdline/utility.h"
#include "core/descriptors.h"

int main(int argc, char **argv) {
    // Before any file is opened: a database given descriptor 2 would take in the messages.
    if (!reserveStandardDescriptors()) return 1;
    runUtility(argc, argv);
}
