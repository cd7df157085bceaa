// Symbol files, symbol texts and the conversion of stored text bytes.
#include "unit/core/symbol_helpers.h"

#include <cctype>
#include <cstring>

namespace {

// Reads the table directly because symbolText ends the run for a slot without text. A null pointer
// becomes "(none)", which keeps a slot that was given no text apart from one that holds the empty
// text.
std::string textOf(SymbolSlot slot) {
    const char *text = symbolTable.texts[static_cast<size_t>(slot)];
    return text == nullptr ? "(none)" : text;
}

struct DefinitionCase {
    const char *what;
    std::string file;     // the symbol file
    // "(none)" when the file gives the slot no text, "" when it defines an empty one.
    std::string king;     // expected text of KingSymbol afterwards
    std::string warnings; // expected standard error
};

class SymbolFileTest : public testing::TestWithParam<DefinitionCase> {};

// Capturing must begin before the file is read, since the warnings are written during the parse.
// Cases that expect "(none)" come after cases that gave KingSymbol a text, so they also need
// useSymbolFile to drop the texts of earlier files.
TEST_P(SymbolFileTest, DefinesTheExpectedText) {
    const DefinitionCase &c = GetParam();
    testing::internal::CaptureStderr();
    useSymbolFile(c.file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings);
    EXPECT_EQ(textOf(KingSymbol), c.king);
}

const std::string longValue(1010, 'a');

// A line is tried as a definition when it starts with a capital; the name is everything up to the
// colon, so a blank before the colon spoils the match. The first character behind the white space
// is the delimiter: in "KingSymbol: K" the K opens the value and just the line feed follows,
// giving "\n". A backslash keeps the next character, except that \n and \t become line feed and
// tab. In the last case the piece ends before the closing quote, and the rest, a quote and a line
// feed, is skipped without a warning.
INSTANTIATE_TEST_SUITE_P(
    Definitions, SymbolFileTest,
    testing::Values(
        DefinitionCase{"quoted", "KingSymbol: \"K\"\n", "K", ""},
        DefinitionCase{"bare letter is the delimiter", "KingSymbol: K\n", "\n", ""},
        DefinitionCase{"blanks only give the empty text", "KingSymbol:  \t \n", "", ""},
        DefinitionCase{"nothing after the colon at the end of the file", "KingSymbol:", "", ""},
        DefinitionCase{"leading blank skips the line", " KingSymbol: \"K\"\n", "(none)", ""},
        DefinitionCase{"lower-case start skips the line", "kingSymbol: \"K\"\n", "(none)", ""},
        DefinitionCase{"digit or byte 0x80 start skips the line",
                       "1KingSymbol: \"K\"\n\x81KingSymbol: \"K\"\n\n", "(none)", ""},
        DefinitionCase{"blank before the colon", "KingSymbol : \"K\"\n", "(none)",
                       "Warning: KingSymbol  not a known chess symbol name\n"},
        DefinitionCase{"unknown name", "Kingsymbol: \"K\"\n", "(none)",
                       "Warning: Kingsymbol not a known chess symbol name\n"},
        DefinitionCase{"no colon", "KingSymbol \"K\"\n", "(none)",
                       "Warning: no ``:'' seen on line\n\tKingSymbol \"K\"\n\n"},
        DefinitionCase{"missing closing delimiter keeps the line feed", "KingSymbol: \"abc\n",
                       "abc\n", ""},
        DefinitionCase{"doubled delimiter", "KingSymbol: \"\"\n", "", ""},
        DefinitionCase{"escaped delimiter", "KingSymbol: \"a\\\"b\"\n", "a\"b", ""},
        DefinitionCase{"escaped backslash", "KingSymbol: \"a\\\\b\"\n", "a\\b", ""},
        DefinitionCase{"line feed, tab and other escapes", "KingSymbol: /\\n\\t\\q\\//\n", "\n\tq/",
                       ""},
        DefinitionCase{"letter delimiter with text", "KingSymbol: xabcx\n", "abc", ""},
        DefinitionCase{"text behind the closing delimiter is ignored", "KingSymbol: 'K' and more\n",
                       "K", ""},
        DefinitionCase{"backslash last in the file", "KingSymbol: \"ab\\", "ab", ""},
        DefinitionCase{"backslash before the line feed", "KingSymbol: \"ab\\\n", "ab\n", ""},
        DefinitionCase{"later definition wins", "KingSymbol: \"K\"\nKingSymbol: \"X\"\n", "X", ""},
        DefinitionCase{"piece of 1023 characters", "KingSymbol: \"" + longValue + "\"\n", longValue,
                       ""}),
    [](const testing::TestParamInfo<DefinitionCase> &info) {
        // Test names may hold only letters, digits and underscores and must be unique within the
        // suite, so two descriptions must not differ in punctuation alone.
        std::string name;
        // The cast in the loop is needed because isalnum is undefined for negative values, which a
        // signed char can have.
        for (const char *p = info.param.what; *p != 0; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(SymbolFileLines, LongLineIsReadInPiecesOf1023Characters) {
    // "KingSymbol: \"" is 13 characters, so the first piece ends after 1010 letters.
    const std::string head = "KingSymbol: \"" + longValue;
    // The checks below rely on the piece boundary falling exactly behind the head, so a wrong
    // length stops the test here.
    ASSERT_EQ(head.size(), 1023U);
    testing::internal::CaptureStderr();
    // Each piece is parsed like a line of its own. The first has no closing quote and yields the
    // 1010 letters; the next starts with the Q of QueenSymbol and becomes a separate definition.
    // The 460 filler letters stand behind the closing quote of "r" and are ignored.
    useSymbolFile(head + "QueenSymbol: \"q\"\n" + head + "RookSymbol: \"r\"" +
                  std::string(1500 - 1023 - 16 - 1, 'x') + "\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(textOf(KingSymbol), longValue);
    EXPECT_EQ(textOf(QueenSymbol), "q");
    EXPECT_EQ(textOf(RookSymbol), "r");

    // A rest that starts with a lower-case letter is skipped.
    useSymbolFile(head + "bishopSymbol: \"b\"\n");
    EXPECT_EQ(textOf(BishopSymbol), "(none)");
}

TEST(SymbolFileLines, LaterFileRedefinesAName) {
    useSymbolFile("KingSymbol: \"K\"\nQueenSymbol: \"Q\"\n");
    // The std::string makes EXPECT_EQ compare characters; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(std::string(symbolText(KingSymbol)), "K");
    // Unlike useSymbolFile, this adds to the present table: KingSymbol is replaced and QueenSymbol
    // keeps its text.
    readSymbolText("KingSymbol: \"Koenig\"\n");
    EXPECT_EQ(std::string(symbolText(KingSymbol)), "Koenig");
    EXPECT_EQ(std::string(symbolText(QueenSymbol)), "Q");
}

TEST(SymbolFileLines, WithoutTheBuiltInNamesEveryDefinitionWarns) {
    // Blanks the names along with the texts, so no name can match. The table is global and stays
    // blank after this test; later tests that look up texts call useSymbolFile first.
    symbolTable = SymbolTable{};
    testing::internal::CaptureStderr();
    readSymbolText("KingSymbol: \"K\"\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: KingSymbol not a known chess symbol name\n");
    EXPECT_EQ(textOf(KingSymbol), "(none)");
}

TEST(SymbolValue, SkipsWhiteSpaceAndTakesTheFirstCharacterAsDelimiter) {
    EXPECT_STREQ(parseSymbolValue(" \t\v\f\r\"x\"\n"), "x");
    EXPECT_STREQ(parseSymbolValue("\n"), "");
    EXPECT_STREQ(parseSymbolValue(""), "");
    // The byte 0xB0 is negative where char is signed. It must still be taken as the delimiter and
    // found again at the end.
    EXPECT_STREQ(parseSymbolValue(" \xB0\x41\xB0"), "A");
}

TEST(SymbolText, EmptyTextIsValid) {
    useSymbolFile("KingSymbol:\n");
    EXPECT_STREQ(symbolText(KingSymbol), "");
    EXPECT_EQ(isError(), 0);
}

// A slot without text is fatal, unlike an empty text. The message shows the slot number in octal:
// 144 is 64 + 32 + 4 = 100, the value of IncheckSymbol.
TEST(SymbolText, SlotWithoutTextEndsTheRun) {
    useSymbolFile("KingSymbol: \"K\"\n");
    setErrorGame(nullptr, nullptr, 12);
    // While the trap lives, ending the run throws RunEnded, so the test program survives and can
    // check the status.
    EndRunTrap trap;
    for (SymbolSlot slot : {SymbolSlot{IncheckSymbol}, SymbolSlot{0}}) {
        testing::internal::CaptureStderr();
        try {
            symbolText(slot);
            ADD_FAILURE() << "slot " << slot << " returned";
        } catch (const RunEnded &end) {
            EXPECT_EQ(end.status, 1);
        }
        const std::string expected = slot == IncheckSymbol
                                         ? "\nGame     12: [ 26] Unknown symbol (ASCII octal 144)"
                                         : "\nGame     12: [ 26] Unknown symbol (ASCII octal 0)";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    }
    // These slots must end the run as well instead of returning a text. Their message is not
    // compared; capturing keeps it out of the test output.
    for (SymbolSlot slot : {SymbolSlot{-1}, SymbolSlot{130}}) {
        testing::internal::CaptureStderr();
        EXPECT_THROW(symbolText(slot), RunEnded);
        testing::internal::GetCapturedStderr();
    }
    // The game number is global state and would otherwise appear in the messages of later tests.
    setErrorGame(nullptr, nullptr, 0);
}

TEST(CharSymbols, GridHas82RowsAndTheListedQuirks) {
    int rows = 0;
    // Slot 0 in the grid means that the byte has no row, so only nonzero entries are counted.
    for (SymbolSlot slot : charSymbols) rows += slot != 0;
    EXPECT_EQ(rows, 82);
    // Byte & 0x7F indexes the grid.
    EXPECT_EQ(charSymbols[0x80 & 0x7F], Cedille_C);
    // Three bytes share one symbol: 0x94, 0x9E and 0xE1 mask to 0x14, 0x1E and 0x61.
    EXPECT_EQ(charSymbols[0x94 & 0x7F], German_S);
    EXPECT_EQ(charSymbols[0x9E & 0x7F], German_S);
    EXPECT_EQ(charSymbols[0xE1 & 0x7F], German_S);
    EXPECT_EQ(charSymbols[0xAC & 0x7F], QueenSymbol);
    EXPECT_EQ(charSymbols[0xB0 & 0x7F], Etc);
    EXPECT_EQ(charSymbols[0xBA & 0x7F], 0);
    EXPECT_EQ(charSymbols[0xC7 & 0x7F], BetterIs);
    EXPECT_EQ(charSymbols[0xDF & 0x7F], DevelopmentAdvantage);
    EXPECT_EQ(charSymbols[0xFE & 0x7F], NextLine);
    EXPECT_EQ(charSymbols[0xFF & 0x7F], 0);
}

// Gives texts to five symbols only. The others keep their names but have no text, which the last
// test needs. Failed lookups leave an error in global state, so it is cleared after each test.
class CharSymbolTextTest : public testing::Test {
  protected:
    void SetUp() override {
        useSymbolFile("Umlaut_u: \"ue\"\nGrave_e: \"e\"\nGerman_S: \"ss\"\nWithIdea: \"->\"\n"
                      "Etc: \"etc\"\n");
    }
    void TearDown() override { clearError(); }
};

// The top bit is masked off, so 0x81 and 0x01 find the same row, as do 0xB0 and 0x30.
TEST_F(CharSymbolTextTest, StoredBytesAndControlBytes) {
    const struct {
        int byte;
        const char *text;
    } cases[] = {{0x81, "ue"}, {0x01, "ue"}, {0x0A, "e"},   {0x14, "ss"},
                 {0x1E, "ss"}, {0xE1, "ss"}, {0xB0, "etc"}, {0x30, "etc"}};
    for (const auto &c : cases) {
        EXPECT_STREQ(charSymbolText(static_cast<int16_t>(c.byte)), c.text) << c.byte;
        EXPECT_EQ(isError(), 0) << c.byte;
    }
}

// A byte without a row is a recoverable error: the result is the empty text and the run goes on.
// The error keeps the whole byte, 0xBA and not the masked 0x3A.
TEST_F(CharSymbolTextTest, ByteWithoutRowLeavesError26) {
    for (int byte : {0xFF, 0x1B, 0x1C, 0x1D, 0x1F, 0xBA}) {
        clearError();
        EXPECT_STREQ(charSymbolText(static_cast<int16_t>(byte)), "") << byte;
        EXPECT_EQ(errorState.code, ErrorSymbol) << byte;
        EXPECT_EQ(errorState.symbol, byte);
    }
    clearError();
    charSymbolText(0xFF);
    // Set after the error arose: the report still shows game 3. Octal 377 is the byte 0xFF.
    setErrorGame(nullptr, nullptr, 3);
    testing::internal::CaptureStderr();
    reportError(stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nGame      3: [ 26] Unknown symbol (ASCII octal 377)");
    setErrorGame(nullptr, nullptr, 0);
}

TEST_F(CharSymbolTextTest, ConvertText) {
    std::string buffer = "old contents";
    // The result replaces the old buffer contents. The byte 0x04 is dropped without an error, and
    // 0x7F gives the WithIdea text although its grid entry is 0, so convertText must treat both
    // apart from the grid.
    EXPECT_STREQ(convertText("a\x04z", buffer), "az");
    EXPECT_STREQ(convertText("M\x7F.", buffer), "M->.");
    EXPECT_STREQ(convertText("M\x01ller", buffer), "Mueller");
    EXPECT_STREQ(convertText("M\x81ller \x0A", buffer), "Mueller e");
    EXPECT_STREQ(convertText("", buffer), "");
    EXPECT_EQ(isError(), 0);

    // The unknown byte is left out and conversion continues behind it; the caller learns of it
    // through the error state.
    EXPECT_STREQ(convertText("x\xFFy", buffer), "xy");
    EXPECT_EQ(errorState.code, ErrorSymbol);
    EXPECT_EQ(errorState.symbol, 0xFF);
}

TEST_F(CharSymbolTextTest, ConvertedTextIsNeverCut) {
    readSymbolText("Umlaut_u: \"" + std::string(40, 'u') + "\"\n");
    std::string buffer;
    const std::string stored(63, '\x81');
    // 63 stored bytes of 40 letters each need 2520 characters, so the buffer must grow with the
    // texts and not with the stored length.
    EXPECT_EQ(std::string(convertText(stored.c_str(), buffer)), std::string(63 * 40, 'u'));
}

TEST_F(CharSymbolTextTest, ConvertTextEndsTheRunForARowWithoutText) {
    std::string buffer;
    EndRunTrap trap;
    testing::internal::CaptureStderr();
    // The octal 105 in the message is slot 69, not the stored byte 0x82, which would be octal 202.
    EXPECT_THROW(convertText("\x82", buffer), RunEnded); // Acute_e has no text here
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unknown symbol (ASCII octal 105)"),
              std::string::npos);
}

} // namespace
