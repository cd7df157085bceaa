// The database pair: <base>.cbi (index) and <base>.cbf (game records).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int16_t ReadMode = 1;
constexpr int16_t WriteMode = 2;

// Bit 31 of an index entry: the game is marked deleted.
constexpr uint32_t DeletedMark = 0x80000000U;

struct CBase {
    std::string name;            // base name without extension
    FILE *cbfFile = nullptr;     // the open .cbf
    FILE *cbiFile = nullptr;     // the open .cbi
    int32_t games = 0;           // number of games
    std::vector<uint32_t> index; // ReadMode only: entry k-1 = offset of game k | DeletedMark
    int32_t dataEnd = 0;         // .cbf offset behind the recorded game data
    int16_t mode = 0;            // ReadMode or WriteMode
    std::vector<char> cbfBuffer; // stream buffer of cbfFile; lives as long as the stream
};

// Opens the pair called name with mode "r" (read, index into memory), "c" (create) or "a"
// (append). Files that cannot be opened are reported at once, which ends the run; an index
// that cannot be held returns nullptr after "Could not allocate index for %s.cbi\n".
CBase *openCBase(const char *name, const char *mode);
// Closes the .cbf, then the .cbi, and releases the handle; a WriteMode pair whose files
// cannot be flushed ends the run with a fatal message naming the file.
void closeCBase(CBase *base);
// A new handle with its own copy of name, no streams, no index.
CBase *newCBase(const char *name);
// The number of games.
int32_t gamesCBase(const CBase *base);
// Prints "ChessBase database %s (%ld games)\n".
void printCBase(const CBase *base, FILE *stream);
// Marks game n deleted in memory (ReadMode); n outside 1..games does nothing.
void deleteGameCBase(CBase *base, int32_t n);
// The .cbf offset of game n without the deleted mark (ReadMode); 0 outside 1..games.
int32_t offsetGameCBase(CBase *base, int32_t n);
// 1 when game n carries the deleted mark in memory (ReadMode); 0 outside 1..games.
int16_t isDeletedCBase(CBase *base, int32_t n);
// Returns when base was opened in mode; otherwise prints the internal-error line and ends
// the run with status 1.
void checkModeCBase(const CBase *base, int16_t mode);
// 1 for n < 1, games for n > games, else n.
int32_t clampGameCBase(const CBase *base, int32_t n);
