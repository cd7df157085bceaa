// How fast zkpgn turns a generated database of 100,000 games into PGN, in games and plies
// per second, beside the I/O floor: reading the .cbf once and writing as many bytes as the
// PGN output holds.
#include "database.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int GameCount = 100000;

long fileSize(const std::string &path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The generated database, a place for the output, and what one zkpgn run writes.
struct Workspace {
    std::string base, output;
    long plies = 0;
    long pgnBytes = 0;

    Workspace() {
        const bench::Database &db = bench::generatedDatabase(GameCount, 1);
        base = db.base;
        plies = db.plies;
        output = bench::scratchFile("out.pgn");
    }
};

Workspace &workspace() {
    static Workspace w;
    return w;
}

// Runs zkpgn on the database with standard output in the output file; false on failure.
bool runPgn(const Workspace &w) {
    std::string bin = bench::binDirectory();
    std::string program = bin + "/zkpgn";
    std::string symbols = "ZEMLOKDIR=" + bin + "/";
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(w.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
        if (out < 0 || null < 0) _exit(126);
        dup2(out, 1);
        dup2(null, 2);
        char *argv[] = {program.data(), const_cast<char *>(w.base.c_str()), nullptr};
        char *env[] = {symbols.data(), nullptr};
        execve(program.c_str(), argv, env);
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void BM_ZkpgnProgram(benchmark::State &state) {
    Workspace &w = workspace();
    for (auto _ : state) {
        if (!runPgn(w)) {
            state.SkipWithError("zkpgn failed");
            return;
        }
    }
    w.pgnBytes = fileSize(w.output);
    state.SetItemsProcessed(state.iterations() * GameCount);
    state.SetBytesProcessed(state.iterations() * w.pgnBytes);
    state.counters["plies/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(w.plies),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ZkpgnProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

// The read floor: the game file read once in large blocks.
void BM_ReadFloor(benchmark::State &state) {
    const Workspace &w = workspace();
    std::vector<char> block(1 << 20);
    long bytes = 0;
    for (auto _ : state) {
        FILE *file = std::fopen((w.base + ".cbf").c_str(), "rb");
        if (file == nullptr) {
            state.SkipWithError("cannot read the game file");
            return;
        }
        size_t count;
        while ((count = std::fread(block.data(), 1, block.size(), file)) > 0)
            bytes += static_cast<long>(count);
        bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed) {
            state.SkipWithError("cannot read the game file");
            return;
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The write floor: as many bytes as zkpgn writes, into a file, in large blocks.
void BM_WriteFloor(benchmark::State &state) {
    Workspace &w = workspace();
    if (w.pgnBytes <= 0) {
        if (!runPgn(w)) {
            state.SkipWithError("zkpgn failed");
            return;
        }
        w.pgnBytes = fileSize(w.output);
    }
    std::vector<char> block(1 << 20, 'x');
    for (auto _ : state) {
        FILE *file = std::fopen(w.output.c_str(), "wb");
        if (file == nullptr) {
            state.SkipWithError("cannot write the output file");
            return;
        }
        bool written = true;
        for (long left = w.pgnBytes; written && left > 0; left -= static_cast<long>(block.size())) {
            size_t count =
                left < static_cast<long>(block.size()) ? static_cast<size_t>(left) : block.size();
            written = std::fwrite(block.data(), 1, count, file) == count;
        }
        written = std::fclose(file) == 0 && written;
        if (!written) {
            state.SkipWithError("cannot write the output file");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * w.pgnBytes);
}
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
