// The database pair: <base>.cbi (index) and <base>.cbf (game records).
#pragma once

#include "core/owner.h"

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
    std::vector<char> cbfBuffer; // WriteMode: stream buffer of cbfFile; lives as long as it
    // ReadMode: the .cbf is read by offset (not through cbfFile's buffer) into this window.
    std::vector<uint8_t> window; // bytes of the .cbf from windowStart on
    int64_t windowStart = 0;     // .cbf offset of window[0]
    size_t windowLength = 0;     // bytes of window that hold file data
    size_t refill = 0;           // bytes of the last refill; grows while reading on in order
    int64_t position = 0;        // .cbf offset behind the bytes fetched last
};

// Opens the pair called name with mode "r" (read, index into memory), "c" (create, with the
// empty index on the disk at once) or "a" (append). Files that cannot be opened are reported
// at once, which ends the run; an index that cannot be held, or a count slot below 1, returns
// nullptr after "Could not allocate index for %s.cbi\n"; a failed read of the .cbi ends the
// run with "Could not read from file". "c" and "a" lock the .cbi for this writer alone: a
// pair that another program holds so ends the run with "Fatal: Database %s is in use by
// another program\n", with nothing written.
CBase *openCBase(const char *name, const char *mode);
// Closes the .cbf, then the .cbi, and releases the handle; a WriteMode pair whose files
// cannot be flushed ends the run with a fatal message naming the file.
void closeCBase(CBase *base);
// A database owned by one scope: closed with closeCBase on every way out of it.
using OwnedCBase = Owner<CBase, closeCBase>;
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
// Makes the count bytes of the .cbf from offset on available (ReadMode) and points bytes at
// them, inside the handle's window; the pointer stays valid until the next call. Returns how
// many there are: count, fewer at the end of the file, -1 when the file cannot be read by
// offset; a read call that fails ends the run with "Could not read from file %s.cbf". Bytes
// are taken from the window only when offset is where the last fetch ended; otherwise they
// are read from the file afresh.
long fetchBytesCBase(CBase *base, int64_t offset, size_t count, const uint8_t **bytes);
// The same for bytes of which a part was fetched just before (the rest of a record, or the
// record again): what the window holds from offset on is used, only the rest is read.
long refetchBytesCBase(CBase *base, int64_t offset, size_t count, const uint8_t **bytes);
// 1 for n < 1, games for n > games, else n.
int32_t clampGameCBase(const CBase *base, int32_t n);
