#include "database/cbase.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int32_t fromSlot(uint32_t slot, uint32_t k) {
    return static_cast<int32_t>(slot - (k + 1));
}

// The length of an open file, or -1 when it cannot be told.
long fileLength(FILE *stream) {
    long here = std::ftell(stream);
    if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;
    long length = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return length;
}

// Bytes of the .cbf stream buffer when writing: writing only appends, so a large buffer saves
// system calls.
constexpr size_t WriteBuffer = 65536;

// Reading the .cbf: a game far from the last one (as a sorted copy reads nearly every game)
// gets one small read, about the size of a record, so no large block is fetched for it;
// reading on in order doubles each refill up to the largest, so a whole database is read in
// few system calls. The window always takes a whole record (at most about 128 KiB).
constexpr size_t FirstRefill = 512;
constexpr size_t LargestRefill = 262144;

// Gives the .cbf its stream buffer of size bytes; called before any other use of the stream.
void bufferGameFile(CBase *base, size_t size) {
    base->cbfBuffer.resize(size);
    std::setvbuf(base->cbfFile, base->cbfBuffer.data(), _IOFBF, base->cbfBuffer.size());
}

// Opens both files (the .cbi first); false, with the error pending and nothing left open or
// newly created, when either fails.
bool openPair(CBase *base, const char *streamMode, int16_t mayExist) {
    const char *name = base->name.c_str();
    base->cbiFile = openCBaseFile(name, "cbi", streamMode, mayExist);
    base->cbfFile = openCBaseFile(name, "cbf", streamMode, mayExist);
    if (isError()) {
        if (base->cbiFile) std::fclose(base->cbiFile);
        if (base->cbfFile) std::fclose(base->cbfFile);
        // A refused creation leaves nothing behind: a file opened here with mayExist 0 did
        // not exist before, so it goes again.
        if (mayExist == 0) {
            if (base->cbiFile) std::remove((base->name + ".cbi").c_str());
            if (base->cbfFile) std::remove((base->name + ".cbf").c_str());
        }
        base->cbiFile = base->cbfFile = nullptr;
        return false;
    }
    return true;
}

// Releases a handle whose files did not open, then reports the pending error (which ends
// the run for the codes the openers set).
CBase *refuse(CBase *base) {
    delete base;
    reportError(stderr);
    return nullptr;
}

// Takes the lock that one writer of a pair holds on its .cbi while it is open; false when
// another open file of the .cbi holds it. Only a database file is locked: a device (a test's
// /dev/full, say) is shared by every program. On a file system without locks the pair is
// written unlocked.
bool lockIndex(FILE *cbi) {
    int fd = fileno(cbi);
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return true;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno != EWOULDBLOCK;
    }
    return true;
}

// True when the open files of the pair are still the ones its names lead to. A writer that
// gave its new pair up has removed the names (or another run has made the pair anew since):
// what is written to files without a name is lost.
bool isNamedPair(const CBase *base) {
    for (auto [stream, extension] : {std::pair{base->cbiFile, ".cbi"}, {base->cbfFile, ".cbf"}}) {
        struct stat opened;
        struct stat named;
        if (fstat(fileno(stream), &opened) != 0 ||
            stat((base->name + extension).c_str(), &named) != 0 || opened.st_dev != named.st_dev ||
            opened.st_ino != named.st_ino)
            return false;
    }
    return true;
}

// Closes the files of a pair that is given up before anything was written to it; files that
// were created for it (exclusively, so they are this run's own) go again. Their names go
// before the files are closed: closing gives up the lock, and a writer that took the pair
// in between would write into files about to lose their names.
void dropPair(CBase *base, bool created) {
    if (created) {
        std::remove((base->name + ".cbi").c_str());
        std::remove((base->name + ".cbf").c_str());
    }
    std::fclose(base->cbiFile);
    std::fclose(base->cbfFile);
    base->cbiFile = base->cbfFile = nullptr;
}

