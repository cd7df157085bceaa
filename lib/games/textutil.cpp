#include "games/textutil.h"

#include <cstring>

namespace {

// The six whitespace characters; bytes 0x80 and above are never among them, whatever the
// locale or the signedness of char says.
bool isBlank(char c) {
    switch (c) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
        return true;
    default:
        return false;
    }
}

} // namespace

int16_t startsWith(const char *text, const char *prefix) {
    size_t length = std::strlen(prefix);
    // strncmp stops at the end of text, so a longer prefix never matches.
    return std::strncmp(text, prefix, length) == 0 ? 1 : 0;
}

int16_t endsWith(const char *text, const char *suffix) {
    size_t textLength = std::strlen(text);
    size_t suffixLength = std::strlen(suffix);
    if (suffixLength > textLength) return 0;
    return std::memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0 ? 1 : 0;
}

void translateChars(char *text, const char *from, const char *to) {
    for (char *p = text; *p != '\0'; ++p)
        if (const char *hit = std::strchr(from, *p)) *p = to[hit - from];
}

void cutAtAny(char *text, const char *set) {
    size_t keep = std::strcspn(text, set);
    if (text[keep] == '\0') return;
    text[keep] = '\0';
    trimBlanks(text);
}

void trimBlanks(char *text) {
    size_t length = std::strlen(text);
    while (length > 0 && isBlank(text[length - 1])) --length;
    text[length] = '\0';
    size_t start = 0;
    while (start < length && isBlank(text[start])) ++start;
    if (start > 0) std::memmove(text, text + start, length - start + 1);
}
