// Heap wrappers: allocation, text copies and the free-memory report.
#pragma once

#include <cstdint>
#include <cstdio>

// Allocates size bytes; returns nullptr when the heap cannot supply them (the caller tests).
void *allocMemory(uint32_t size);
// Returns a block made by allocMemory; nullptr is ignored.
void freeMemory(void *block);
// Returns a heap copy of text that the caller releases with freeString; ends the run with
// "Fatal: Out of memory" (status 1) when the heap is exhausted.
char *copyString(const char *text);
// Releases a copy made by copyString.
void freeString(char *text);
// Prints "Memory still available %lu bytes\n" with the free heap figure of the platform.
void printMemory(FILE *stream);