// Ends the run for a pair that another program is writing; the files are closed unchanged.
// Files that were created for it go again: the other program, which holds their lock, found
// them without an index, so it cannot write them either.
[[noreturn]] void refuseInUse(std::unique_ptr<CBase> base, bool created) {
    dropPair(base.get(), created);
    printFatalMessage(FatalMessage::DatabaseInUse, base->name);
    base.reset();
    endRun(1);
}

// Puts the empty index of a new pair on the disk at once, so that a run stopped before its
// first game still leaves a valid database. When that fails the new files are no database
// that any program could open, and they would refuse the next attempt: they go again, and the
// run ends.
void writeEmptyIndex(std::unique_ptr<CBase> &base) {
    unsigned char empty[8];
    putBigEndian(1, empty);
    putBigEndian(1, empty + 4);
    if (writeAtFile(base->cbiFile, 0, empty, sizeof empty) && syncFile(base->cbiFile)) return;
    dropPair(base.get(), true);
    printFatalMessage(FatalMessage::WriteFile, base->name + ".cbi");
    base.reset();
    endRun(1);
}

enum class SlotRead { Done, Short, Failed };

// One big-endian slot: Short when the file ends first, Failed when the read call fails.
SlotRead readSlot(FILE *stream, uint32_t &slot) {
    unsigned char b[4] = {0, 0, 0, 0};
    if (std::fread(b, 1, 4, stream) != 4)
        return std::ferror(stream) ? SlotRead::Failed : SlotRead::Short;
    slot = bigEndianAt(b);
    return SlotRead::Done;
}

enum class IndexRead { Done, CannotAllocate, EndOfFile, ReadFailed };

IndexRead fromSlotRead(SlotRead read) {
    return read == SlotRead::Failed ? IndexRead::ReadFailed : IndexRead::EndOfFile;
}

// Reads the count slot, the entries and the end slot of a pair opened for reading.
IndexRead readIndex(CBase *base) {
    FILE *cbi = base->cbiFile;
    uint32_t count = 0;
    if (SlotRead read = readSlot(cbi, count); read != SlotRead::Done) return fromSlotRead(read);
    base->games = static_cast<int32_t>(count - 1);
    if (base->games < 0) return IndexRead::CannotAllocate;
    // A damaged count slot must not make us allocate far more than the file could hold:
    // such an index runs out of bytes before its end, which is the end-of-file error.
    long length = fileLength(cbi);
    if (length >= 0 &&
        static_cast<unsigned long>(length) / 4 < static_cast<unsigned long>(base->games) + 1)
        return IndexRead::EndOfFile;
    // One array: the entries are read into it and converted in place.
    if (!tryAllocate([&] { base->index.resize(static_cast<size_t>(base->games)); }))
        return IndexRead::CannotAllocate;
    size_t bytes = base->index.size() * 4;
    if (std::fread(base->index.data(), 1, bytes, cbi) != bytes)
        return std::ferror(cbi) ? IndexRead::ReadFailed : IndexRead::EndOfFile;
    for (uint32_t k = 1; k <= static_cast<uint32_t>(base->games); ++k) {
        const auto *b = reinterpret_cast<const unsigned char *>(&base->index[k - 1]);
        uint32_t slot = bigEndianAt(b);
        base->index[k - 1] = slot - (k + 1);
    }
    uint32_t end = 0;
    if (SlotRead read = readSlot(cbi, end); read != SlotRead::Done) return fromSlotRead(read);
    base->dataEnd = fromSlot(end, static_cast<uint32_t>(base->games));
    return IndexRead::Done;
}

// Reads the count slot and the end slot of a pair opened for appending; the entries are not
// needed.
IndexRead readIndexEnds(CBase *base) {
    FILE *cbi = base->cbiFile;
    uint32_t count = 0, end = 0;
    if (std::fseek(cbi, 0, SEEK_SET) != 0) return IndexRead::EndOfFile;
    if (SlotRead read = readSlot(cbi, count); read != SlotRead::Done) return fromSlotRead(read);
    base->games = static_cast<int32_t>(count - 1);
    if (base->games < 0) return IndexRead::CannotAllocate;
    long endSlot = 4L * (static_cast<long>(base->games) + 1);
    if (std::fseek(cbi, endSlot, SEEK_SET) != 0) return IndexRead::EndOfFile;
    if (SlotRead read = readSlot(cbi, end); read != SlotRead::Done) return fromSlotRead(read);
    base->dataEnd = fromSlot(end, static_cast<uint32_t>(base->games));
    return IndexRead::Done;
}

