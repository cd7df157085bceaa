#include "games/names.h"

#include "core/symbols.h"
#include "games/textutil.h"

#include <array>
#include <cstring>
#include <string>

namespace {

struct Particle {
    const char *prefix;
    char capital;
};

// Tested in this order; the first match wins.
const std::array<Particle, 9> particles = {{
    {"van ", 'V'},
    {"von ", 'V'},
    {"ten ", 'T'},
    {"te ", 'T'},
    {"di ", 'D'},
    {"d' ", 'D'},
    {"de ", 'D'},
    {"le ", 'L'},
    {"den ", 'D'},
}};

// Static so that their capacity is kept from call to call: cleaning allocates only while a
// name longer than any before is seen.
std::string workingName;
std::string playerNameBuffer;

void dropLast(std::string &text, const char *suffix) {
    if (endsWith(text.c_str(), suffix)) text.resize(text.size() - std::strlen(suffix));
}

} // namespace

const char *cleanPlayerName(const char *name) {
    convertTrimmed(name, workingName, playerNameBuffer);

    for (const Particle &particle : particles)
        if (startsWith(playerNameBuffer.c_str(), particle.prefix)) {
            playerNameBuffer[0] = particle.capital;
            break;
        }

    dropLast(playerNameBuffer, ".");
    dropLast(playerNameBuffer, ",x");
    dropLast(playerNameBuffer, ",#");
    translateChars(playerNameBuffer.data(), "_;", " ,");
    cutAtAny(playerNameBuffer.data(), "([*");
    fitLength(playerNameBuffer);
    return playerNameBuffer.c_str();
}
