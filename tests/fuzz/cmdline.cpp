// Fuzz harness for a utility's command line: the input's lines are the arguments of one run
// over a small fixed database. Linked with one utility's main module, whose entry it calls.
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/errors.h"
#include "core/run.h"
#include "database/cbase.h"
#include "fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// The target is linked with openCBase and closeCBase wrapped (--wrap), so that the harness
// knows every database a run left open: the current one, the output database of -dump or
// -append, and those of a run that ended midway. newOptions is wrapped too, so that the harness can
// release the settings record a run keeps until the process ends.
extern "C" CBase *__real__Z9openCBasePKcS0_(const char *name, const char *mode);
extern "C" void __real__Z10closeCBaseP5CBase(CBase *base);
extern "C" Options *__real__Z10newOptionsv();

namespace {

Options *runOptions = nullptr;
std::vector<CBase *> openBases;

// Releases what the last run kept for the rest of the process. The output streams are
// closed first: the files of the output databases are among them.
void releaseRun() {
    settleOutputStreams();
    for (CBase *base : openBases) {
        if (base->mode == WriteMode) base->cbfFile = base->cbiFile = nullptr;
        __real__Z10closeCBaseP5CBase(base);
    }
    openBases.clear();
    currentCBase = nullptr;
    delete runOptions;
    runOptions = nullptr;
}

struct Arguments {
    std::vector<std::string> texts;
};

void runArguments(void *context) {
    auto *arguments = static_cast<Arguments *>(context);
    std::vector<char *> argv;
    for (std::string &text : arguments->texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    runUtility(static_cast<int>(argv.size() - 1), argv.data());
}

// The fixed database as shipped, read once: every run starts from these bytes.
const std::string &shippedDatabase(const char *extension) {
    static const std::string cbf = readBytes(std::string(ZK_FUZZ_DATABASE) + ".cbf");
    static const std::string cbi = readBytes(std::string(ZK_FUZZ_DATABASE) + ".cbi");
    return std::string_view(extension) == ".cbf" ? cbf : cbi;
}

// Lays out the scratch folder for the next run: the fixed database (a run may append to it
// or replace it) and nothing else.
void tidyScratch() {
    // The names first, then the removal: a folder read while it is emptied may skip entries.
    std::vector<std::filesystem::path> entries;
    for (const auto &entry : std::filesystem::directory_iterator(scratchDirectory()))
        entries.push_back(entry.path());
    for (const auto &entry : entries) {
        std::error_code ignored;
        std::filesystem::remove_all(entry, ignored);
    }
    for (const char *extension : {".cbf", ".cbi"})
        writeBytes(scratchDirectory() + "/db" + extension, shippedDatabase(extension));
}

} // namespace

extern "C" CBase *__wrap__Z9openCBasePKcS0_(const char *name, const char *mode) {
    CBase *base = __real__Z9openCBasePKcS0_(name, mode);
    if (base != nullptr) openBases.push_back(base);
    return base;
}

extern "C" void __wrap__Z10closeCBaseP5CBase(CBase *base) {
    std::erase(openBases, base);
    __real__Z10closeCBaseP5CBase(base);
}

extern "C" Options *__wrap__Z10newOptionsv() {
    runOptions = __real__Z10newOptionsv();
    return runOptions;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    prepareFuzzProcess();
    static bool ready = false;
    if (!ready) {
        tidyScratch();
        if (chdir(scratchDirectory().c_str()) != 0) std::abort();
        ready = true;
    }
    Arguments arguments;
    arguments.texts.push_back("zkfuzz");
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    while (start < bytes.size() && arguments.texts.size() < 16) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string text(bytes.substr(start, end - start));
        // Only names inside the scratch folder: a run may create and truncate files.
        if (text.find('/') != std::string::npos || text.find('\0') != std::string::npos ||
            text == "..")
            return 0;
        arguments.texts.push_back(text);
        start = end + 1;
    }
    runGuarded(runArguments, &arguments);
    // A run ends with its output files and databases open; the process would close them at
    // its end.
    releaseRun();
    clearError();
    tidyScratch();
    return 0;
}