// Ends opening a pair whose index could not be read in full: the handle is released first,
// since the report ends the run. Returns nullptr (after the message) when the count slot
// names no number of games that can be held.
CBase *refuseIndex(std::unique_ptr<CBase> base, IndexRead read) {
    std::string name = base->name;
    // Only read so far: the error flag of a failed read is no failed write to report.
    std::clearerr(base->cbiFile);
    closeCBase(base.release());
    switch (read) {
    case IndexRead::CannotAllocate:
        std::fprintf(stderr, "Could not allocate index for %s.cbi\n", name.c_str());
        return nullptr;
    case IndexRead::ReadFailed:
        fatalReadFailure(name + ".cbi");
    case IndexRead::EndOfFile:
    case IndexRead::Done:
        break;
    }
    setError(ErrorEndOfFile);
    reportError(stderr);
    return nullptr;
}

} // namespace

CBase *newCBase(const char *name) {
    CBase *base = new CBase;
    base->name = name;
    return base;
}

CBase *openCBase(const char *name, const char *mode) {
    // Held until it is handed out: an opener may end the run (a name too long, say), and a
    // harness that takes over the end of the run unwinds through here.
    std::unique_ptr<CBase> owned(newCBase(name));
    CBase *base = owned.get();
    if (std::strcmp(mode, "r") == 0) {
        if (!openPair(base, "rb", 1)) {
            return refuse(owned.release());
        }
        base->mode = ReadMode;
        base->refill = FirstRefill / 2;
        IndexRead read = readIndex(base);
        if (read == IndexRead::Done) return owned.release();
        return refuseIndex(std::move(owned), read);
    }
    if (std::strcmp(mode, "c") == 0) {
        // Exclusive creation: a file made by another program since the test for it is not
        // taken over.
        if (!openPair(base, "wbx", 0)) {
            return refuse(owned.release());
        }
        if (!lockIndex(base->cbiFile)) refuseInUse(std::move(owned), true);
        base->mode = WriteMode;
        bufferGameFile(base, WriteBuffer);
        writeEmptyIndex(owned);
        registerOutputStream(base->cbiFile, base->name + ".cbi");
        registerOutputStream(base->cbfFile, base->name + ".cbf");
        return owned.release();
    }
    if (std::strcmp(mode, "a") == 0) {
        if (!openPair(base, "r+b", 1)) {
            return refuse(owned.release());
        }
        // Locked before the slots are read: another writer may be about to change them. A
        // pair whose writer gave it up before the lock was ours has lost its names.
        if (!lockIndex(base->cbiFile) || !isNamedPair(base)) refuseInUse(std::move(owned), false);
        base->mode = WriteMode;
        bufferGameFile(base, WriteBuffer);
        registerOutputStream(base->cbiFile, base->name + ".cbi");
        registerOutputStream(base->cbfFile, base->name + ".cbf");
        IndexRead read = readIndexEnds(base);
        if (read == IndexRead::Done) return owned.release();
        return refuseIndex(std::move(owned), read);
    }
    std::fprintf(stderr, "Internal error: Opening database %s; mode (%s)?\n", name, mode);
    endRun(1);
}

void closeCBase(CBase *base) {
    if (base == nullptr) return;
    if (base->mode == WriteMode) {
        closeOutputStream(base->cbfFile);
        closeOutputStream(base->cbiFile);
    } else {
        if (base->cbfFile) std::fclose(base->cbfFile);
        if (base->cbiFile) std::fclose(base->cbiFile);
    }
    delete base;
}

int32_t gamesCBase(const CBase *base) {
    return base->games;
}

