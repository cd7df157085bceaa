/*
 * Keeps a list of open output streams with their file names and funnels every end of the run
 * through endRun. Streams enter by registerOutputStream and leave by closeOutputStream, by
 * checkOutputStream on an error, or when settleOutputs closes what remains. A stream must leave
 * the list before it is closed, or the final settling would close it again.
 */
#include "core/run.h"

#include "core/errors.h"

#include <cstdlib>
#include <vector>

namespace {

struct Watched {
    FILE *stream;
    std::string name;
};

// A local static is built on first use, so the list is ready even for calls made during static
// initialisation.
std::vector<Watched> &watched() {
    static std::vector<Watched> list;
    return list;
}

EndRunHandler endRunHandler = nullptr;

// Installed before main: a failed allocation anywhere ends the run with the message.
[[maybe_unused]] const std::new_handler previousNewHandler =
    std::set_new_handler([] { fatalOutOfMemory(); });

std::string nameOf(FILE *stream) {
    for (const Watched &w : watched())
        if (w.stream == stream) return w.name;
    if (stream == stdout) return "standard output";
    return "output";
}

void forget(FILE *stream) {
    auto &list = watched();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].stream == stream) {
            list.erase(list.begin() + static_cast<long>(i));
            return;
        }
}

[[noreturn]] void writeFailed(const std::string &name) {
    printFatalMessage(FatalMessage::WriteFile, name);
    endRun(1);
}

// Flushes and closes everything still open; false when any write failed.
bool settleOutputs() {
    bool ok = true;
    auto &list = watched();
    while (!list.empty()) {
        Watched w = list.back();
        list.pop_back();
        // The flag is read before fclose, after which the stream is invalid. On the next line
        // fclose stands left of the || so that it runs even when an error is already known.
        bool failed = std::ferror(w.stream) != 0;
        failed = std::fclose(w.stream) != 0 || failed;
        if (failed) {
            printFatalMessage(FatalMessage::WriteFile, w.name);
            ok = false;
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::clearerr(stdout);
        printFatalMessage(FatalMessage::WriteStandardOutput);
        ok = false;
    }
    // Last, after every message: a report lost on standard error can only be told by the
    // exit status. The flag is cleared for a harness that hosts the next run.
    if (std::fflush(stderr) != 0 || std::ferror(stderr)) {
        std::clearerr(stderr);
        ok = false;
    }
    return ok;
}

} // namespace

void setEndRunHandler(EndRunHandler handler) {
    endRunHandler = handler;
}

bool settleOutputStreams() {
    return settleOutputs();
}

void endRun(int status) {
    // A handler that throws leaves here with the streams unsettled; one that returns lets the exit
    // go on.
    if (endRunHandler != nullptr) endRunHandler(status);
    if (!settleOutputs()) status = 1;
    std::exit(status);
}

void fatalOutOfMemory() {
    printFatalMessage(FatalMessage::OutOfMemory);
    endRun(1);
}

void registerOutputStream(FILE *stream, const std::string &name) {
    if (stream == nullptr || stream == stdout || stream == stderr) return;
    // Keeps one entry per stream, so a FILE address reused after a close does not report its old
    // name.
    forget(stream);
    watched().push_back({stream, name});
}

void closeOutputStream(FILE *stream) {
    if (stream == nullptr || stream == stdout || stream == stderr) return;
    // Taken first, since forget erases the entry that holds the name.
    std::string name = nameOf(stream);
    forget(stream);
    bool failed = std::ferror(stream) != 0;
    failed = std::fclose(stream) != 0 || failed;
    if (failed) writeFailed(name);
}

void checkOutputStream(FILE *stream) {
    if (stream == nullptr || std::ferror(stream) == 0) return;
    std::string name = nameOf(stream);
    if (stream == stdout) {
        // With the flag left set, settleOutputs would report the same failure a second time.
        std::clearerr(stdout);
        printFatalMessage(FatalMessage::WriteStandardOutput);
        endRun(1);
    }
    forget(stream);
    std::fclose(stream);
    writeFailed(name);
}
