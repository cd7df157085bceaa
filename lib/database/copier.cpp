#include "database/copier.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/progress.h"
#include "core/run.h"
#include "database/cbase.h"
#include "database/gamerecord.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Bit 31 of an index entry is the deleted mark, so no record may lie behind this offset.
constexpr int64_t LargestDataEnd = 0x7FFFFFFF;

// The line of progress dots may still be open when a fatal message comes.
[[noreturn]] void writeFailed(FILE *stream, const std::string &name) {
    std::fputc('\n', stderr);
    // A stream that saw the error is reported (by its registered name) and the run ends there.
    checkOutputStream(stream);
    std::fprintf(stderr, "Fatal: Could not write to file %s\n", name.c_str());
    endRun(1);
}

[[noreturn]] void readFailed(const std::string &name) {
    std::fprintf(stderr, "\nFatal: Could not read from file %s\n", name.c_str());
    endRun(1);
}

[[noreturn]] void databaseFull(const std::string &name) {
    std::fprintf(stderr,
                 "\nFatal: Database %s is full (its game file cannot grow beyond %lld bytes)\n",
                 name.c_str(), static_cast<long long>(LargestDataEnd));
    endRun(1);
}

// One file of the destination, with the place its stream stands at: games are written back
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

void writeSlot(Place &cbi, int64_t slot, int64_t value) {
    seekPlace(cbi, static_cast<long>(4 * slot));
    // Slot arithmetic is modulo 2^32.
    writeBigEndianLong(static_cast<int32_t>(static_cast<uint32_t>(value)), cbi.stream);
    if (std::ferror(cbi.stream)) writeFailed(cbi.stream, cbi.name);
    cbi.position += 4;
}

void writeBytes(Place &cbf, long offset, const uint8_t *bytes, size_t size) {
    seekPlace(cbf, offset);
    if (std::fwrite(bytes, 1, size, cbf.stream) != size) writeFailed(cbf.stream, cbf.name);
    cbf.position += static_cast<long>(size);
}

// The stored bytes of a record that was just read and checked: still in the source's window,
// so they are not read again.
const uint8_t *storedBytes(CBase *source, uint32_t offset, int32_t size) {
    const uint8_t *bytes = nullptr;
    if (refetchBytesCBase(source, offset, static_cast<size_t>(size), &bytes) != size)
        readFailed(source->name + ".cbf");
    return bytes;
}

// The end slot and the count slot make the destination's .cbi complete again.
void finishIndex(CBase *destination, Place &cbi, Place &cbf) {
    writeSlot(cbi, int64_t{destination->games} + 1,
              int64_t{destination->dataEnd} + destination->games + 1);
    writeSlot(cbi, 0, int64_t{destination->games} + 1);
    if (std::fflush(cbi.stream) != 0 || std::ferror(cbi.stream)) writeFailed(cbi.stream, cbi.name);
    if (std::fflush(cbf.stream) != 0 || std::ferror(cbf.stream)) writeFailed(cbf.stream, cbf.name);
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

    Place cbi{destination->cbiFile, destination->name + ".cbi"};
    Place cbf{destination->cbfFile, destination->name + ".cbf"};
    bool full = false;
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
        if (int64_t{destination->dataEnd} + size > LargestDataEnd) {
            full = true;
            break;
        }
        const uint8_t *bytes = storedBytes(source, entry, size);
        writeSlot(cbi, int64_t{destination->games} + 1,
                  int64_t{destination->dataEnd} + destination->games + 2);
        writeBytes(cbf, destination->dataEnd, bytes, static_cast<size_t>(size));
        destination->dataEnd += size;
        destination->games += 1;
    }
    finishIndex(destination, cbi, cbf);
    if (full) databaseFull(destination->name);
    std::fputc('\n', stderr);
}

void completeIndexCBase(CBase *destination) {
    checkModeCBase(destination, WriteMode);
    Place cbi{destination->cbiFile, destination->name + ".cbi"};
    Place cbf{destination->cbfFile, destination->name + ".cbf"};
    finishIndex(destination, cbi, cbf);
}
