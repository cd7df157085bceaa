/*
 * Lets a fuzz target run program code that may end the run, and gives it files to work on. A
 * target prepares the environment first, writes its input into the scratch folder and then passes
 * a function to the guard, which turns an end of run into an exception and a false result. File
 * trouble in the harness itself aborts the process instead.
 */
#include "fuzzsupport.h"

#include "core/run.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

struct RunEnded {
    int status;
};

[[noreturn]] void throwEnd(int status) {
    throw RunEnded{status};
}

} // namespace

// The exception unwinds body, so objects owned by its locals are released even when the run ends
// midway. Calls must not nest: the inner one clears the handler.
bool runGuarded(void (*body)(void *), void *context) {
    setEndRunHandler([](int status) { throwEnd(status); });
    bool finished = true;
    try {
        body(context);
    } catch (const RunEnded &) {
        finished = false;
    }
    setEndRunHandler(nullptr);
    return finished;
}

const std::string &scratchDirectory() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zkfuzz-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable, NUL-terminated copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr) std::abort();
        std::string made = name.data();
        // An atexit function takes no argument, so the path has to be static. Being constructed
        // before the registration, it is still alive when the function runs.
        static std::string removeAtExit;
        removeAtExit = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return made;
    }();
    return path;
}

namespace {

// A harness that cannot lay out its input would test nothing: stop loudly. Standard error
// may be closed by the fuzzer, so the reason also goes to a file beside the scratch folder.
[[noreturn]] void failHarness(const char *what, const std::string &path) {
    std::string reason = std::string(what) + " " + path + ": " + std::strerror(errno) + "\n";
    std::fputs(reason.c_str(), stderr);
    std::string note = scratchDirectory() + ".error";
    if (FILE *file = std::fopen(note.c_str(), "a")) {
        std::fputs(reason.c_str(), file);
        std::fclose(file);
    }
    std::abort();
}

} // namespace

void writeBytes(const std::string &path, std::string_view bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) failHarness("cannot create", path);
    // Buffered bytes may fail only at fclose, so both results count; fclose stands first so that
    // it runs even after a short write.
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written) failHarness("cannot write", path);
}

std::string readBytes(const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) failHarness("cannot open", path);
    std::string bytes;
    std::array<char, 4096> block;
    size_t got;
    // fread gives 0 at the end and on an error alike; ferror tells them apart.
    while ((got = std::fread(block.data(), 1, block.size(), f)) > 0)
        bytes.append(block.data(), got);
    if (std::ferror(f)) failHarness("cannot read", path);
    std::fclose(f);
    return bytes;
}

void prepareFuzzProcess() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("ZEMLOKDIR", ZK_DATA_DIR, 1);
}
