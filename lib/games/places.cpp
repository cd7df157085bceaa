/*
 * Derives a place name from a game's source text. The text is trimmed and its separators are
 * replaced, then it is tried against built-in prefixes, then against the entries of places.def,
 * and failing both it is cut to its first word. The file is read at the first lookup that needs
 * it.
 */
#include "games/places.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/symbols.h"
#include "games/textutil.h"

#include <array>
#include <cstring>
#include <memory>

PlaceTable *placeTable = nullptr;

namespace {

struct FixedPlace {
    const char *prefix;
    const char *place;
};

// Events whose sources name no place, or name it in many spellings.
const std::array<FixedPlace, 9> fixedPlaces = {{
    {"2 BL", "BRD tt"},
    {"2. BL", "BRD tt"},
    {"2.BL", "BRD tt"},
    {"2BL", "BRD tt"},
    {"BL ", "BRD tt"},
    {"BL8", "BRD tt"},
    {"Bundesliga", "BRD tt"},
    {"Germany Bundesliga", "BRD tt"},
    {"Wijk ", "Wijk aan Zee"},
}};

const char *const placeFileName = "places.def";

// One piece holds at most 99 characters, the line end counted, and its terminator.
constexpr int PieceSize = 100;

std::string workingSource;
std::string placeBuffer;

// Opens "places.def"; when it cannot be found the pending code 5 is reported, which ends
// the run.
FILE *openPlaceFile() {
    FILE *stream = openSupportFile(placeFileName, "r");
    if (stream == nullptr) reportError(stderr);
    return stream;
}

} // namespace

void loadPlaceTable() {
    if (placeTable != nullptr) return;
    std::array<char, PieceSize> piece{};

    FILE *stream = openPlaceFile();
    // The first pass only counts pieces, so that the second fills the entries without
    // reallocating.
    size_t count = 0;
    while (std::fgets(piece.data(), PieceSize, stream) != nullptr) ++count;
    closeReadFile(stream, placeFileName);

    auto table = std::make_unique<PlaceTable>();
    table->entries.reserve(count);
    stream = openPlaceFile();
    while (std::fgets(piece.data(), PieceSize, stream) != nullptr) {
        trimBlanks(piece.data());
        table->entries.emplace_back(piece.data());
    }
    closeReadFile(stream, placeFileName);
    placeTable = table.release();
}

// A fallback result lies in placeBuffer, which the next call overwrites; fixed places and table
// entries outlast it.
const char *placeFromSource(const char *source) {
    convertTrimmed(source, workingSource, placeBuffer);
    translateChars(placeBuffer.data(), "_;-:", " ,  ");

    for (const FixedPlace &fixed : fixedPlaces)
        if (startsWith(placeBuffer.c_str(), fixed.prefix)) return fixed.place;

    if (placeBuffer.find(' ') != std::string::npos) {
        loadPlaceTable();
        // The first match wins, so a longer name must stand in the file before a shorter one that
        // begins it.
        for (const std::string &entry : placeTable->entries)
            if (startsWith(placeBuffer.c_str(), entry.c_str())) return entry.c_str();
    }

    // Without a match "Dortmund 1993" gives "Dortmund", and "Baden-Baden", its hyphen now a blank,
    // gives "Baden".
    cutAtAny(placeBuffer.data(), "([*<0123456789 ");
    fitLength(placeBuffer);
    return placeBuffer.c_str();
}
