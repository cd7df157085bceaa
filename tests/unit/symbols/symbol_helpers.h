// Helpers for the tests of the symbol table, the text writer, notation and annotations.
#pragma once

#include "core/errors.h"
#include "core/run.h"
#include "core/symbols.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Thrown in place of ending the process, so that a test can watch a fatal end.
struct RunEnded {
    int status;
};

[[noreturn]] inline void throwRunEnded(int status) {
    throw RunEnded{status};
}

// While it lives, endRun throws RunEnded instead of ending the process.
class EndRunTrap {
  public:
    EndRunTrap() { setEndRunHandler(throwRunEnded); }
    ~EndRunTrap() { setEndRunHandler(nullptr); }
    EndRunTrap(const EndRunTrap &) = delete;
    EndRunTrap &operator=(const EndRunTrap &) = delete;
};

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

// Collects what is written to a stream.
class StreamCapture {
  public:
    StreamCapture() : file_(std::tmpfile()) {}
    ~StreamCapture() { std::fclose(file_); }
    StreamCapture(const StreamCapture &) = delete;
    StreamCapture &operator=(const StreamCapture &) = delete;
    FILE *stream() const { return file_; }
    // Everything written so far.
    std::string text() const {
        std::fflush(file_);
        long size = std::ftell(file_);
        std::string result(static_cast<size_t>(size), '\0');
        std::rewind(file_);
        size_t got = std::fread(result.data(), 1, result.size(), file_);
        result.resize(got);
        std::fseek(file_, 0, SEEK_END);
        return result;
    }

  private:
    FILE *file_;
};
