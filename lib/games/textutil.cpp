/*
 * Edits C strings inside the caller's buffer; these edits never lengthen the text, so a
 * std::string passed through them needs fitLength afterwards, as convertTrimmed does.
 */
#include "games/textutil.h"

#include "core/symbols.h"
#include "core/textscan.h"
#include <cstring>

int16_t endsWith(const char *text, const char *suffix) {
    size_t textLength = std::strlen(text);
    size_t suffixLength = std::strlen(suffix);
    if (suffixLength > textLength) return 0;
    return std::memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0 ? 1 : 0;
}

void translateChars(char *text, const char *from, const char *to) {
    // The loop ends before the terminator, so strchr cannot match the end of from and index past
    // the pairs.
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
    while (length > 0 && isBlankChar(text[length - 1])) --length;
    text[length] = '\0';
    size_t start = 0;
    while (start < length && isBlankChar(text[start])) ++start;
    // The + 1 carries the terminator along: for two blanks and "ab", three bytes move.
    if (start > 0) std::memmove(text, text + start, length - start + 1);
}

void convertTrimmed(const char *text, std::string &work, std::string &result) {
    work.assign(text);
    trimBlanks(work.data());
    fitLength(work);
    result.clear();
    for (char c : work) {
        // Plain char may be signed, and a negative value would pass the test below as ASCII.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            result.push_back(c);
        else
            result.append(charSymbolText(byte));
    }
}

void fitLength(std::string &text) {
    text.resize(std::strlen(text.c_str()));
}
