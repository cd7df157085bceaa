#include "games/players.h"

#include "games/game.h"
#include "games/knownnames.h"
#include "games/names.h"
#include "games/questions.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The two answers are held apart, so that White and Black can be used together.
std::string whiteBuffer;
std::string blackBuffer;

long countHyphens(const std::string &text) {
    return std::count(text.begin(), text.end(), '-');
}

// Tries the known names in list order; 1 when one of them was found (and unhyphenated).
int16_t resolveKnownName(std::string &players) {
    for (const char *name = knownNames; *name != '\0'; name += std::strlen(name) + 1)
        if (unhyphenateName(players.data(), name)) return 1;
    return 0;
}

const char *cleanInto(std::string &buffer) {
    buffer.assign(cleanPlayerName(buffer.c_str()));
    return buffer.c_str();
}

} // namespace

const char *whiteGame(Game *game) {
    loadHeaderGame(game);
    std::string &players = game->players;
    // Every resolved name turns at least one hyphen into a blank, so this ends.
    for (;;) {
        long hyphens = countHyphens(players);
        if (hyphens == 0) return nullptr;
        if (hyphens == 1) {
            whiteBuffer.assign(players, 0, players.find('-'));
            return cleanInto(whiteBuffer);
        }
        if (!resolveKnownName(players)) return nullptr;
    }
}

const char *blackGame(Game *game) {
    loadHeaderGame(game);
    const std::string &players = game->players;
    if (countHyphens(players) != 1) return nullptr;
    blackBuffer.assign(players, players.find('-') + 1);
    return cleanInto(blackBuffer);
}

int16_t unhyphenateName(char *text, const char *name) {
    char *found = std::strstr(text, name);
    if (found == nullptr) return 0;
    size_t length = std::strlen(name);
    for (size_t i = 0; i < length; ++i)
        if (found[i] == '-') found[i] = ' ';
    return 1;
}
