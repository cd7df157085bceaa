// A hash table that counts how often each distinct text was seen, printed in slot order.
#pragma once

#include "core/owner.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// Open addressing with linear probing. Slot i holds the table's own copy of a key (or
// nullptr when free) and its count. After each insertion count <= 2 * size / 3 + 1, so a
// free slot always remains for tables of at least 4 slots.
struct CountTable {
    int32_t count = 0;           // number of keys stored
    int32_t size = 0;            // number of slots
    std::vector<char *> keys;    // owned key copies, nullptr for a free slot
    std::vector<int32_t> values; // counts, meaningless for a free slot
    std::vector<uint32_t> sums;  // the unreduced hash of each key, so that probes and growth
                                 // compare and re-place keys without rereading their text
};

// A table of size slots (size >= 4), empty; the caller releases it with freeCountTable.
CountTable *newCountTable(int32_t size);
// Releases every key copy and the table; nullptr is ignored.
void freeCountTable(CountTable *table);
// A table owned by one scope: released with freeCountTable on every way out of it.
using OwnedCountTable = Owner<CountTable, freeCountTable>;
// The hash slot of key for the table's current size.
int32_t hashKeyCountTable(const CountTable *table, const char *key);
// The slot after slot in the probe order: slot + 1, wrapping to 0 at size.
int32_t nextSlotCountTable(const CountTable *table, int32_t slot);
// Doubles the table and re-places its keys in old slot order when it is over two thirds
// full; otherwise does nothing.
void growCountTable(CountTable *table);
// The count of key, 0 when it is absent.
int32_t lookupCountTable(const CountTable *table, const char *key);
// 1 when key is present, else 0.
int16_t memberCountTable(const CountTable *table, const char *key);
// Stores value as the count of key; does nothing when key is absent.
void setCountTable(CountTable *table, const char *key, int32_t value);
// Adds key (which the caller guarantees to be absent) with value; returns the table's copy.
const char *insertCountTable(CountTable *table, const char *key, int32_t value);
// Adds 1 to the count of key, inserting it with count 1 when absent. The caller keeps key.
void incrementCountTable(CountTable *table, const char *key);
// Prints every entry in slot order: the count with countFormat (a printf format for one
// long), then "  key\n".
void printCountTable(const CountTable *table, const char *countFormat, FILE *stream);
