#include "database/copier.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/progress.h"
#include "core/run.h"
#include "database/cbase.h"
#include "database/gamerecord.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Bit 31 of an index entry is the deleted mark, so no record may lie behind this offset.
constexpr int64_t LargestDataEnd = 0x7FFFFFFF;
// Game numbers are signed 32-bit, so an index counts at most this many games.
constexpr int32_t LargestCount = 0x7FFFFFFF;

// The line of progress dots may still be open when a fatal message comes.
[[noreturn]] void writeFailed(FILE *stream, const std::string &name) {
    std::fputc('\n', stderr);
    fatalWriteFailure(stream, name);
}

[[noreturn]] void databaseFull(const std::string &name) {
    std::fputc('\n', stderr);
    printFatalMessage(FatalMessage::GameFileFull, name, std::to_string(LargestDataEnd));
    endRun(1);
}

[[noreturn]] void indexFull(const std::string &name) {
    std::fputc('\n', stderr);
    printFatalMessage(FatalMessage::IndexFull, name, std::to_string(LargestCount));
    endRun(1);
}

// The .cbf of the destination, with the place its stream stands at: games are written back
// to back, so only the first write of a call needs a seek.
struct Place {
    FILE *stream;
    std::string name;
    long position = -1; // unknown
};

void seekPlace(Place &place, long offset) {
    if (place.position == offset) return;
    if (std::fseek(place.stream, offset, SEEK_SET) != 0) writeFailed(place.stream, place.name);
    place.position = offset;
}

void writeBytes(Place &cbf, long offset, const uint8_t *bytes, size_t size) {
    seekPlace(cbf, offset);
    if (std::fwrite(bytes, 1, size, cbf.stream) != size) writeFailed(cbf.stream, cbf.name);
    cbf.position += static_cast<long>(size);
}

// Appends one slot, as stored; slot arithmetic is modulo 2^32.
void addSlot(std::vector<unsigned char> &slots, int64_t value) {
    size_t at = slots.size();
    slots.resize(at + 4);
    putBigEndian(static_cast<uint32_t>(value), slots.data() + at);
}

// The stored bytes of a record that was just read and checked: still in the source's window,
// so they are not read again.
const uint8_t *storedBytes(CBase *source, uint32_t offset, int32_t size) {
    const uint8_t *bytes = nullptr;
    if (refetchBytesCBase(source, offset, static_cast<size_t>(size), &bytes) != size)
        fatalReadFailure(source->name + ".cbf");
    return bytes;
}

// Makes the games written since the destination held oldGames part of it. slots holds their
// entries, from the one that goes over the old end slot on. The game bytes reach the disk
// before any slot that points at them. The old index reads none of the slots behind its end
// slot, so the later entries and the new end slot come next; last the first new entry takes
// the old end slot's place and the count slot takes in the new games. A run stopped at any
// moment leaves the old index or the new one; only between those last two writes is the old
// index's end one byte into the new data. When the old index is empty, the two slots are
// neighbours and go in one write.
void commitIndex(CBase *destination, int32_t oldGames, std::vector<unsigned char> &slots,
                 Place &cbf) {
    if (!syncFile(cbf.stream)) writeFailed(cbf.stream, cbf.name);
    addSlot(slots, int64_t{destination->dataEnd} + destination->games + 1);
    FILE *cbi = destination->cbiFile;
    std::string name = destination->name + ".cbi";
    int64_t oldEnd = 4 * (int64_t{oldGames} + 1);
    if (slots.size() > 4 && !writeAtFile(cbi, oldEnd + 4, slots.data() + 4, slots.size() - 4))
        writeFailed(cbi, name);
    unsigned char head[8];
    putBigEndian(static_cast<uint32_t>(int64_t{destination->games} + 1), head);
    std::memcpy(head + 4, slots.data(), 4);
    bool written = oldGames == 0
                       ? writeAtFile(cbi, 0, head, 8)
                       : writeAtFile(cbi, oldEnd, head + 4, 4) && writeAtFile(cbi, 0, head, 4);
    if (!written || !syncFile(cbi)) writeFailed(cbi, name);
}

} // namespace

void writeGamesCBase(CBase *destination, CBase *source, int32_t from, int32_t to) {
    checkModeCBase(destination, WriteMode);
    checkModeCBase(source, ReadMode);
    // Clamping turns a first game behind the last one into the last game, and a last game
    // before the first one into game 1; neither of them was asked for.
    bool outside = from > gamesCBase(source) || to < 1;
    from = clampGameCBase(source, from);
    to = clampGameCBase(source, to);

    OwnedGameRecord record(newGameRecord());
    std::fprintf(stderr, "Writing games %ld - %ld to database %s\n", static_cast<long>(from),
                 static_cast<long>(to), destination->name.c_str());

    int32_t n = static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from) + 1U);
    Progress progress = startProgress(n);

    Place cbf{destination->cbfFile, destination->name + ".cbf"};
    const int32_t oldGames = destination->games;
    // The new index entries wait here until the games they point at are safe on the disk.
    std::vector<unsigned char> slots;
    bool full = false, countFull = false;
    // A wider counter, so that a range ending at the largest game number still ends.
    for (int64_t i = from; !outside && i != 0 && i <= to; ++i) {
        advanceProgress(progress);
        uint32_t entry = source->index[static_cast<size_t>(i - 1)];
        if ((entry & DeletedMark) != 0) continue;
        int32_t size = readGameRecord(record.get(), source, static_cast<int32_t>(i));
        if (size == 0) {
            reportError(stderr);
            std::fprintf(stderr, "; Game not written to database\n");
            continue;
        }
        if (destination->games == LargestCount) {
            countFull = true;
            break;
        }
        if (int64_t{destination->dataEnd} + size > LargestDataEnd) {
            full = true;
            break;
        }
        const uint8_t *bytes = storedBytes(source, entry, size);
        addSlot(slots, int64_t{destination->dataEnd} + destination->games + 2);
        writeBytes(cbf, destination->dataEnd, bytes, static_cast<size_t>(size));
        destination->dataEnd += size;
        destination->games += 1;
    }
    commitIndex(destination, oldGames, slots, cbf);
    if (countFull) indexFull(destination->name);
    if (full) databaseFull(destination->name);
    std::fputc('\n', stderr);
}

void completeIndexCBase(CBase *destination) {
    checkModeCBase(destination, WriteMode);
    Place cbf{destination->cbfFile, destination->name + ".cbf"};
    std::vector<unsigned char> slots;
    commitIndex(destination, destination->games, slots, cbf);
}
