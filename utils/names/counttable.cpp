#include "counttable.h"

#include "core/memory.h"
#include "core/run.h"

#include <cstring>
#include <new>

namespace {

// Makes n free slots; an exhausted heap ends the run like every other failed allocation.
void makeSlots(CountTable *table, int32_t n) {
    table->keys.assign(static_cast<size_t>(n), nullptr);
    table->values.assign(static_cast<size_t>(n), 0);
    table->sums.assign(static_cast<size_t>(n), 0);
}

// The hash of key before it is reduced to a slot: bytes count as signed 8-bit values, byte
// i is shifted left by i mod 24, and the shifts and the sum wrap in 32 bits.
uint32_t hashSum(const char *key) {
    uint32_t sum = 0;
    for (uint32_t i = 0; key[i] != '\0'; ++i) {
        int32_t byte = static_cast<signed char>(key[i]);
        sum += static_cast<uint32_t>(byte) << (i % 24);
    }
    return sum;
}

int32_t slotOf(const CountTable *table, uint32_t sum) {
    return static_cast<int32_t>(sum % static_cast<uint32_t>(table->size));
}

// The slot that holds key, or the first free slot of its probe sequence when it is absent.
int32_t findSlot(const CountTable *table, const char *key, uint32_t sum) {
    int32_t slot = slotOf(table, sum);
    for (;;) {
        const char *stored = table->keys[static_cast<size_t>(slot)];
        if (stored == nullptr) return slot;
        if (table->sums[static_cast<size_t>(slot)] == sum && std::strcmp(stored, key) == 0)
            return slot;
        slot = nextSlotCountTable(table, slot);
    }
}

int32_t findSlot(const CountTable *table, const char *key) {
    return findSlot(table, key, hashSum(key));
}

// Puts a key into the first free slot from its hash slot on.
int32_t placeKey(CountTable *table, char *key, uint32_t sum, int32_t value) {
    int32_t slot = slotOf(table, sum);
    while (table->keys[static_cast<size_t>(slot)] != nullptr)
        slot = nextSlotCountTable(table, slot);
    table->keys[static_cast<size_t>(slot)] = key;
    table->values[static_cast<size_t>(slot)] = value;
    table->sums[static_cast<size_t>(slot)] = sum;
    return slot;
}

} // namespace

CountTable *newCountTable(int32_t size) {
    CountTable *table = new (std::nothrow) CountTable;
    if (table == nullptr) fatalOutOfMemory();
    table->size = size;
    makeSlots(table, size);
    return table;
}

void freeCountTable(CountTable *table) {
    if (table == nullptr) return;
    for (char *key : table->keys)
        if (key != nullptr) freeString(key);
    delete table;
}

int32_t hashKeyCountTable(const CountTable *table, const char *key) {
    return slotOf(table, hashSum(key));
}

int32_t nextSlotCountTable(const CountTable *table, int32_t slot) {
    return slot + 1 >= table->size ? 0 : slot + 1;
}

void growCountTable(CountTable *table) {
    if (3LL * table->count <= 2LL * table->size) return;
    std::vector<char *> oldKeys;
    std::vector<int32_t> oldValues;
    std::vector<uint32_t> oldSums;
    oldKeys.swap(table->keys);
    oldValues.swap(table->values);
    oldSums.swap(table->sums);
    table->size *= 2;
    makeSlots(table, table->size);
    // Re-placing in old slot order fixes the new layout, and so the order of the printout.
    for (size_t old = 0; old < oldKeys.size(); ++old)
        if (oldKeys[old] != nullptr) placeKey(table, oldKeys[old], oldSums[old], oldValues[old]);
}

int32_t lookupCountTable(const CountTable *table, const char *key) {
    int32_t slot = findSlot(table, key);
    return table->keys[static_cast<size_t>(slot)] != nullptr
               ? table->values[static_cast<size_t>(slot)]
               : 0;
}

int16_t memberCountTable(const CountTable *table, const char *key) {
    return table->keys[static_cast<size_t>(findSlot(table, key))] != nullptr ? 1 : 0;
}

void setCountTable(CountTable *table, const char *key, int32_t value) {
    int32_t slot = findSlot(table, key);
    if (table->keys[static_cast<size_t>(slot)] != nullptr)
        table->values[static_cast<size_t>(slot)] = value;
}

const char *insertCountTable(CountTable *table, const char *key, int32_t value) {
    growCountTable(table);
    char *copy = copyString(key);
    placeKey(table, copy, hashSum(key), value);
    table->count += 1;
    return copy;
}

void incrementCountTable(CountTable *table, const char *key) {
    // One probe walk serves both the membership test and the update.
    const uint32_t sum = hashSum(key);
    int32_t slot = findSlot(table, key, sum);
    if (table->keys[static_cast<size_t>(slot)] != nullptr) {
        table->values[static_cast<size_t>(slot)] += 1;
        return;
    }
    growCountTable(table);
    placeKey(table, copyString(key), sum, 1);
    table->count += 1;
}

void printCountTable(const CountTable *table, const char *countFormat, FILE *stream) {
    for (size_t slot = 0; slot < table->keys.size(); ++slot) {
        if (table->keys[slot] == nullptr) continue;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::fprintf(stream, countFormat, static_cast<long>(table->values[slot]));
#pragma GCC diagnostic pop
        std::fprintf(stream, "  %s\n", table->keys[slot]);
    }
}
