// A fault injector that the writer tests preload (LD_PRELOAD) into the real programs. It
// counts the calls that write, sync or read the files it is told to watch and, at a chosen
// call, kills the process, makes that call and the later ones fail, or holds the process
// until the test lets it go on. The calls are those a program makes into the C library, so
// the state on disk at a kill is one the program could be in at any moment.
//
//   ZK_FAULT_FILES   watched files: comma-separated names, compared with the last path
//                    component of what a descriptor is open on
//   ZK_FAULT_ON      write (fwrite, fflush, fclose, write, pwrite, fsync, fdatasync),
//                    sync (fsync, fdatasync) or read (fread, read, pread)
//   ZK_FAULT_AT      the number (from 1) of the counted call that triggers
//   ZK_FAULT_DO      kill: SIGKILL before the call
//                    fail: the call and every later counted one fail as a broken device
//                          makes them (writes ENOSPC, syncs and reads EIO)
//                    pause: create ZK_FAULT_REPORT, then wait until ZK_FAULT_REPORT.go exists
//                    count: nothing happens; at exit ZK_FAULT_REPORT gets the number of calls
//   ZK_FAULT_REPORT  a file name, for pause, count and ZK_FAULT_HOLD
//   ZK_FAULT_HOLD    unlink (remove, unlink) or lock (flock): besides the above, the first
//                    such call on a watched file holds the process as pause does
//
// Stdio calls reach the kernel inside the C library, where no preloaded function sees them;
// to make them fail, the stream's descriptor is replaced by one that fails the same way
// (/dev/full for writes, a directory for reads).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

enum class Kind { Write, Sync, Read };

struct Settings {
    bool active = false;
    std::string files; // ",a,b," for matching
    Kind on = Kind::Write;
    long at = 0;
    std::string action;
    std::string report;
    std::string hold; // "unlink", "lock" or empty
};

Settings &settings() {
    static Settings s = [] {
        Settings t;
        const char *files = std::getenv("ZK_FAULT_FILES");
        const char *on = std::getenv("ZK_FAULT_ON");
        const char *at = std::getenv("ZK_FAULT_AT");
        const char *action = std::getenv("ZK_FAULT_DO");
        const char *report = std::getenv("ZK_FAULT_REPORT");
        const char *hold = std::getenv("ZK_FAULT_HOLD");
        if (files == nullptr) return t;
        if (hold != nullptr) t.hold = hold;
        if ((on == nullptr || action == nullptr) && t.hold.empty()) return t;
        t.active = true;
        t.files = std::string(",") + files + ",";
        on = on != nullptr ? on : "";
        t.on = std::strcmp(on, "sync") == 0   ? Kind::Sync
               : std::strcmp(on, "read") == 0 ? Kind::Read
                                              : Kind::Write;
        t.at = at != nullptr ? std::atol(at) : 0;
        t.action = action != nullptr ? action : "";
        t.report = report != nullptr ? report : "";
        return t;
    }();
    return s;
}

long counted = 0;
bool failing = false;

// True when the last component of path is one of the watched names.
bool watchedPath(const char *path) {
    const Settings &s = settings();
    if (!s.active || path == nullptr) return false;
    const char *slash = std::strrchr(path, '/');
    std::string name = std::string(",") + (slash != nullptr ? slash + 1 : path) + ",";
    return s.files.find(name) != std::string::npos;
}

bool watched(int fd) {
    if (!settings().active || fd < 0) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    return watchedPath(target);
}

bool counts(Kind kind) {
    Kind on = settings().on;
    return kind == on || (on == Kind::Write && kind == Kind::Sync);
}

void touch(const std::string &path, long value) {
    if (FILE *f = std::fopen(path.c_str(), "w")) {
        std::fprintf(f, "%ld\n", value);
        std::fclose(f);
    }
}

void pause() {
    const Settings &s = settings();
    touch(s.report, counted);
    std::string go = s.report + ".go";
    for (int waited = 0; waited < 30000 && access(go.c_str(), F_OK) != 0; ++waited) {
        timespec tick{0, 10000000};
        nanosleep(&tick, nullptr);
    }
}

// Holds the process at the first call of the held kind (unlink or lock) on a watched file.
void holdAt(const char *kind, bool isWatched) {
    static bool held = false;
    if (held || !isWatched || settings().hold != kind) return;
    held = true;
    pause();
}

