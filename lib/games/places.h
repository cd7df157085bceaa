// Deriving a place from a game's source text, and the place table "places.def".
#pragma once

#include <string>
#include <vector>

// The entries of "places.def" in file order, each trimmed; loaded at most once per run and
// kept until the process ends.
struct PlaceTable {
    std::vector<std::string> entries;
};

// The loaded place table; nullptr until the first lookup that needs it.
extern PlaceTable *placeTable;

// The place of a source text: "BRD tt" or "Wijk aan Zee" for the events they stand for, else
// (when the text holds a blank) the first place-table entry that begins it, else its first
// word. A table entry or fixed text stays valid for the run; any other result lives in a
// static buffer until the next call. The argument is not changed; a missing "places.def"
// ends the run when the table is needed.
const char *placeFromSource(const char *source);
// Loads "places.def" (plain name, then with the ZEMLOKDIR prefix) into placeTable unless it
// is loaded already; a file that cannot be opened reports code 5, which ends the run.
void loadPlaceTable();
