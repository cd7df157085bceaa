// How fast the database writers run on a generated database of 100,000 games: the game
// copier in-process, and the zkmerge and zksort programs as a user runs them, with the peak
// memory that the sort needs per game.
#include "database/cbase.h"
#include "database/copier.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int GameCount = 100000;
// A small database beside the large one: the difference of the two peaks is what the sort
// needs for the games themselves, without the program's fixed cost.
constexpr int SmallGameCount = 1000;

using Bytes = std::vector<uint8_t>;

void scramble(Bytes &bytes, uint8_t key, uint8_t factor, bool keyFirst, size_t last) {
    for (size_t i = bytes.size(); i-- > last;) {
        if (keyFirst) key = static_cast<uint8_t>(key * factor);
        bytes[i] ^= key;
        if (!keyFirst) key = static_cast<uint8_t>(key * factor);
    }
}

void appendSlot(Bytes &into, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        into.push_back(static_cast<uint8_t>(value >> shift));
}

// One stored record with realistic texts and lengths. The writers never decode the moves, so
// the move bytes are arbitrary.
Bytes makeRecord(std::mt19937 &random) {
    std::string players =
        "Player" + std::to_string(random() % 20000) + "-Player" + std::to_string(random() % 20000);
    std::string source = "Tournament " + std::to_string(random() % 3000) + " (" +
                         std::to_string(1 + random() % 11) + ")";
    Bytes moves(40 + random() % 80);
    for (uint8_t &m : moves) m = static_cast<uint8_t>(1 + random() % 30);
    Bytes header(14, 0);
    header[0] = static_cast<uint8_t>(60 + random() % 66);
    header[1] = static_cast<uint8_t>(random() % 3);
    auto moveField = static_cast<uint16_t>(moves.size() + 1);
    header[2] = static_cast<uint8_t>(moveField >> 8);
    header[3] = static_cast<uint8_t>(moveField);
    header[4] = static_cast<uint8_t>(players.size());
    header[5] = static_cast<uint8_t>(source.size());
    header[10] = static_cast<uint8_t>((random() % 32) << 1); // ECO bits 0-4
    header[11] = static_cast<uint8_t>(header[4] + header[5] + 14);
    header[12] = static_cast<uint8_t>((moves.size() + 1) / 2);
    scramble(header, 101, 3, false, 0);
    Bytes text(players.begin(), players.end());
    text.insert(text.end(), source.begin(), source.end());
    scramble(text, static_cast<uint8_t>(3 * text.size()), 3, false, 0);
    scramble(moves, static_cast<uint8_t>(7 * (moves.size() + 1)), 7, true, 1);
    Bytes record(header.size() + text.size() + moves.size());
    auto end = std::copy(header.begin(), header.end(), record.begin());
    end = std::copy(text.begin(), text.end(), end);
    std::copy(moves.begin(), moves.end(), end);
    return record;
}

void writeBytes(const std::string &path, const Bytes &bytes) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(file);
}

void writeDatabase(const std::string &base, int games) {
    std::mt19937 random(7);
    Bytes cbf, cbi;
    appendSlot(cbi, static_cast<uint32_t>(games) + 1);
    for (uint32_t k = 1; k <= static_cast<uint32_t>(games); ++k) {
        appendSlot(cbi, static_cast<uint32_t>(cbf.size()) + k + 1);
        Bytes record = makeRecord(random);
        cbf.insert(cbf.end(), record.begin(), record.end());
    }
    appendSlot(cbi, static_cast<uint32_t>(cbf.size()) + static_cast<uint32_t>(games) + 1);
    writeBytes(base + ".cbf", cbf);
    writeBytes(base + ".cbi", cbi);
}

// The generated databases and a place for outputs, made once per process.
struct Workspace {
    std::string dir;
    std::string large;
    std::string small;
    std::string output;

    Workspace() {
        char pattern[] = "/tmp/zk_writers_bench_XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::exit(1);
        dir = pattern;
        large = dir + "/large";
        small = dir + "/small";
        output = dir + "/out";
        writeDatabase(large, GameCount);
        writeDatabase(small, SmallGameCount);
    }
    ~Workspace() {
        for (const std::string &base : {large, small, output}) {
            std::remove((base + ".cbf").c_str());
            std::remove((base + ".cbi").c_str());
        }
        rmdir(dir.c_str());
    }
    void removeOutput() const {
        std::remove((output + ".cbf").c_str());
        std::remove((output + ".cbi").c_str());
    }
};

const Workspace &workspace() {
    static Workspace w;
    return w;
}

// The directory of the programs: the benchmarks are built beside them.
std::string binDirectory() {
    std::vector<char> path(4096);
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) std::exit(1);
    std::string self(path.data(), static_cast<size_t>(length));
    return self.substr(0, self.rfind('/'));
}

// Runs a program of the suite with its output discarded; returns its peak resident memory
// in bytes, or -1 when it failed.
long runQuietly(const std::string &program, const std::vector<std::string> &args) {
    std::string bin = binDirectory();
    std::string path = bin + "/" + program;
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string symbols = "ZEMLOKDIR=" + bin + "/";
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        char *env[] = {symbols.data(), nullptr};
        execve(path.c_str(), argv.data(), env);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss * 1024L;
}

// The copier alone: every game read as a test and copied into a new database.
void BM_WriteGames(benchmark::State &state) {
    const Workspace &w = workspace();
    CBase *source = openCBase(w.large.c_str(), "r");
    // The progress line and dots are not what is measured.
    std::fflush(stderr);
    int saved = dup(2);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    for (auto _ : state) {
        state.PauseTiming();
        w.removeOutput();
        CBase *out = openCBase(w.output.c_str(), "c");
        state.ResumeTiming();
        writeGamesCBase(out, source, 1, GameCount);
        closeCBase(out);
    }
    dup2(saved, 2);
    close(saved);
    close(null);
    closeCBase(source);
    w.removeOutput();
    state.SetItemsProcessed(state.iterations() * GameCount);
}
BENCHMARK(BM_WriteGames)->Unit(benchmark::kMillisecond);

void BM_MergeProgram(benchmark::State &state) {
    const Workspace &w = workspace();
    for (auto _ : state) {
        state.PauseTiming();
        w.removeOutput();
        state.ResumeTiming();
        if (runQuietly("zkmerge", {"-dump", w.output, w.large}) < 0)
            state.SkipWithError("zkmerge failed");
    }
    w.removeOutput();
    state.SetItemsProcessed(state.iterations() * GameCount);
}
BENCHMARK(BM_MergeProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortProgram(benchmark::State &state) {
    const Workspace &w = workspace();
    const std::vector<std::string> keys = {"-white", "0", "-year", "-source", "10"};
    auto sortInto = [&](const std::string &database) {
        w.removeOutput();
        std::vector<std::string> args = {"-dump", w.output};
        args.insert(args.end(), keys.begin(), keys.end());
        args.push_back(database);
        return runQuietly("zksort", args);
    };
    long peak = 0;
    for (auto _ : state) {
        peak = sortInto(w.large);
        if (peak < 0) state.SkipWithError("zksort failed");
    }
    long smallPeak = sortInto(w.small);
    w.removeOutput();
    state.SetItemsProcessed(state.iterations() * GameCount);
    state.counters["peak MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["peak bytes/game"] =
        static_cast<double>(peak - smallPeak) / static_cast<double>(GameCount - SmallGameCount);
}
BENCHMARK(BM_SortProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
