// The process entry of every utility: the utility's main module (utils/<name>/main.cpp) runs
// the program. The command-line fuzz harness calls the same entry in its place.
#include "cmdline/utility.h"

int main(int argc, char **argv) {
    runUtility(argc, argv);
}
