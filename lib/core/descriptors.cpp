#include "core/descriptors.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

bool reserveStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Standard input can only be written and the outputs only read: what the program would
        // read or print there is lost, and a failed write is told by the exit status as before.
        // The lowest free number is fd, as the ones below it are open by now.
        if (open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY) != fd) return false;
    }
    return true;
}
