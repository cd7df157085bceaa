// The tests every module applies to text it scans: blanks, prefixes and decimal numbers.
#pragma once

#include <cstdint>
#include <cstring>

// True for tab, line feed, vertical tab, form feed, carriage return and blank; bytes 0x80
// and above never are, whatever the signedness of char.
constexpr bool isBlankChar(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// 1 when text begins with the whole of prefix (an empty prefix always matches, a longer one
// than text never does), else 0. The one prefix test of options, names and places.
inline int16_t isPrefix(const char *text, const char *prefix) {
    // strncmp stops at the end of text, so a longer prefix never matches.
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0 ? 1 : 0;
}

// Reads one optional sign and the decimal digits at text, as far as they go, wrapping to 32
// bits; text is left behind them. digits (when given) tells whether any digit was there.
inline int32_t readWrappingDecimal(const char *&text, bool *digits = nullptr) {
    const char *p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const char *first = p;
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9') value = value * 10U + static_cast<uint32_t>(*p++ - '0');
    if (negative) value = 0U - value;
    if (digits != nullptr) *digits = p != first;
    text = p;
    return static_cast<int32_t>(value);
}
