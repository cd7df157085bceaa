// Fuzz harness for a utility's command line: the input's lines are the arguments of one run
// over a small fixed database. Linked with one utility's main module, whose main is renamed.
#include "cmdline/options.h"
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

int utilityMain(int argc, char **argv);

namespace {

struct Arguments {
    std::vector<std::string> texts;
};

void runUtility(void *context) {
    auto *arguments = static_cast<Arguments *>(context);
    std::vector<char *> argv;
    for (std::string &text : arguments->texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    utilityMain(static_cast<int>(argv.size() - 1), argv.data());
}

// Lays out the scratch folder for the next run: the fixed database as shipped (a run may
// append to it or replace it) and nothing else.
void tidyScratch() {
    // The names first, then the removal: a folder read while it is emptied may skip entries.
    std::vector<std::filesystem::path> entries;
    for (const auto &entry : std::filesystem::directory_iterator(scratchDirectory()))
        entries.push_back(entry.path());
    for (const auto &entry : entries) {
        std::error_code ignored;
        std::filesystem::remove_all(entry, ignored);
    }
    const auto replace = std::filesystem::copy_options::overwrite_existing;
    for (const char *extension : {".cbf", ".cbi"}) {
        std::error_code failed;
        std::filesystem::copy_file(std::string(ZK_FUZZ_DATABASE) + extension,
                                   scratchDirectory() + "/db" + extension, replace, failed);
        if (failed) {
            // Standard error may be closed by the fuzzer: leave the reason in a file.
            std::string note = scratchDirectory() + ".error";
            if (FILE *file = std::fopen(note.c_str(), "w")) {
                std::fprintf(file, "cannot restore db%s: %s\n", extension,
                             failed.message().c_str());
                std::fclose(file);
            }
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    prepareFuzzProcess();
    static bool ready = false;
    if (!ready) {
        tidyScratch();
        if (chdir(scratchDirectory().c_str()) != 0) return 0;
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
    runGuarded(runUtility, &arguments);
    // A run leaves its output files and its current database open when it ends midway; the
    // process would close them at its end.
    settleOutputStreams();
    if (currentCBase != nullptr) {
        closeCBase(currentCBase);
        currentCBase = nullptr;
    }
    clearError();
    tidyScratch();
    return 0;
}
