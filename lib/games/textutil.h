// Small text operations shared by the name and place rules. Whitespace is tab, line feed,
// vertical tab, form feed, carriage return and blank; bytes 0x80 and above never are.
#pragma once

#include "core/textscan.h"

#include <cstdint>
#include <string>

// 1 when text begins with prefix (an empty prefix always matches), else 0: the prefix test
// of the options under the name the name and place rules use.
inline int16_t startsWith(const char *text, const char *prefix) {
    return isPrefix(text, prefix);
}
// 1 when text is at least as long as suffix and ends with it, else 0.
int16_t endsWith(const char *text, const char *suffix);
// In place: every character of text found in from becomes the character of to at the same
// position; from and to have the same length.
void translateChars(char *text, const char *from, const char *to);
// In place: when text holds a character of set, ends it before the first one and trims it
// (trimBlanks); otherwise leaves it unchanged and untrimmed.
void cutAtAny(char *text, const char *set);
// In place: removes leading and trailing whitespace.
void trimBlanks(char *text);
// The text trimmed (as trimBlanks does), with every byte 0x80 and above replaced by its
// symbol text (charSymbolText), written into result; work is scratch space. Both buffers
// keep their capacity from call to call.
void convertTrimmed(const char *text, std::string &work, std::string &result);
// After an in-place helper above shortened the C text inside text, cuts the string to it.
void fitLength(std::string &text);
