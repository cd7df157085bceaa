// Fuzz target: a whole database pair given as bytes. Opens it, reads every game, asks every
// question, decodes moves and variations and prints PGN and LaTeX move text to a null stream.
// Input: two bytes (big-endian) give the length of the .cbi part; the rest is the .cbf.
#include "chess/board.h"
#include "core/errors.h"
#include "core/symbols.h"
#include "core/textwriter.h"
#include "database/cbase.h"
#include "fuzzsupport.h"
#include "games/game.h"
#include "games/latex.h"
#include "games/pgn.h"
#include "games/players.h"
#include "games/questions.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

FILE *nullStream() {
    static FILE *stream = std::fopen("/dev/null", "w");
    return stream;
}

void askEverything(Game *game) {
    numberGame(game);
    playersGame(game);
    sourceGame(game);
    hasHyphenGame(game);
    roundGame(game);
    eventGame(game);
    annotatorGame(game);
    yearGame(game);
    resultGame(game);
    ecoGame(game);
    ecoMajorGame(game);
    deletedGame(game);
    markedGame(game);
    initialPositionGame(game);
    commentsGame(game);
    variationsGame(game);
    validGame(game);
    flags2Game(game);
    movesGame(game);
    eloWhiteGame(game);
    eloBlackGame(game);
    whiteGame(game);
    blackGame(game);
    latexWhiteGame(game);
    latexBlackGame(game);
    reloadHeaderGame(game);
    mainLineGame(game);
}

void printLatexMoves(Game *game) {
    Move *first = mainLineGame(game);
    OwnedBoard board(newBoard());
    if (game->startBoard != nullptr) copyBoard(board.get(), game->startBoard);
    OwnedTextWriter writer(newTextWriter(nullStream(), 75));
    printMovesGame(game, first, board.release(), 0, 0, 2, writer.get());
}

void readDatabase(void *context) {
    const std::string &name = *static_cast<std::string *>(context);
    // Owned here, so that a run ended midway (an unbroken line too long for the writer,
    // say) releases them as the process would.
    OwnedCBase owner(openCBase(name.c_str(), "r"));
    CBase *base = owner.get();
    if (base == nullptr) return;
    OwnedGame gameOwner(newGame());
    Game *game = gameOwner.get();
    int32_t last = std::min<int32_t>(gamesCBase(base), 16);
    for (int32_t n = 0; n <= last + 1; ++n) {
        setErrorGame(base, game, n);
        selectGame(game, n, base);
        askEverything(game);
        printPgnGame(game, nullStream(), static_cast<int16_t>(1 + (n & 1)));
        printLatexMoves(game);
        while (isError()) reportError(nullStream());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    prepareFuzzProcess();
    static bool symbolsLoaded = false;
    if (!symbolsLoaded) {
        loadSymbols();
        symbolsLoaded = true;
    }
    if (size < 2) return 0;
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    size_t cbiLength = static_cast<size_t>(data[0]) << 8 | data[1];
    std::string_view rest = bytes.substr(2);
    cbiLength = std::min(cbiLength, rest.size());
    std::string name = scratchDirectory() + "/db";
    writeBytes(name + ".cbi", rest.substr(0, cbiLength));
    writeBytes(name + ".cbf", rest.substr(cbiLength));
    runGuarded(readDatabase, &name);
    clearError();
    return 0;
}
