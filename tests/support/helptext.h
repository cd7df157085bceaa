// The generic part of every utility's help, as the programs print it after the banner.
#pragma once

#include <string>

// From the empty line after the banner to the empty line before the utility's own options.
inline const std::string genericHelpText =
    "\n"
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
    "\n";
