// Index slots as bytes: big-endian 32-bit values, as a .cbi holds them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of the given slots, one after the other.
inline std::string slotBytes(const std::vector<uint32_t> &values) {
    std::string bytes;
    for (uint32_t v : values) {
        bytes += static_cast<char>(v >> 24);
        bytes += static_cast<char>(v >> 16);
        bytes += static_cast<char>(v >> 8);
        bytes += static_cast<char>(v);
    }
    return bytes;
}

// Slot k of the bytes of an index file; the bytes must hold it.
inline uint32_t slotAt(const std::string &cbi, size_t k) {
    auto byte = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(cbi[4 * k + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}
