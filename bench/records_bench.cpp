// How fast game records are read, unscrambled and decoded into move trees, on a generated
// database of 100,000 games (the test generator's: legal games of 40 to 120 plies, some
// comments and variations, a few set-up games).
#include "core/errors.h"
#include "database.h"
#include "database/cbase.h"
#include "database/decode.h"
#include "database/gameinfo.h"
#include "database/gamerecord.h"
#include "games/game.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int GameCount = 100000;

const bench::Database &database() {
    return bench::generatedDatabase(GameCount, 1);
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
