// Fuzz target: a symbol file given as bytes, read over the shipped table, then every slot
// and stored byte asked for its text and the input converted as a stored text.
#include "core/errors.h"
#include "core/symbols.h"
#include "fuzzsupport.h"

#include <string>

namespace {

struct Input {
    std::string path;
    std::string text;
};

void readAndAsk(void *context) {
    auto *input = static_cast<Input *>(context);
    FILE *stream = std::fopen(input->path.c_str(), "r");
    if (stream == nullptr) return;
    readSymbols(stream);
    std::fclose(stream);
    for (int16_t byte = 0; byte < 256; ++byte) charSymbolText(byte);
    std::string buffer;
    convertText(input->text.c_str(), buffer);
    clearError();
    // A slot left without text ends the run; that end is caught like any other.
    for (SymbolSlot slot = 1; slot < SymbolSlotCount; ++slot) symbolText(slot);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    prepareFuzzProcess();
    loadSymbols();
    Input input{scratchDirectory() + "/input.sym",
                std::string(reinterpret_cast<const char *>(data), size)};
    writeBytes(input.path, input.text);
    runGuarded(readAndAsk, &input);
    clearError();
    return 0;
}
