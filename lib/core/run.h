// Ending the run, and the output streams whose writes must not fail silently.
#pragma once

#include <cstdio>
#include <new>
#include <string>

// Ends the run with the given exit status. Every registered output stream and standard
// output are flushed and closed first; a failed write turns the status into 1 with a
// "Fatal: Could not write ..." message. A failed write to standard error at any time of the
// run turns it into 1 without a message. All fatal paths of the system come through here.
[[noreturn]] void endRun(int status);

// What endRun does at the end; a test or fuzz harness may replace it (for example by
// throwing) to observe a fatal end without losing the process. nullptr restores exiting.
using EndRunHandler = void (*)(int status);
void setEndRunHandler(EndRunHandler handler);
// Flushes and closes every watched stream and flushes standard output and standard error, as
// endRun does before exiting; false (with the fatal message printed where it can be) when a
// write failed, standard error's error flag then cleared. For a harness that hosts many runs
// in one process.
bool settleOutputStreams();

// Prints "Fatal: Out of memory\n" and ends the run with status 1. Every allocation the heap
// cannot supply ends the run so (std::string and std::vector growth included), except
// inside tryAllocate.
[[noreturn]] void fatalOutOfMemory();

// Runs allocate with that end switched off, for the callers that have a message of their own;
// false when it could not get its memory (std::bad_alloc).
template <typename Allocate> bool tryAllocate(Allocate allocate) {
    std::new_handler previous = std::set_new_handler(nullptr);
    bool done = true;
    try {
        allocate();
    } catch (const std::bad_alloc &) {
        done = false;
    }
    std::set_new_handler(previous);
    return done;
}

// Remembers that stream writes the file called name, so that a failed write is reported.
void registerOutputStream(FILE *stream, const std::string &name);
// Flushes and closes a registered (or any) stream; a failure ends the run with
// "Fatal: Could not write to file %s\n" and status 1.
void closeOutputStream(FILE *stream);
// Ends the run as closeOutputStream does when stream has seen a write error so far.
void checkOutputStream(FILE *stream);
