// Fuzz target: opening a database pair whose index and game file are the input's bytes.
// The first byte picks the open mode; the next two give the length of the index part.
#include "database/cbase.h"
#include "fuzzsupport.h"

#include <algorithm>
#include <string>

namespace {

struct Input {
    std::string base;
    const char *mode;
};

void openAndClose(void *context) {
    auto *input = static_cast<Input *>(context);
    CBase *base = openCBase(input->base.c_str(), input->mode);
    if (base == nullptr) return;
    if (base->mode == ReadMode) {
        for (int32_t n = 0; n <= gamesCBase(base) + 1 && n < 4096; ++n) {
            offsetGameCBase(base, n);
            deleteGameCBase(base, n);
            clampGameCBase(base, n);
        }
    }
    closeCBase(base);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    prepareFuzzProcess();
    if (size < 3) return 0;
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    size_t cbiLength = (static_cast<size_t>(data[1]) << 8 | data[2]);
    std::string_view rest = bytes.substr(3);
    cbiLength = std::min(cbiLength, rest.size());
    Input input{scratchDirectory() + "/db", (data[0] & 1) != 0 ? "a" : "r"};
    writeBytes(input.base + ".cbi", rest.substr(0, cbiLength));
    writeBytes(input.base + ".cbf", rest.substr(cbiLength));
    runGuarded(openAndClose, &input);
    return 0;
}
