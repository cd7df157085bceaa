// Piece letters of the languages of -language.
#pragma once

#include <array>

// One language: its name as -language takes it and the letters of the slots KingSymbol,
// QueenSymbol, RookSymbol, BishopSymbol, KnightSymbol and PawnSymbol, in that order.
struct LanguageEntry {
    const char *name;
    std::array<const char *, 6> letters;
};

// The eleven languages in listing order, then an end row whose name is nullptr.
extern const std::array<LanguageEntry, 12> languageTable;

// Sets slots 2..7 of the symbol table to the named language's constant letters (the name
// compared whole and case-sensitively). An unknown name lists the languages on standard
// error and ends the run with status 1.
void selectLanguage(const char *name);
