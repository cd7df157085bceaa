// Platform layer: the free heap figure that the Sort utility reports.
#pragma once

#include <cstdint>

// Bytes the process could still allocate: the kernel's available-memory figure, clamped to
// the unsigned 32-bit range; 0 when the platform gives no figure.
uint32_t freeHeapBytes();
