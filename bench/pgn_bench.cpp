// How fast zkpgn turns a generated database of 100,000 games into PGN, in games and plies
// per second, beside the I/O floor: reading the .cbf once and writing as many bytes as the
// PGN output holds.
#include "chess/board.h"
#include "chess/movegen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int GameCount = 100000;

using Bytes = std::vector<uint8_t>;

// A random line of plies moves from the initial position, as stored ordinals.
Bytes playout(int plies, std::mt19937 &random) {
    Board *board = newBoard();
    Bytes line;
    for (int ply = 0; ply < plies; ++ply) {
        BoardMove move;
        int ordinal = static_cast<int>(random() % 30) + 1;
        while (ordinal > 0 && !selectMoveBoard(board, static_cast<int16_t>(ordinal), &move))
            --ordinal;
        if (ordinal == 0) break;
        makeMoveBoard(board, &move);
        line.push_back(static_cast<uint8_t>(ordinal));
    }
    freeBoard(board);
    return line;
}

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

// One stored record of 40 to 120 plies with a result, a year and a source with a round.
Bytes makeRecord(std::mt19937 &random, int &plies) {
    Bytes moves = playout(40 + static_cast<int>(random() % 81), random);
    plies = static_cast<int>(moves.size());
    std::string players =
        "Player" + std::to_string(random() % 5000) + "-Player" + std::to_string(random() % 5000);
    std::string source = "Tournament " + std::to_string(random() % 300) + " (" +
                         std::to_string(1 + random() % 11) + ")";
    Bytes header(14, 0);
    header[0] = static_cast<uint8_t>(60 + random() % 60);
    header[1] = static_cast<uint8_t>(random() % 3);
    auto moveField = static_cast<uint16_t>(moves.size() + 1);
    header[2] = static_cast<uint8_t>(moveField >> 8);
    header[3] = static_cast<uint8_t>(moveField);
    header[4] = static_cast<uint8_t>(players.size());
    header[5] = static_cast<uint8_t>(source.size());
    header[11] = static_cast<uint8_t>(header[4] + header[5] + 14);
    header[12] = static_cast<uint8_t>((plies + 1) / 2);
    scramble(header, 101, 3, false, 0);
    Bytes text(players.begin(), players.end());
    text.insert(text.end(), source.begin(), source.end());
    scramble(text, static_cast<uint8_t>(3 * text.size()), 3, false, 0);
    scramble(moves, static_cast<uint8_t>(7 * (moves.size() + 1)), 7, true, 1);
    Bytes record(header);
    record.insert(record.end(), text.begin(), text.end());
    record.insert(record.end(), moves.begin(), moves.end());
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

long fileSize(const std::string &path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The directory of the programs: the benchmarks are built beside them.
std::string binDirectory() {
    std::vector<char> path(4096);
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) std::exit(1);
    std::string self(path.data(), static_cast<size_t>(length));
    return self.substr(0, self.rfind('/'));
}

// The generated database, a place for the output, and what one zkpgn run writes.
struct Workspace {
    std::string dir, base, output;
    long plies = 0;
    long pgnBytes = 0;

    Workspace() {
        char pattern[] = "/tmp/zk_pgn_bench_XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::exit(1);
        dir = pattern;
        base = dir + "/db";
        output = dir + "/out";
        std::mt19937 random(1);
        Bytes cbf, cbi;
        appendSlot(cbi, GameCount + 1);
        for (uint32_t k = 1; k <= GameCount; ++k) {
            appendSlot(cbi, static_cast<uint32_t>(cbf.size()) + k + 1);
            int gamePlies = 0;
            Bytes record = makeRecord(random, gamePlies);
            plies += gamePlies;
            cbf.insert(cbf.end(), record.begin(), record.end());
        }
        appendSlot(cbi, static_cast<uint32_t>(cbf.size()) + GameCount + 1);
        writeBytes(base + ".cbf", cbf);
        writeBytes(base + ".cbi", cbi);
    }
    ~Workspace() {
        for (const std::string &file : {base + ".cbf", base + ".cbi", output})
            std::remove(file.c_str());
        rmdir(dir.c_str());
    }
};

Workspace &workspace() {
    static Workspace w;
    return w;
}

// Runs zkpgn on the database with standard output in the output file; false on failure.
bool runPgn(const Workspace &w) {
    std::string bin = binDirectory();
    std::string program = bin + "/zkpgn";
    std::string symbols = "ZEMLOKDIR=" + bin + "/";
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(w.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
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
        size_t count;
        while ((count = std::fread(block.data(), 1, block.size(), file)) > 0)
            bytes += static_cast<long>(count);
        std::fclose(file);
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
        for (long left = w.pgnBytes; left > 0; left -= static_cast<long>(block.size())) {
            size_t count =
                left < static_cast<long>(block.size()) ? static_cast<size_t>(left) : block.size();
            std::fwrite(block.data(), 1, count, file);
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * w.pgnBytes);
}
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
