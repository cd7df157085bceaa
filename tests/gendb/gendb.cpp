// zkgendb: writes a large generated database for benchmarks.
// Usage: zkgendb base games [seed]
#include "fixture/generate.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s base games [seed]\n", argv[0]);
        // Status 2 marks wrong usage; status 1 below marks a generation that threw.
        return 2;
    }
    try {
        long games = std::atol(argv[2]);
        // Without a third argument the seed is 1, so repeated runs ask for the same database.
        uint32_t seed = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1;
        fixture::GeneratedDatabase db = fixture::generateDatabase(argv[1], games, seed);
        // Prints the figures the generator returned rather than those requested.
        std::printf("games %ld plies %ld bytes %llu\n", db.games, db.plies,
                    static_cast<unsigned long long>(db.cbfBytes));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zkgendb: %s\n", e.what());
        return 1;
    }
    return 0;
}
