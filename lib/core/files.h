// Opening database and auxiliary files, and the big-endian integers of the index.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Longest file name, database or auxiliary, in characters.
constexpr size_t MaxFileName = 256;

// Opens "<base>.<extension>" with mode. With mayExist 0 an existing file is refused (code 3).
// A failed open leaves code 5 (mode begins with "r") or 4 pending with the name and returns
// nullptr. A name over 256 characters prints "File name %s.%s too long\n" and ends the run.
FILE *openCBaseFile(const char *base, const char *extension, const char *mode, int16_t mayExist);
// Opens an auxiliary file: its plain name, else ZEMLOKDIR followed directly by the name.
// A failure leaves code 5 or 4 pending with the plain name and returns nullptr. A name over
// 256 characters prints "File name %s too long\n" and ends the run.
FILE *openSupportFile(const char *name, const char *mode);
// The value of ZEMLOKDIR, nullptr when it is not set.
const char *supportDirectory();
// Reads a big-endian 32-bit integer; a short read reports code 14, which ends the run.
int32_t readBigEndianLong(FILE *stream);
// Writes value big-endian (most significant byte first).
void writeBigEndianLong(int32_t value, FILE *stream);

// Writes size bytes at offset of the file of stream, past its buffer (which holds no pending
// writes); false when the file takes fewer.
bool writeAtFile(FILE *stream, int64_t offset, const unsigned char *bytes, size_t size);
// Flushes stream and has the system put the file on its storage (fsync); false when either
// fails. A file that cannot be synced at all (a device) counts as synced.
bool syncFile(FILE *stream);
// Prints "\nFatal: Could not read from file %s\n" (a read call failed, as opposed to the file
// ending early) and ends the run with status 1.
[[noreturn]] void fatalReadFailure(const std::string &name);
// Closes a file that was read (as far as the caller wanted); when a read of it failed (a
// directory, a failing disk) the run then ends through fatalReadFailure(name), so no part of
// a file is taken for the whole of it.
void closeReadFile(FILE *stream, const std::string &name);
// Prints "Fatal: Could not write to file %s\n" once (also when stream, a registered output
// stream, has seen the error itself) and ends the run with status 1.
[[noreturn]] void fatalWriteFailure(FILE *stream, const std::string &name);

// The big-endian 32-bit number in the four bytes at bytes.
constexpr uint32_t bigEndianAt(const unsigned char *bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}
// Puts value into the four bytes at bytes, most significant first.
constexpr void putBigEndian(uint32_t value, unsigned char *bytes) {
    bytes[0] = static_cast<unsigned char>(value >> 24);
    bytes[1] = static_cast<unsigned char>(value >> 16);
    bytes[2] = static_cast<unsigned char>(value >> 8);
    bytes[3] = static_cast<unsigned char>(value);
}
