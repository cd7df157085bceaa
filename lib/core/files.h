// Opening database and auxiliary files, and the big-endian integers of the index.
#pragma once

#include <cstdint>
#include <cstdio>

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
