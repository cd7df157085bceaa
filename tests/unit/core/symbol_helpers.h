// Helpers for the tests of the symbol table, the text writer, notation and annotations.
#pragma once

#include "core/errors.h"
#include "core/run.h"
#include "core/symbols.h"
#include "support/endrun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The fatal-end trap and the stream capture of the other tests, under the names used here.
using EndRunTrap = CatchEndRun;
using StreamCapture = CapturedStream;

// Reads text as a symbol file into the table.
inline void readSymbolText(const std::string &text) {
    FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    readSymbols(file);
    std::fclose(file);
}

// Sets up the table as loadSymbols does, with the shipped "ascii.sym" beside the programs.
inline void loadShippedSymbols() {
    setenv("ZEMLOKDIR", (std::string(ZK_BIN_DIR) + "/").c_str(), 1);
    loadSymbols();
}

// The built-in names with no texts at all, then text read as a symbol file.
inline void useSymbolFile(const std::string &text) {
    loadShippedSymbols();
    symbolTable.texts.fill(nullptr);
    clearError();
    readSymbolText(text);
}
