// Lets a test observe a fatal end of the run instead of losing the process.
#pragma once

#include "core/run.h"

#include <cstdio>
#include <string>

// Thrown in place of ending the run while a CatchEndRun is alive.
struct RunEnded {
    int status;
};

// While alive, endRun throws RunEnded{status} instead of exiting.
class CatchEndRun {
  public:
    CatchEndRun() {
        setEndRunHandler([](int status) { throw RunEnded{status}; });
    }
    ~CatchEndRun() { setEndRunHandler(nullptr); }
    CatchEndRun(const CatchEndRun &) = delete;
    CatchEndRun &operator=(const CatchEndRun &) = delete;
};

// Captures what a piece of code writes to a FILE* stream: pass stream(), then text().
class CapturedStream {
  public:
    CapturedStream() : file_(std::tmpfile()) {}
    ~CapturedStream() { std::fclose(file_); }
    CapturedStream(const CapturedStream &) = delete;
    CapturedStream &operator=(const CapturedStream &) = delete;
    FILE *stream() const { return file_; }
    std::string text() const {
        std::fflush(file_);
        long end = std::ftell(file_);
        std::string result(static_cast<size_t>(end), '\0');
        std::rewind(file_);
        size_t got = std::fread(result.data(), 1, result.size(), file_);
        result.resize(got);
        std::fseek(file_, 0, SEEK_END);
        return result;
    }

  private:
    FILE *file_;
};
