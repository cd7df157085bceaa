#include "core/descriptors.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

bool reserveStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The root directory as a bare path: every read and write on it fails (EBADF) as on a
        // closed descriptor, and a name that leads to it (/dev/stdout, /dev/fd/N,
        // /proc/self/fd/N) opens a directory, which cannot be opened for writing or read from.
        // /dev/null would open again as /dev/null, where output is lost without an error.
        // The lowest free number is fd, as the ones below it are open by now.
        if (open("/", O_PATH | O_DIRECTORY) != fd) return false;
    }
    return true;
}