// Counts a call of kind on fd; true when it is to fail.
bool shouldFail(Kind kind, int fd) {
    if (failing && watched(fd) && counts(kind)) return true;
    if (!counts(kind) || !watched(fd)) return false;
    ++counted;
    const Settings &s = settings();
    if (counted != s.at) return false;
    if (s.action == "kill") raise(SIGKILL);
    if (s.action == "pause") pause();
    if (s.action == "fail") failing = true;
    return failing;
}

// A call on a descriptor: counted; true, with errno set to error, when it is to fail.
bool failsWith(Kind kind, int fd, int error) {
    if (!shouldFail(kind, fd)) return false;
    errno = error;
    return true;
}

// A stdio call: counted; when it is to fail, its descriptor is replaced by one on which the
// kernel fails the call from now on.
void breakIfFails(Kind kind, FILE *stream) {
    int fd = fileno(stream);
    if (!shouldFail(kind, fd)) return;
    int broken =
        kind == Kind::Read ? open("/", O_RDONLY | O_DIRECTORY) : open("/dev/full", O_WRONLY);
    if (broken < 0) return;
    dup2(broken, fd);
    close(broken);
}

template <typename F> F next(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Made after the settings, so that it goes before them at exit.
struct Reporter {
    Reporter() { settings(); }
    ~Reporter() {
        const Settings &s = settings();
        if (s.active && s.action == "count" && !s.report.empty()) touch(s.report, counted);
    }
} reporter;

} // namespace

extern "C" {

size_t fwrite(const void *data, size_t size, size_t n, FILE *stream) {
    static auto real = next<size_t (*)(const void *, size_t, size_t, FILE *)>("fwrite");
    breakIfFails(Kind::Write, stream);
    return real(data, size, n, stream);
}

int fflush(FILE *stream) {
    static auto real = next<int (*)(FILE *)>("fflush");
    if (stream != nullptr) breakIfFails(Kind::Write, stream);
    return real(stream);
}

int fclose(FILE *stream) {
    static auto real = next<int (*)(FILE *)>("fclose");
    breakIfFails(Kind::Write, stream);
    return real(stream);
}

ssize_t write(int fd, const void *data, size_t n) {
    static auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    if (failsWith(Kind::Write, fd, ENOSPC)) return -1;
    return real(fd, data, n);
}

ssize_t pwrite(int fd, const void *data, size_t n, off_t offset) {
    static auto real = next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    if (failsWith(Kind::Write, fd, ENOSPC)) return -1;
    return real(fd, data, n, offset);
}

ssize_t pwrite64(int fd, const void *data, size_t n, off_t offset) {
    static auto real = next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    if (failsWith(Kind::Write, fd, ENOSPC)) return -1;
    return real(fd, data, n, offset);
}

int fsync(int fd) {
    static auto real = next<int (*)(int)>("fsync");
    if (failsWith(Kind::Sync, fd, EIO)) return -1;
    return real(fd);
}

int fdatasync(int fd) {
    static auto real = next<int (*)(int)>("fdatasync");
    if (failsWith(Kind::Sync, fd, EIO)) return -1;
    return real(fd);
}

size_t fread(void *data, size_t size, size_t n, FILE *stream) {
    static auto real = next<size_t (*)(void *, size_t, size_t, FILE *)>("fread");
    breakIfFails(Kind::Read, stream);
    return real(data, size, n, stream);
}

ssize_t read(int fd, void *data, size_t n) {
    static auto real = next<ssize_t (*)(int, void *, size_t)>("read");
    if (failsWith(Kind::Read, fd, EIO)) return -1;
    return real(fd, data, n);
}

ssize_t pread(int fd, void *data, size_t n, off_t offset) {
    static auto real = next<ssize_t (*)(int, void *, size_t, off_t)>("pread");
    if (failsWith(Kind::Read, fd, EIO)) return -1;
    return real(fd, data, n, offset);
}

ssize_t pread64(int fd, void *data, size_t n, off_t offset) {
    static auto real = next<ssize_t (*)(int, void *, size_t, off_t)>("pread64");
    if (failsWith(Kind::Read, fd, EIO)) return -1;
    return real(fd, data, n, offset);
}

int remove(const char *path) noexcept {
    static auto real = next<int (*)(const char *)>("remove");
    holdAt("unlink", watchedPath(path));
    return real(path);
}

int unlink(const char *path) noexcept {
    static auto real = next<int (*)(const char *)>("unlink");
    holdAt("unlink", watchedPath(path));
    return real(path);
}

int flock(int fd, int operation) noexcept {
    static auto real = next<int (*)(int, int)>("flock");
    holdAt("lock", watched(fd));
    return real(fd, operation);
}
}
