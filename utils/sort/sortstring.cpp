#include "sortstring.h"

#include "core/files.h"

#include "core/memory.h"
#include "core/run.h"

#include <cstdio>
#include <cstring>

std::array<SortKey, MaxSortKeys> sortKeys;
int16_t sortKeyCount = 0;

namespace {

// The end of a text component before escaping: it becomes the end mark 0x01.
constexpr uint8_t EndOfText = 0x00;
constexpr uint8_t EndMark = 0x01;
// The count of the ECO key: more than the longest ECO text, so it always ends in the mark.
constexpr int16_t EcoCount = 7;

} // namespace

int16_t addSortKey(int16_t kind, int16_t length) {
    if (sortKeyCount >= MaxSortKeys) return 0;
    sortKeys[static_cast<size_t>(sortKeyCount)] = SortKey{kind, length};
    ++sortKeyCount;
    return 1;
}

int16_t putSortByte(std::string &buffer, uint8_t byte) {
    switch (byte) {
    case 0x00:
        buffer.push_back(static_cast<char>(0x01));
        return 1;
    case 0x01:
    case 0x02:
        buffer.push_back(static_cast<char>(0x02));
        buffer.push_back(static_cast<char>(byte));
        return 2;
    default:
        buffer.push_back(static_cast<char>(byte));
        return 1;
    }
}

int16_t putSortText(std::string &buffer, const char *text, int16_t count) {
    if (text == nullptr) return putSortByte(buffer, EndOfText);
    const auto *t = reinterpret_cast<const uint8_t *>(text);
    int size = 0;
    int written = 0;
    while (*t != 0 && written < count) {
        size += putSortByte(buffer, *t++);
        ++written;
    }
    // One byte more than the count: the next character, or the end of the text.
    size += putSortByte(buffer, *t);
    return static_cast<int16_t>(size);
}

int16_t putSortYear(std::string &buffer, int16_t year) {
    auto value = static_cast<uint16_t>(year);
    int size = putSortByte(buffer, static_cast<uint8_t>((value >> 8) + 0x80));
    size += putSortByte(buffer, static_cast<uint8_t>(value & 0xFF));
    return static_cast<int16_t>(size);
}

void putBigEndianLong(uint8_t *place, int32_t value) {
    putBigEndian(static_cast<uint32_t>(value), place);
}

char *makeSortString(const char *black, const char *white, const char *source, int16_t year,
                     const char *eco, int32_t entry) {
    // One working buffer for all games; it grows for long key sets instead of cutting them.
    static std::string buffer;
    buffer.clear();
    for (int16_t k = 0; k < sortKeyCount; ++k) {
        const SortKey &key = sortKeys[static_cast<size_t>(k)];
        switch (key.kind) {
        case SortByWhite:
            putSortText(buffer, white, key.length);
            break;
        case SortByBlack:
            putSortText(buffer, black, key.length);
            break;
        case SortBySource:
            putSortText(buffer, source, key.length);
            break;
        case SortByEco:
            putSortText(buffer, eco, EcoCount);
            break;
        case SortByYear:
            putSortYear(buffer, year);
            break;
        default:
            std::fprintf(stderr, "Internal error: Unknown sort option (%d)\n", key.kind);
            endRun(1);
        }
    }
    // A trailing end mark decides nothing that the end of the string would not.
    if (!buffer.empty() && static_cast<uint8_t>(buffer.back()) == EndMark) buffer.pop_back();

    auto *block = static_cast<uint8_t *>(allocMemory(static_cast<uint32_t>(buffer.size() + 5)));
    if (block == nullptr) {
        std::fprintf(stderr, "Not enough memory for sort key\n");
        endRun(1);
    }
    putBigEndianLong(block, entry);
    std::memcpy(block + 4, buffer.c_str(), buffer.size() + 1);
    return reinterpret_cast<char *>(block + 4);
}

void freeSortString(char *string) {
    if (string != nullptr) freeMemory(string - 4);
}

uint32_t entrySortString(const char *string) {
    const auto *b = reinterpret_cast<const uint8_t *>(string) - 4;
    return bigEndianAt(b);
}

int compareSortStrings(const void *first, const void *second) {
    // strcmp compares as unsigned bytes, and a string that starts the other sorts first.
    return std::strcmp(*static_cast<char *const *>(first), *static_cast<char *const *>(second));
}
