// How fast game records are read, unscrambled and decoded into move trees, on a generated
// database of 100,000 games (random playouts by ordinal, every tenth with a variation and an
// annotated move).
#include "chess/board.h"
#include "chess/movegen.h"
#include "core/errors.h"
#include "database/cbase.h"
#include "database/decode.h"
#include "database/gameinfo.h"
#include "database/gamerecord.h"
#include "games/game.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int GameCount = 100000;

using Bytes = std::vector<uint8_t>;

// A random line of plies moves from board: ordinals that select a move.
Bytes playout(Board board, int plies, std::mt19937 &random) {
    Bytes line;
    for (int ply = 0; ply < plies; ++ply) {
        BoardMove move;
        int ordinal = static_cast<int>(random() % 30) + 1;
        while (ordinal > 0 && !selectMoveBoard(&board, static_cast<int16_t>(ordinal), &move))
            --ordinal;
        if (ordinal == 0) break;
        makeMoveBoard(&board, &move);
        line.push_back(static_cast<uint8_t>(ordinal));
    }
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

// One stored record: header, "White-Black" and a source, moves, annotations.
Bytes makeRecord(std::mt19937 &random, bool withVariation, int &plies) {
    Board *initial = newBoard();
    int length = 20 + static_cast<int>(random() % 60);
    Bytes moves = playout(*initial, length, random);
    Bytes comments;
    plies = static_cast<int>(moves.size());
    int whiteMoves = (plies + 1) / 2;
    if (withVariation && moves.size() > 6) {
        // An alternative to the 6th move, from the position before it, and a comment on
        // the first move.
        Board before = *initial;
        for (size_t i = 0; i < 5; ++i) {
            BoardMove move;
            selectMoveBoard(&before, moves[i], &move);
            makeMoveBoard(&before, &move);
        }
        Bytes alternative = playout(before, 4, random);
        Bytes tree(moves.begin(), moves.begin() + 6);
        tree.push_back(0xFF);
        tree.insert(tree.end(), alternative.begin(), alternative.end());
        tree.push_back(0x80);
        tree.insert(tree.end(), moves.begin() + 6, moves.end());
        tree[0] |= 0x80;
        moves = tree;
        comments = {0xFF, 0x01, 0x00, 0x00, 0x05, 'G', 'o', 'o', 'd', '!', 0xFF};
    }
    freeBoard(initial);
    std::string players =
        "Player" + std::to_string(random() % 5000) + "-Player" + std::to_string(random() % 5000);
    std::string source = "Tournament " + std::to_string(random() % 300);
    Bytes header(14, 0);
    header[0] = static_cast<uint8_t>(60 + random() % 60);
    header[1] = static_cast<uint8_t>(random() % 3);
    uint16_t moveField = static_cast<uint16_t>(moves.size() + 1);
    header[2] = static_cast<uint8_t>(moveField >> 8);
    header[3] = static_cast<uint8_t>(moveField);
    header[4] = static_cast<uint8_t>(players.size());
    header[5] = static_cast<uint8_t>(source.size());
    header[7] = static_cast<uint8_t>(comments.size());
    header[8] = static_cast<uint8_t>(random() % 256);
    header[9] = static_cast<uint8_t>(random() % 256);
    header[11] = static_cast<uint8_t>(header[4] + header[5] + 14);
    header[12] = static_cast<uint8_t>(whiteMoves);
    scramble(header, 101, 3, false, 0);
    Bytes text(players.begin(), players.end());
    text.insert(text.end(), source.begin(), source.end());
    scramble(text, static_cast<uint8_t>(3 * text.size()), 3, false, 0);
    scramble(moves, static_cast<uint8_t>(7 * (moves.size() + 1)), 7, true, 1);
    Bytes record;
    record.reserve(header.size() + text.size() + moves.size() + comments.size());
    record.insert(record.end(), header.begin(), header.end());
    record.insert(record.end(), text.begin(), text.end());
    record.insert(record.end(), moves.begin(), moves.end());
    record.insert(record.end(), comments.begin(), comments.end());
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

// The generated database, written once per process.
struct Database {
    std::string base;
    long plies = 0;

    Database() {
        char pattern[] = "/tmp/zk_records_bench_XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::exit(1);
        dir = pattern;
        base = dir + "/db";
        std::mt19937 random(1);
        Bytes cbf, cbi;
        appendSlot(cbi, GameCount + 1);
        for (uint32_t k = 1; k <= GameCount; ++k) {
            appendSlot(cbi, static_cast<uint32_t>(cbf.size()) + k + 1);
            int gamePlies = 0;
            Bytes record = makeRecord(random, k % 10 == 0, gamePlies);
            plies += gamePlies;
            cbf.insert(cbf.end(), record.begin(), record.end());
        }
        appendSlot(cbi, static_cast<uint32_t>(cbf.size()) + GameCount + 1);
        writeBytes(base + ".cbf", cbf);
        writeBytes(base + ".cbi", cbi);
    }
    ~Database() {
        std::remove((base + ".cbf").c_str());
        std::remove((base + ".cbi").c_str());
        rmdir(dir.c_str());
    }

  private:
    std::string dir;
};

const Database &database() {
    static Database db;
    return db;
}

void BM_ReadRecords(benchmark::State &state) {
    CBase *base = openCBase(database().base.c_str(), "r");
    GameRecord *record = newGameRecord();
    long bytes = 0;
    for (auto _ : state) {
        for (int32_t n = 1; n <= GameCount; ++n) bytes += readGameRecord(record, base, n);
    }
    if (isError()) state.SkipWithError("a record did not read");
    state.SetItemsProcessed(state.iterations() * GameCount);
    state.SetBytesProcessed(bytes);
    freeGameRecord(record);
    closeCBase(base);
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

// What a printer does per game: select, read, extract the information, decode the moves.
void BM_ReadAndDecode(benchmark::State &state) {
    CBase *base = openCBase(database().base.c_str(), "r");
    Game *game = newGame();
    long failures = 0;
    for (auto _ : state) {
        for (int32_t n = 1; n <= GameCount; ++n) {
            selectGame(game, n, base);
            GameRecord *record = newGameRecord();
            readGameRecord(record, base, n);
            game->record = record;
            extractInfoGameRecord(record, game);
            if (!decodeMovesGameRecord(record, game)) ++failures;
            clearError();
        }
    }
    if (failures) state.SkipWithError("a game did not decode");
    state.SetItemsProcessed(state.iterations() * GameCount);
    state.counters["plies/s"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                       static_cast<double>(database().plies),
                                                   benchmark::Counter::kIsRate);
    freeGame(game);
    closeCBase(base);
}
BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
