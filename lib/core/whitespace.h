// Whitespace as the whole system tests it when it trims a text or looks for blanks.
#pragma once

// True for tab, line feed, vertical tab, form feed, carriage return and blank; bytes 0x80
// and above never are, whatever the signedness of char.
constexpr bool isBlankChar(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
