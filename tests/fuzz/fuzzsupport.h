// Shared pieces of the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Runs body; a fatal end of the run inside it returns instead of exiting. True when body
// finished normally.
bool runGuarded(void (*body)(void *), void *context);

// A private scratch folder of this process (made once, removed at exit).
const std::string &scratchDirectory();

// Writes bytes to path (replacing it).
void writeBytes(const std::string &path, std::string_view bytes);

// Points ZEMLOKDIR at the shipped support files (once per process).
void prepareFuzzProcess();
