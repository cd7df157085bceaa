// The piece letters of -language.
#include "unit/core/symbol_helpers.h"

#include "core/languages.h"
#include "support/languagelisting.h"

namespace {

// Joins the texts of the piece slots in table order, king to pawn, so one string shows what
// choosing a language did to the symbol table. The tests select languages by name, try names that
// must be refused and mix in symbol files. The table is shared, so those reading letters load the
// shipped symbols first.
std::string pieceLetters() {
    std::string letters;
    for (int slot = KingSymbol; slot <= PawnSymbol; ++slot) letters += symbolText(slot);
    return letters;
}

TEST(Languages, SelectSetsTheSixPieceSlots) {
    loadShippedSymbols();
    selectLanguage("german");
    EXPECT_EQ(pieceLetters(), "KDTLSB");
    selectLanguage("english");
    EXPECT_EQ(pieceLetters(), "KQRBNP");
    selectLanguage("hungarian");
    EXPECT_EQ(pieceLetters(), "KVBFHG");
    // The table's own letters are used, not copies.
    EXPECT_EQ(symbolTable.texts[KingSymbol], languageTable[6].letters[0]);
}

TEST(Languages, TableHasElevenRowsAndAnEndRow) {
    EXPECT_EQ(languageTable[11].name, nullptr);
    EXPECT_STREQ(languageTable[0].name, "FIDE");
    EXPECT_STREQ(languageTable[10].name, "spanish");
}

TEST(Languages, UnknownNameListsTheLanguagesAndEndsWithStatusOne) {
    loadShippedSymbols();
    EndRunTrap trap;
    // Wrong case, a prefix, a longer word and an empty name: only an exact match is accepted.
    for (const char *name : {"English", "ger", "germans", ""}) {
        testing::internal::CaptureStderr();
        try {
            selectLanguage(name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const RunEnded &end) {
            EXPECT_EQ(end.status, 1);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), unknownLanguageText(name));
        EXPECT_EQ(pieceLetters(), "KQRBNP") << "letters unchanged";
    }
}

TEST(Languages, LaterSymbolFileOrLanguageWins) {
    loadShippedSymbols();
    selectLanguage("french");
    // Replaces the king's text alone; the other five stay French.
    readSymbolText("KingSymbol: \"Roi\"\n");
    EXPECT_EQ(pieceLetters(), "RoiDTFCP");
    selectLanguage("english");
    EXPECT_EQ(pieceLetters(), "KQRBNP");
}

} // namespace
