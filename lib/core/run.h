// Ending the run, and the output streams whose writes must not fail silently.
#pragma once

#include <cstdio>
#include <string>

// Ends the run with the given exit status. Every registered output stream and standard
// output are flushed and closed first; a failed write turns the status into 1 with a
// "Fatal: Could not write ..." message. All fatal paths of the system come through here.
[[noreturn]] void endRun(int status);

// What endRun does at the end; a test or fuzz harness may replace it (for example by
// throwing) to observe a fatal end without losing the process. nullptr restores exiting.
using EndRunHandler = void (*)(int status);
void setEndRunHandler(EndRunHandler handler);
// Flushes and closes every watched stream and flushes standard output, as endRun does before
// exiting; false (with the fatal message printed) when a write failed. For a harness that
// hosts many runs in one process.
bool settleOutputStreams();

// Prints "Fatal: Out of memory\n" and ends the run with status 1.
[[noreturn]] void fatalOutOfMemory();

// Remembers that stream writes the file called name, so that a failed write is reported.
void registerOutputStream(FILE *stream, const std::string &name);
// Flushes and closes a registered (or any) stream; a failure ends the run with
// "Fatal: Could not write to file %s\n" and status 1.
void closeOutputStream(FILE *stream);
// Ends the run as closeOutputStream does when stream has seen a write error so far.
void checkOutputStream(FILE *stream);
