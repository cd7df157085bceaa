#include "core/freeheap.h"

#include <array>
#include <cstdio>
#include <cstring>

uint32_t freeHeapBytes() {
    // Linux has no free-heap query; the kernel's estimate of memory available to new
    // allocations is the closest figure a user would recognise.
    FILE *meminfo = std::fopen("/proc/meminfo", "r");
    if (meminfo == nullptr) return 0;
    std::array<char, 256> line{};
    unsigned long long kib = 0;
    bool found = false;
    while (std::fgets(line.data(), static_cast<int>(line.size()), meminfo) != nullptr) {
        if (std::sscanf(line.data(), "MemAvailable: %llu kB", &kib) == 1) {
            found = true;
            break;
        }
    }
    std::fclose(meminfo);
    if (!found) return 0;
    unsigned long long bytes = kib * 1024ULL;
    return bytes > 0xFFFFFFFFULL ? 0xFFFFFFFFU : static_cast<uint32_t>(bytes);
}
