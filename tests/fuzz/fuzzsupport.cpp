#include "fuzzsupport.h"

#include "core/run.h"

#include <cstdio>
#include <cstdlib>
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
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr) std::abort();
        std::string made = name.data();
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

void writeBytes(const std::string &path, std::string_view bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // A harness that cannot lay out its input would test nothing: stop loudly.
    if (std::fclose(f) != 0 || !written) std::abort();
}

void prepareFuzzProcess() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("ZEMLOKDIR", ZK_DATA_DIR, 1);
}
