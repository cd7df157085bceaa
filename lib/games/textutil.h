// Small text operations shared by the name and place rules. Whitespace is tab, line feed,
// vertical tab, form feed, carriage return and blank; bytes 0x80 and above never are.
#pragma once

#include <cstdint>

// 1 when text begins with prefix (an empty prefix always matches), else 0.
int16_t startsWith(const char *text, const char *prefix);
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
