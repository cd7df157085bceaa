// The shipped "ascii.sym": it loads without warnings and has a text for every slot that
// printed output can reach.
#include "unit/core/symbol_helpers.h"

#include "core/languages.h"
#include "support/runner.h"

namespace {

// Capturing has to begin before the load, since warnings go to stderr while the file is being
// read.
TEST(ShippedSymbols, LoadsWithoutWarnings) {
    testing::internal::CaptureStderr();
    loadShippedSymbols();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ShippedSymbols, EveryReachableSlotHasAText) {
    loadShippedSymbols();
    // Slots used by number (notation, evaluations, results, brackets, diagrams) ...
    std::vector<int> slots = {2,   3,   4,   5,   6,   7,   11,  12,  13,  14,  15, 16, 19,
                              27,  28,  30,  31,  36,  37,  38,  44,  45,  46,  47, 48, 49,
                              50,  51,  60,  61,  62,  63,  64,  65,  66,  67,  97, 98, 99,
                              100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
    // Slots 112 to 129 are all needed; 111 is left out of both this range and the list above.
    for (int s = 112; s <= 129; ++s) slots.push_back(s);
    // ... and every slot a stored byte can name.
    for (SymbolSlot s : charSymbols)
        if (s != 0) slots.push_back(s);
    // A slot may be listed twice, which only repeats the check. EXPECT instead of ASSERT lets one
    // run name all the slots without a text.
    for (int slot : slots)
        EXPECT_NE(symbolTable.texts[static_cast<size_t>(slot)], nullptr)
            << symbolTable.names[static_cast<size_t>(slot)];
}

// Pins the exact texts that printed games depend on, then checks the characters of the whole
// table.
TEST(ShippedSymbols, PlainAsciiNotation) {
    loadShippedSymbols();
    const struct {
        SymbolSlot slot;
        const char *text;
    } cases[] = {{KingSymbol, "K"},        {QueenSymbol, "Q"},     {RookSymbol, "R"},
                 {BishopSymbol, "B"},      {KnightSymbol, "N"},    {CastlingShort, "O-O"},
                 {CastlingLong, "O-O-O"},  {CaptureSymbol, "x"},   {IncheckSymbol, "+"},
                 {MoveHyphen, "-"},        {PromotionSymbol, "="}, {WhiteMoveSymbol, "."},
                 {BlackMoveSymbol, "..."}, {WhiteWins, "1-0"},     {BlackWins, "0-1"},
                 {Draw, "1/2-1/2"},        {Umlaut_u, "ue"},       {Acute_e, "e"},
                 {German_S, "ss"},         {GoodMove, "!"},        {Blunder, "??"}};
    for (const auto &c : cases)
        EXPECT_STREQ(symbolText(c.slot), c.text) << symbolTable.names[static_cast<size_t>(c.slot)];
    // Slots without a text are skipped here. Apart from newline, only 0x20 to 0x7E passes; a byte
    // such as 0xE9 fails whether char is signed, making it negative, or unsigned, making it 233.
    for (int slot = 1; slot < SymbolSlotCount; ++slot) {
        const char *text = symbolTable.texts[static_cast<size_t>(slot)];
        if (text == nullptr) continue;
        for (const char *p = text; *p != 0; ++p)
            EXPECT_TRUE(*p == '\n' || (*p >= 0x20 && *p <= 0x7E))
                << symbolTable.names[static_cast<size_t>(slot)];
    }
}

// The other tests load the copy beside the programs, so their results hold for data/ascii.sym only
// while the two files are equal.
TEST(ShippedSymbols, SourceAndInstalledCopyAgree) {
    EXPECT_EQ(readFile(sourcePath("data/ascii.sym")), readFile(binPath("ascii.sym")));
}

} // namespace