void printCBase(const CBase *base, FILE *stream) {
    std::fprintf(stream, "ChessBase database %s (%ld games)\n", base->name.c_str(),
                 static_cast<long>(base->games));
}

void deleteGameCBase(CBase *base, int32_t n) {
    checkModeCBase(base, ReadMode);
    if (n >= 1 && n <= base->games) base->index[static_cast<size_t>(n - 1)] |= DeletedMark;
}

int32_t offsetGameCBase(CBase *base, int32_t n) {
    checkModeCBase(base, ReadMode);
    if (n < 1 || n > base->games) return 0;
    return static_cast<int32_t>(base->index[static_cast<size_t>(n - 1)] & ~DeletedMark);
}

int16_t isDeletedCBase(CBase *base, int32_t n) {
    checkModeCBase(base, ReadMode);
    if (n < 1 || n > base->games) return 0;
    return (base->index[static_cast<size_t>(n - 1)] & DeletedMark) != 0 ? 1 : 0;
}

void checkModeCBase(const CBase *base, int16_t mode) {
    if (base->mode == mode) return;
    if (mode == ReadMode)
        std::fprintf(stderr, "Internal error: Database %s not opened for reading\n",
                     base->name.c_str());
    else if (mode == WriteMode)
        std::fprintf(stderr, "Internal error: Database %s not opened for writing\n",
                     base->name.c_str());
    else
        std::fprintf(stderr, "Internal error: checkModeCBase mode = %d\n", mode);
    endRun(1);
}

namespace {

// Makes count bytes from offset on available in the window. With useWindow, what the window
// already holds from offset on is kept and only the rest is read; otherwise all is read anew.
long fillWindow(CBase *base, int64_t offset, size_t count, const uint8_t **bytes, bool useWindow) {
    int64_t start = base->windowStart;
    int64_t end = start + static_cast<int64_t>(base->windowLength);
    size_t keep = 0;
    if (useWindow && offset >= start && offset <= end) {
        keep = static_cast<size_t>(end - offset);
        if (keep >= count) {
            *bytes = base->window.data() + (offset - start);
            base->position = offset + static_cast<int64_t>(count);
            return static_cast<long>(count);
        }
        // Reading on: what the window still holds from offset on moves to its front.
        if (keep > 0)
            std::memmove(base->window.data(), base->window.data() + (offset - start), keep);
        base->refill = std::min(2 * base->refill, LargestRefill);
    } else {
        base->refill = FirstRefill;
    }
    size_t want = std::max(count, keep + base->refill);
    if (base->window.size() < want) {
        base->window.resize(std::max(want, std::min(2 * base->window.size(), LargestRefill)));
    }
    base->windowStart = offset;
    base->windowLength = keep;
    int fd = fileno(base->cbfFile);
    while (base->windowLength < want) {
        ssize_t got = pread(fd, base->window.data() + base->windowLength, want - base->windowLength,
                            static_cast<off_t>(offset + static_cast<int64_t>(base->windowLength)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && base->windowLength == 0 && (errno == ESPIPE || errno == EINVAL)) return -1;
        // A failed read is no short record: the game is there, the device did not give it.
        if (got < 0) fatalReadFailure(base->name + ".cbf");
        if (got == 0) break;
        base->windowLength += static_cast<size_t>(got);
    }
    size_t held = std::min(count, base->windowLength);
    *bytes = base->window.data();
    base->position = offset + static_cast<int64_t>(held);
    return static_cast<long>(held);
}

} // namespace

long fetchBytesCBase(CBase *base, int64_t offset, size_t count, const uint8_t **bytes) {
    // Only bytes that follow on the last ones come from the window: a record elsewhere is
    // read from the file as it is now.
    return fillWindow(base, offset, count, bytes, offset == base->position);
}

long refetchBytesCBase(CBase *base, int64_t offset, size_t count, const uint8_t **bytes) {
    return fillWindow(base, offset, count, bytes, true);
}

int32_t clampGameCBase(const CBase *base, int32_t n) {
    if (n < 1) return 1;
    if (n > base->games) return base->games;
    return n;
}
