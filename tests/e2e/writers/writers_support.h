// Shared helpers of the writer tests: databases read back slot by slot and record by record,
// stored records of game descriptions, and runs in a temporary directory.
#pragma once

#include "fixture/builder.h"
#include "support/runner.h"
#include "support/slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace writers {

// A database pair as stored: its records in index order and the deleted marks of the index.
struct StoredDatabase {
    std::vector<std::string> records;
    std::vector<bool> marked;
};

// Reads <base>.cbi and <base>.cbf of a database written by the writers and checks that it is
// complete: the index holds exactly the count slot, the entries and the end slot, and the
// records lie back to back in index order from offset 0 to the end of the game file (each
// record is the span up to the next entry's offset).
inline StoredDatabase readStoredDatabase(const std::string &base) {
    std::string cbi = readFile(base + ".cbi");
    std::string cbf = readFile(base + ".cbf");
    StoredDatabase db;
    EXPECT_GE(cbi.size(), 8U) << base;
    if (cbi.size() < 8) return db;
    uint32_t games = slotAt(cbi, 0) - 1;
    EXPECT_EQ(cbi.size(), 4 * (size_t{games} + 2)) << base;
    if (cbi.size() != 4 * (size_t{games} + 2)) return db;
    uint32_t dataEnd = slotAt(cbi, games + 1) - games - 1;
    EXPECT_EQ(dataEnd, cbf.size()) << base;
    uint32_t previousOffset = 0; // where the record before starts
    for (uint32_t k = 1; k <= games + 1; ++k) {
        uint32_t entry = k <= games ? slotAt(cbi, k) - (k + 1) : dataEnd;
        uint32_t offset = entry & 0x7FFFFFFFU;
        if (k == 1) {
            EXPECT_EQ(offset, 0U) << base;
        }
        EXPECT_GE(offset, previousOffset) << base << " game " << k;
        if (offset < previousOffset || offset > cbf.size()) return db;
        if (k > 1) db.records.push_back(cbf.substr(previousOffset, offset - previousOffset));
        if (k <= games) db.marked.push_back((entry & 0x80000000U) != 0);
        previousOffset = offset;
    }
    return db;
}

// Copies both files of the database pair from to the pair to.
inline void copyDatabase(const std::string &from, const std::string &to) {
    for (const char *ext : {".cbi", ".cbf"}) std::filesystem::copy_file(from + ext, to + ext);
}

// The stored record of a game description.
inline std::string recordOf(const fixture::GameDescription &game) {
    fixture::Bytes bytes = fixture::encodeGame(game);
    return {bytes.begin(), bytes.end()};
}

inline std::vector<std::string> recordsOf(const std::vector<fixture::GameDescription> &games,
                                          const std::vector<int> &numbers) {
    std::vector<std::string> records;
    for (int n : numbers) records.push_back(recordOf(games[static_cast<size_t>(n - 1)]));
    return records;
}

// Runs in dir, with ascii.sym reachable through ZEMLOKDIR.
inline RunSetup inDirectory(const TempDir &dir) {
    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    return setup;
}

// The free-memory figure differs from run to run: every such line becomes "N".
inline std::string withoutMemoryFigures(const std::string &text) {
    const std::string prefix = "Memory still available ";
    std::string result;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line =
            text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + 7 &&
            line.substr(line.size() - 7) == " bytes\n")
            line = prefix + "N bytes\n";
        result += line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return result;
}

// "W-B" players texts for simple games.
inline fixture::GameDescription simpleGame(const std::string &players,
                                           const std::string &source = "", int year = 0,
                                           const std::string &eco = "") {
    return {.players = players, .source = source, .year = year, .eco = eco, .moves = "e2e4 e7e5"};
}

} // namespace writers
