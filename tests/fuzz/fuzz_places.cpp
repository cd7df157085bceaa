// Fuzz target: a place table and source texts. The input up to its first NUL byte is
// "places.def"; each line after it is a source text whose place is asked for.
#include "core/errors.h"
#include "fuzzsupport.h"
#include "games/places.h"

#include <string>
#include <unistd.h>

namespace {

void lookUp(void *context) {
    const std::string &sources = *static_cast<std::string *>(context);
    size_t start = 0;
    while (start <= sources.size()) {
        size_t end = sources.find('\n', start);
        if (end == std::string::npos) end = sources.size();
        std::string source = sources.substr(start, end - start);
        placeFromSource(source.c_str());
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    prepareFuzzProcess();
    static bool moved = false;
    if (!moved) {
        // "places.def" is looked up in the current directory first.
        if (chdir(scratchDirectory().c_str()) != 0) return 0;
        moved = true;
    }
    std::string bytes(reinterpret_cast<const char *>(data), size);
    size_t split = bytes.find('\0');
    std::string table = bytes.substr(0, split);
    std::string sources =
        split == std::string::npos ? "Wijk aan Zee 1999" : bytes.substr(split + 1);
    writeBytes(scratchDirectory() + "/places.def", table);
    delete placeTable;
    placeTable = nullptr;
    runGuarded(lookUp, &sources);
    clearError();
    return 0;
}
