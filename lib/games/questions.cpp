#include "games/questions.h"

#include "chess/board.h"
#include "chess/move.h"
#include "core/errors.h"
#include "database/decode.h"
#include "database/gameinfo.h"
#include "database/gamerecord.h"
#include "games/game.h"
#include "games/places.h"

#include <string>

namespace {

std::string ecoMajorBuffer;

// The flags that filling the header fields adds; they go when the header is read afresh.
constexpr uint16_t headerFlags = GameDeleted | GameMarked | GameFlags2 | GameInitialPosition;

void dropRecord(Game *game) {
    if (game->record != nullptr) {
        freeGameRecord(game->record);
        game->record = nullptr;
    }
}

// Forgets what an earlier load of this selection attached, so that filling the fields again
// neither leaks the old start board nor keeps a tree decoded from the old record.
void dropLoaded(Game *game) {
    releaseLoadedGame(game);
    game->flags &= static_cast<uint16_t>(~(GameHeaderLoaded | GameMovesLoaded | headerFlags));
}

// Reads the selected game's record into a new record and fills the header fields; returns
// the stored size, or 0 with the read error pending and no record attached.
int32_t readHeader(Game *game) {
    if (game->flags & GameHeaderLoaded) dropLoaded(game);
    dropRecord(game);
    game->record = newGameRecord();
    int32_t size = readGameRecord(game->record, game->cbase, game->number);
    if (size == 0) {
        dropRecord(game);
        return 0;
    }
    // An unknown result code stays pending; the header counts as loaded all the same.
    extractInfoGameRecord(game->record, game);
    game->flags |= GameHeaderLoaded;
    return size;
}

int16_t hasFlag(const Game *game, uint16_t flag) {
    return (game->flags & flag) != 0 ? 1 : 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void loadHeaderGame(Game *game) {
    if (game->flags & GameHeaderLoaded) return;
    if (game->flags & GameSelected)
        readHeader(game);
    else
        dropRecord(game);
}

int32_t reloadHeaderGame(Game *game) {
    if (!(game->flags & GameSelected)) {
        dropRecord(game);
        return 0;
    }
    return readHeader(game);
}

void loadMovesGame(Game *game) {
    if (game->flags & GameMovesLoaded) return;
    loadHeaderGame(game);
    if (game->record == nullptr) return;
    if (game->mainLine != nullptr) {
        freeMove(game->mainLine);
        game->mainLine = nullptr;
    }
    if (decodeMovesGameRecord(game->record, game)) game->flags |= GameMovesLoaded;
}

int32_t numberGame(Game *game) {
    loadHeaderGame(game);
    return game->number;
}

const char *playersGame(Game *game) {
    loadHeaderGame(game);
    return game->players.c_str();
}

const char *sourceGame(Game *game) {
    loadHeaderGame(game);
    return game->source.c_str();
}

int16_t hasHyphenGame(Game *game) {
    loadHeaderGame(game);
    return game->players.find('-') != std::string::npos ? 1 : 0;
}

const char *placeGame(Game *game) {
    loadHeaderGame(game);
    return placeFromSource(game->source.c_str());
}

int16_t roundGame(Game *game) {
    loadHeaderGame(game);
    const std::string &source = game->source;
    for (size_t i = 0; i + 1 < source.size(); ++i) {
        if (source[i] != '(' || !isDigit(source[i + 1])) continue;
        // Saturates above 39, so a long run of digits cannot overflow.
        int round = 0;
        for (size_t j = i + 1; j < source.size() && isDigit(source[j]); ++j)
            if (round < 40) round = round * 10 + (source[j] - '0');
        if (round >= 1 && round <= 39) return static_cast<int16_t>(round);
    }
    return 0;
}

const char *eventGame(Game *game) {
    loadHeaderGame(game);
    return game->event;
}

const char *annotatorGame(Game *game) {
    loadHeaderGame(game);
    return game->annotator;
}

int16_t yearGame(Game *game) {
    loadHeaderGame(game);
    return game->year;
}

int16_t resultGame(Game *game) {
    loadHeaderGame(game);
    return game->result;
}

const char *ecoGame(Game *game) {
    loadHeaderGame(game);
    return game->eco.empty() ? nullptr : game->eco.c_str();
}

const char *ecoMajorGame(Game *game) {
    loadHeaderGame(game);
    if (game->eco.empty()) return nullptr;
    ecoMajorBuffer.assign(game->eco, 0, 3);
    return ecoMajorBuffer.c_str();
}

int16_t deletedGame(Game *game) {
    loadHeaderGame(game);
    return hasFlag(game, GameDeleted);
}

int16_t markedGame(Game *game) {
    loadHeaderGame(game);
    return hasFlag(game, GameMarked);
}

int16_t initialPositionGame(Game *game) {
    loadHeaderGame(game);
    return hasFlag(game, GameInitialPosition);
}

int16_t commentsGame(Game *game) {
    loadHeaderGame(game);
    return game->record != nullptr && game->record->commentLength != 0 ? 1 : 0;
}

int16_t variationsGame(Game *game) {
    loadHeaderGame(game);
    if (game->record == nullptr) return 0;
    return static_cast<uint16_t>(game->plies) < game->record->moveLength ? 1 : 0;
}

int16_t validGame(Game *game) {
    loadHeaderGame(game);
    return isError() ? 0 : 1;
}

Move *mainLineGame(Game *game) {
    loadMovesGame(game);
    return game->mainLine;
}

int16_t flags2Game(Game *game) {
    return hasFlag(game, GameFlags2);
}

int16_t movesGame(Game *game) {
    return game->moves;
}

int16_t eloWhiteGame(Game *game) {
    return game->eloWhite;
}

int16_t eloBlackGame(Game *game) {
    return game->eloBlack;
}
