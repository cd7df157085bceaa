#include "games/names.h"

#include "games_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    const char *name;
    const char *cleaned;
};

class CleanPlayerName : public ::testing::Test {
  protected:
    void SetUp() override {
        gamestest::useTestSymbols();
        clearError();
    }
};

TEST_F(CleanPlayerName, Rules) {
    const NameCase cases[] = {
        // Trimmed first, so a particle behind blanks is still seen.
        {"  van Wely,L \t", "Van Wely,L"},
        {"\tde Firmian,N", "De Firmian,N"},
        {"von Bardeleben", "Von Bardeleben"},
        {"ten Geuzendam", "Ten Geuzendam"},
        {"te Kolste", "Te Kolste"},
        {"di Camillo", "Di Camillo"},
        {"d' Andrea", "D' Andrea"},
        {"le Quang", "Le Quang"},
        {"den Broeder", "Den Broeder"},
        {"Smit van Dijk", "Smit van Dijk"},
        {"Van Wely", "Van Wely"},
        {"de", "de"},
        {"vander Sterren", "vander Sterren"},
        // The particle rule sees the underscore before it becomes a blank.
        {"van_Wely", "van Wely"},
        // The endings, each tested once, in this order.
        {"Smith,x.", "Smith"},
        {"Smith.,x", "Smith."},
        {"Smith,#", "Smith"},
        {"Smith,x,#", "Smith,x"},
        {"Smith,#,x", "Smith"},
        {"J. R.", "J. R"},
        {"Smith..", "Smith."},
        {"Smith,X", "Smith,X"},
        // Underscores and semicolons.
        {"Van_der_Wiel", "Van der Wiel"},
        {"Smith;J", "Smith,J"},
        {"Tal_", "Tal "},
        // The cut before "(", "[" or "*", trimmed.
        {"(anonymous)", ""},
        {"Kasparov (2800)", "Kasparov"},
        {"Karpov [wch]", "Karpov"},
        {"Tal*", "Tal"},
        {"Tal_ (USSR)", "Tal"},
        {"Smith,x (ENG)", "Smith,x"},
        // Stored characters through the character table.
        {"M\x81ller", "Mueller"},
        {"R\x82ti", "Reti"},
        {"", ""},
        {" \t ", ""},
    };
    for (const NameCase &c : cases) {
        std::string argument = c.name;
        EXPECT_STREQ(cleanPlayerName(argument.c_str()), c.cleaned) << '"' << c.name << '"';
        EXPECT_EQ(argument, c.name);
    }
    EXPECT_EQ(isError(), 0);
}

TEST_F(CleanPlayerName, ByteWithoutSymbolLeavesErrorPendingAndContributesNothing) {
    EXPECT_STREQ(cleanPlayerName("Ab\x9B"
                                 "c"),
                 "Abc");
    EXPECT_EQ(errorState.code, ErrorSymbol);
    EXPECT_EQ(errorState.symbol, 0x9B);
    clearError();
}

TEST_F(CleanPlayerName, ResultGrowsBeyondAHundredCharacters) {
    const std::string longText(40, 'a');
    symbolTable.texts[Circumflex_a] = longText.c_str();
    std::string name = "X" + std::string(62, '\x83');
    std::string expected = "X";
    for (int i = 0; i < 62; ++i) expected += longText;
    EXPECT_EQ(std::string(cleanPlayerName(name.c_str())), expected);
    // A short name afterwards is not disturbed by the long one before it.
    EXPECT_STREQ(cleanPlayerName("Tal"), "Tal");
    symbolTable.texts[Circumflex_a] = nullptr;
}

} // namespace
