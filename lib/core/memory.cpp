/*
 * Wraps malloc and free; allocMemory leaves a failure to its caller, while copyString ends the
 * run.
 */
#include "core/memory.h"

#include "core/freeheap.h"
#include "core/run.h"

#include <cstdlib>
#include <cstring>

void *allocMemory(uint32_t size) {
    // malloc(0) may return nullptr, which a caller would take for an exhausted heap.
    return std::malloc(size == 0 ? 1 : size);
}

void freeMemory(void *block) {
    std::free(block);
}

char *copyString(const char *text) {
    size_t length = std::strlen(text);
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (copy == nullptr) fatalOutOfMemory();
    std::memcpy(copy, text, length + 1);
    return copy;
}

void freeString(char *text) {
    std::free(text);
}

void printMemory(FILE *stream) {
    std::fprintf(stream, "Memory still available %lu bytes\n",
                 static_cast<unsigned long>(freeHeapBytes()));
}
