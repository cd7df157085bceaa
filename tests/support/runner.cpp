/*
 * Starts a program in a child process with a chosen environment, directory and descriptors, and
 * collects its output through pipes. The parent feeds standard input and drains both outputs in
 * one poll loop, then reaps the child and turns its wait status into a single number. Failures in
 * the child before the program starts end it with 127, so the caller sees them as an exit status.
 * The temporary directory and the whole-file helpers stand apart from this and share no state with
 * it.
 */
#include "support/runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

std::string binPath(const std::string &program) {
    return std::string(ZK_BIN_DIR) + "/" + program;
}

std::string sourcePath(const std::string &relative) {
    return std::string(ZK_SOURCE_DIR) + "/" + relative;
}

namespace {

// In the child: descriptor target writes the file at path when one is given, else the pipe.
void redirectOutput(const std::string &path, int pipeEnd, int target) {
    if (path.empty()) {
        dup2(pipeEnd, target);
        return;
    }
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and stdio buffers that the child inherited from the parent.
    if (fd < 0) _exit(127);
    dup2(fd, target);
    close(fd);
}

} // namespace

RunResult runProgram(const std::string &program, const std::vector<std::string> &args,
                     const RunSetup &setup) {
    int outPipe[2], errPipe[2], inPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0 || pipe(inPipe) != 0) std::abort();

    std::vector<std::string> envStrings;
    for (char **e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string key = entry.substr(0, entry.find('='));
        // Dropping every key named in setup.env lets a value replace the inherited entry instead
        // of duplicating it; a nullopt key simply stays dropped.
        if (key == "ZEMLOKDIR" || setup.env.count(key) != 0) continue;
        envStrings.push_back(entry);
    }
    for (const auto &[key, value] : setup.env)
        if (value) envStrings.push_back(key + "=" + *value);

    pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        redirectOutput(setup.stdoutPath, outPipe[1], 1);
        redirectOutput(setup.stderrPath, errPipe[1], 2);
        // A write end of the input pipe left open here would keep the program from ever seeing end
        // of input.
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], inPipe[0], inPipe[1]})
            close(fd);
        for (int fd : setup.closed) close(fd);
        // The output files are already open, so their relative paths start from the caller's
        // directory, while a relative program path starts from cwd.
        if (!setup.cwd.empty() && chdir(setup.cwd.c_str()) != 0) _exit(127);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (std::string &e : envStrings) envp.push_back(e.data());
        envp.push_back(nullptr);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held these write ends, its reads would never return 0 and the loop below
    // would not end.
    close(outPipe[1]);
    close(errPipe[1]);
    close(inPipe[0]);

    RunResult result;
    size_t written = 0;
    int inFd = inPipe[1];
    if (setup.input.empty()) {
        close(inFd);
        inFd = -1;
    } else {
        // A blocking write of a large input could deadlock against a child that is itself blocked
        // on a full output pipe.
        fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    bool outOpen = true, errOpen = true;
    char buffer[65536];
    while (outOpen || errOpen) {
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {outPipe[0], POLLIN, 0};
        if (errOpen) fds[n++] = {errPipe[0], POLLIN, 0};
        if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
        if (poll(fds, static_cast<nfds_t>(n), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int k = 0; k < n; ++k) {
            if (fds[k].revents == 0) continue;
            if (fds[k].fd == inFd) {
                ssize_t w = write(inFd, setup.input.data() + written, setup.input.size() - written);
                if (w > 0) written += static_cast<size_t>(w);
                if (w < 0 || written == setup.input.size()) {
                    close(inFd);
                    inFd = -1;
                }
                continue;
            }
            ssize_t r = read(fds[k].fd, buffer, sizeof buffer);
            bool isOut = fds[k].fd == outPipe[0];
            if (r <= 0) {
                (isOut ? outOpen : errOpen) = false;
            } else {
                (isOut ? result.out : result.err).append(buffer, static_cast<size_t>(r));
            }
        }
    }
    if (inFd >= 0) close(inFd);
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A program killed by SIGKILL (9) gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zktest-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) std::abort();
    path_ = name.data();
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing first flushes the buffer, so a late write error still shows in the check below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}
