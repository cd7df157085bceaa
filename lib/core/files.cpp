/*
 * Opens database and support files and moves bytes between them and the program. The two open
 * functions leave a numbered error and a file name pending and return nullptr, so the caller
 * decides when to report; only an overlong name ends the run at once. Failures while reading or
 * writing are either returned as false or end the run through the two fatal functions.
 */
#include "core/files.h"

#include "core/errors.h"
#include "core/run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

FILE *openCBaseFile(const char *base, const char *extension, const char *mode, int16_t mayExist) {
    // The 1 counts the dot: a base of 252 characters with a three-letter extension makes 256 and
    // passes, 253 does not.
    if (std::strlen(base) + 1 + std::strlen(extension) > MaxFileName) {
        std::fprintf(stderr, "File name %s.%s too long\n", base, extension);
        endRun(1);
    }
    std::string name = std::string(base) + "." + extension;
    if (mayExist == 0) {
        if (FILE *existing = std::fopen(name.c_str(), "r")) {
            setErrorName(name.c_str());
            setError(ErrorOverwriteFile);
            std::fclose(existing);
            return nullptr;
        }
    }
    if (FILE *stream = std::fopen(name.c_str(), mode)) return stream;
    setErrorName(name.c_str());
    setError(mode[0] == 'r' ? ErrorOpenRead : ErrorOpenWrite);
    return nullptr;
}

FILE *openSupportFile(const char *name, const char *mode) {
    if (std::strlen(name) > MaxFileName) {
        std::fprintf(stderr, "File name %s too long\n", name);
        endRun(1);
    }
    if (FILE *stream = std::fopen(name, mode)) return stream;
    if (const char *directory = supportDirectory()) {
        // No separator is added, so the directory value has to bring its own slash: "lib/" and
        // "sym" give "lib/sym", but "lib" gives "libsym".
        std::string combined = std::string(directory) + name;
        // A combined name beyond the limit is treated as not found.
        if (combined.size() <= MaxFileName)
            if (FILE *stream = std::fopen(combined.c_str(), mode)) return stream;
    }
    setErrorName(name);
    setError(mode[0] == 'r' ? ErrorOpenRead : ErrorOpenWrite);
    return nullptr;
}

const char *supportDirectory() {
    return std::getenv("ZEMLOKDIR");
}

int32_t readBigEndianLong(FILE *stream) {
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (std::fread(bytes, 1, 4, stream) != 4) {
        setError(ErrorEndOfFile);
        reportError(stderr);
    }
    // The first byte is the most significant: 00 00 01 02 gives 258.
    return static_cast<int32_t>(bigEndianAt(bytes));
}

void writeBigEndianLong(int32_t value, FILE *stream) {
    unsigned char bytes[4];
    putBigEndian(static_cast<uint32_t>(value), bytes);
    // A failed write shows only in the stream's error flag, which syncFile tests later.
    std::fwrite(bytes, 1, 4, stream);
}

bool writeAtFile(FILE *stream, int64_t offset, const unsigned char *bytes, size_t size) {
    int fd = fileno(stream);
    while (size > 0) {
        // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // result of 0 counts as failure, which keeps the loop from running forever. After false,
        // part of the bytes may already be in the file.
        ssize_t put = pwrite(fd, bytes, size, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        size -= static_cast<size_t>(put);
        offset += put;
    }
    return true;
}

bool syncFile(FILE *stream) {
    // The flush comes first because fsync covers only what has left the stream's buffer.
    if (std::fflush(stream) != 0 || std::ferror(stream)) return false;
    while (fsync(fileno(stream)) != 0) {
        if (errno == EINTR) continue;
        return errno == EINVAL || errno == EROFS;
    }
    return true;
}

void fatalReadFailure(const std::string &name) {
    std::fputc('\n', stderr);
    printFatalMessage(FatalMessage::ReadFile, name);
    endRun(1);
}

void closeReadFile(FILE *stream, const std::string &name) {
    // Read before fclose, after which the stream may no longer be used.
    bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed) fatalReadFailure(name);
}

void fatalWriteFailure(FILE *stream, const std::string &name) {
    // A stream that saw the error is reported by its registered name, and the run ends there.
    checkOutputStream(stream);
    printFatalMessage(FatalMessage::WriteFile, name);
    endRun(1);
}
