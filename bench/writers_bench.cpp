// How fast the database writers run on a generated database of 100,000 games: the game
// copier in-process, and the zkmerge and zksort programs as a user runs them, with the peak
// memory that the sort needs per game.
#include "database.h"
#include "database/cbase.h"
#include "database/copier.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

// The generated databases and a place for outputs, made once per process.
struct Workspace {
    std::string large;
    std::string small;
    std::string output;

    Workspace() {
        large = bench::generatedDatabase(GameCount, 1).base;
        small = bench::generatedDatabase(SmallGameCount, 1).base;
        output = bench::scratchBase("out");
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

// Runs a program of the suite with its output discarded; returns its peak resident memory
// in bytes, or -1 when it failed.
long runQuietly(const std::string &program, const std::vector<std::string> &args) {
    std::string bin = bench::binDirectory();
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
