// Sort keys and the byte strings that order the games: the plain unsigned byte order of two
// strings is the order of their games.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// What a key compares by.
enum SortKind : int16_t {
    SortByWhite = 1,
    SortByBlack = 2,
    SortBySource = 3,
    SortByEco = 4,
    SortByYear = 5,
};

// One chosen key; length is the number of characters of a text key (0: its first one).
struct SortKey {
    int16_t kind = 0;
    int16_t length = 0;
};

// Room for this many keys; the table is never cleared.
constexpr int16_t MaxSortKeys = 10;

// The chosen keys in command-line order (the first the most significant) and their number.
extern std::array<SortKey, MaxSortKeys> sortKeys;
extern int16_t sortKeyCount;

// Adds a key to the table; returns 0 and stores nothing when the table is full, else 1.
int16_t addSortKey(int16_t kind, int16_t length);

// Appends byte to buffer in its escaped form (0x00 -> 01, 0x01 -> 02 01, 0x02 -> 02 02, any
// other byte itself), which keeps the byte order and leaves no NUL; returns 1 or 2.
int16_t putSortByte(std::string &buffer, uint8_t byte);
// Appends a text component: at most count characters of text and then one more byte (the
// next character or the end mark); no text gives the end mark alone. Returns its size.
int16_t putSortText(std::string &buffer, const char *text, int16_t count);
// Appends the year component (high byte + 0x80, then the low byte, each escaped); returns
// its size, 2 to 4 bytes.
int16_t putSortYear(std::string &buffer, int16_t year);
// Writes the four bytes of value at place, most significant first.
void putBigEndianLong(uint8_t *place, int32_t value);

// Builds the sort string of one game from its values (any text may be nullptr) by the keys
// of the table, the last end mark removed. Returns the first string byte of a new heap block
// that also holds entry (big-endian, in the 4 bytes in front) and a NUL behind the string;
// release it with freeSortString. An exhausted heap ends the run with "Not enough memory for
// sort key", a key of unknown kind with an internal-error line (status 1).
char *makeSortString(const char *black, const char *white, const char *source, int16_t year,
                     const char *eco, int32_t entry);
// Releases a string made by makeSortString; nullptr is ignored.
void freeSortString(char *string);
// The index entry stored in front of a string made by makeSortString.
uint32_t entrySortString(const char *string);
// Compares two entries of an entry table (each a pointer to a sort string) as unsigned
// bytes: negative, 0 or positive as the first sorts before, with or after the second.
int compareSortStrings(const void *first, const void *second);
