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

// Writes bytes to path (replacing it). A failure ends the process, leaving the reason in
// "<scratch folder>.error".
void writeBytes(const std::string &path, std::string_view bytes);

// The whole content of path; a file that cannot be read ends the process like writeBytes.
std::string readBytes(const std::string &path);

// Points ZEMLOKDIR at the shipped support files (once per process).
void prepareFuzzProcess();
