// The generated databases the benchmark programs run on, and where the programs live.
#pragma once

#include "fixture/generate.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace bench {

// A database written by the test generator, with what it holds.
struct Database {
    std::string base; // name without extension
    long games = 0;
    long plies = 0;
};

namespace detail {

// A directory of this process, removed with what is left in it when the process ends.
struct ScratchDirectory {
    std::string path;
    std::vector<std::string> files;
    ScratchDirectory() {
        char pattern[] = "/tmp/zk_bench_XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::fprintf(stderr, "cannot make a directory in /tmp\n");
            std::exit(1);
        }
        path = pattern;
    }
    ~ScratchDirectory() {
        for (const std::string &file : files) std::remove(file.c_str());
        rmdir(path.c_str());
    }
};

inline ScratchDirectory &scratch() {
    static ScratchDirectory directory;
    return directory;
}

// Reads "games G plies P ..." (what zkgendb prints) from path; false when it is not there.
inline bool readInfo(const std::string &path, Database &db) {
    FILE *file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return false;
    bool read = std::fscanf(file, "games %ld plies %ld", &db.games, &db.plies) == 2;
    std::fclose(file);
    return read;
}

// Writes the same line; false when it cannot be written completely.
inline bool writeInfo(const std::string &path, const fixture::GeneratedDatabase &made) {
    FILE *file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    bool written = std::fprintf(file, "games %ld plies %ld bytes %llu\n", made.games, made.plies,
                                static_cast<unsigned long long>(made.cbfBytes)) > 0;
    written = std::fclose(file) == 0 && written;
    return written;
}

} // namespace detail

// The database of games games from seed, generated once per process. With ZK_BENCH_CACHE set
// (bench/run sets it to bench/out) it is kept there as db-<games>-<seed> beside a .info file
// and reused by later runs; otherwise it lives in a scratch directory removed at exit. A
// database that cannot be written ends the process with a message.
inline const Database &generatedDatabase(long games, uint32_t seed) {
    static std::map<std::pair<long, uint32_t>, Database> made;
    auto found = made.find({games, seed});
    if (found != made.end()) return found->second;
    std::string name = "db-" + std::to_string(games) + "-" + std::to_string(seed);
    const char *cache = std::getenv("ZK_BENCH_CACHE");
    Database db;
    db.base = (cache != nullptr && *cache != '\0' ? std::string(cache) : detail::scratch().path) +
              "/" + name;
    if (cache == nullptr || *cache == '\0' || !detail::readInfo(db.base + ".info", db) ||
        access((db.base + ".cbf").c_str(), R_OK) != 0 ||
        access((db.base + ".cbi").c_str(), R_OK) != 0) {
        try {
            fixture::GeneratedDatabase generated = fixture::generateDatabase(db.base, games, seed);
            db.games = generated.games;
            db.plies = generated.plies;
            if (cache != nullptr && *cache != '\0') {
                if (!detail::writeInfo(db.base + ".info", generated))
                    throw std::runtime_error("cannot write " + db.base + ".info");
            } else {
                detail::scratch().files.push_back(db.base + ".cbf");
                detail::scratch().files.push_back(db.base + ".cbi");
            }
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            std::exit(1);
        }
    }
    return made.emplace(std::make_pair(games, seed), db).first->second;
}

// A file name in the scratch directory for outputs; removed at exit.
inline std::string scratchFile(const std::string &name) {
    std::string path = detail::scratch().path + "/" + name;
    detail::scratch().files.push_back(path);
    return path;
}

// A database name in the scratch directory for outputs; its two files are removed at exit.
inline std::string scratchBase(const std::string &name) {
    std::string base = detail::scratch().path + "/" + name;
    detail::scratch().files.push_back(base + ".cbf");
    detail::scratch().files.push_back(base + ".cbi");
    return base;
}

// The directory of the programs: the benchmarks are built beside them.
inline std::string binDirectory() {
    std::vector<char> path(4096);
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) std::exit(1);
    std::string self(path.data(), static_cast<size_t>(length));
    return self.substr(0, self.rfind('/'));
}

} // namespace bench
