/*
 * Checks how a place name is taken from a game's source text. placeFromSource tries fixed rules
 * first, then cuts a text without a blank at a digit or bracket, and only for the rest consults
 * the table from "places.def", falling back to the first word. The table is loaded at the first
 * lookup that needs it and stays in the global placeTable, so the tests drop it before and after
 * each run. The file is sought in the working directory, then through ZEMLOKDIR.
 */
#include "games/places.h"

#include "games_helpers.h"
#include "support/endrun.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PlaceCase {
    const char *source;
    const char *place;
};

// Each test works in a fresh directory (without "places.def" unless it writes one) with
// ZEMLOKDIR unset and no table loaded.
class Places : public ::testing::Test {
  protected:
    // The order of these members matters: the directory must exist before workIn enters it, and as
    // members are destroyed in reverse, it is left again before it goes.
    TempDir dir;
    gamestest::WorkIn workIn{dir.path()};
    gamestest::SupportDir supportDir{std::nullopt};

    void SetUp() override {
        gamestest::useTestSymbols();
        gamestest::forgetPlaceTable();
        clearError();
    }
    void TearDown() override { gamestest::forgetPlaceTable(); }

    void check(const std::vector<PlaceCase> &cases) {
        for (const PlaceCase &c : cases) {
            std::string argument = c.source;
            EXPECT_STREQ(placeFromSource(argument.c_str()), c.place) << '"' << c.source << '"';
            // The lookup must leave the caller's text unchanged, although it converts characters
            // and trims.
            EXPECT_EQ(argument, c.source);
        }
    }
};

TEST_F(Places, FixedRulesAndTextsWithoutBlankNeverLoadTheTable) {
    // There is no "places.def" here, so a lookup that went as far as the table would end the run.
    // "1990" is cut at its first character and gives an empty place.
    check({
        {"2 BL 1990", "BRD tt"},
        {"2-BL", "BRD tt"},
        {"2_BL Nord", "BRD tt"},
        {"2. BL", "BRD tt"},
        {"2.BL-Sued", "BRD tt"},
        {"2BL", "BRD tt"},
        {"BL 1995", "BRD tt"},
        {"BL-8990", "BRD tt"},
        {"BL8990", "BRD tt"},
        {"Bundesliga 1990", "BRD tt"},
        {"Germany_Bundesliga", "BRD tt"},
        {"  Wijk aan Zee 1990", "Wijk aan Zee"},
        {"Wijk_aan_Zee", "Wijk aan Zee"},
        // No blank after the translation: cut at the first of "([*<", a digit or a blank.
        {"Moscow1956", "Moscow"},
        {"Hastings(9)", "Hastings"},
        {"London[ENG]", "London"},
        {"Linares*", "Linares"},
        {"Tilburg<m>", "Tilburg"},
        {"Wijk", "Wijk"},
        {"BL", "BL"},
        {"2B", ""},
        {"1990", ""},
        {"Lone", "Lone"},
        {"M\x81nchen1900", "Muenchen"},
        {"", ""},
        {" \t ", ""},
    });
    EXPECT_EQ(placeTable, nullptr);
    EXPECT_EQ(isError(), 0);
}

TEST_F(Places, TableEntriesInFileOrderElseTheFirstWord) {
    // Blanks and tabs around an entry are removed on loading. "San" stands before "San Sebastian"
    // and matches first, so a longer name has to precede its own beginning in the file.
    writeFile(dir.file("places.def"),
              "New York\n  Reggio Emilia \t\nSan\nSan Sebastian\nM\x81nchen\n");
    // Hyphens in the source count as blanks, so "Reggio-Emilia" finds its entry. The source
    // "M\x81nchen 1900" becomes "Muenchen 1900", which the unconverted entry does not match, and
    // so yields its first word.
    check({
        {"New York 1924", "New York"},
        {"Reggio-Emilia 1991", "Reggio Emilia"},
        {"San Sebastian 1911", "San"},
        {"Saint Louis 2012", "Saint"},
        // An entry longer than the text never matches.
        {"New Y", "New"},
        {"Lugano:1968", "Lugano"},
        // The table holds the stored text as written; the source is converted first.
        {"M\x81nchen 1900", "Muenchen"},
        {"Tal_Memorial", "Tal"},
        {"Zuerich 1953 (3)", "Zuerich"},
    });
    ASSERT_NE(placeTable, nullptr);
    EXPECT_EQ(placeTable->entries, (std::vector<std::string>{"New York", "Reggio Emilia", "San",
                                                             "San Sebastian", "M\x81nchen"}));
}

TEST_F(Places, TableEntryIsReturnedItself) {
    writeFile(dir.file("places.def"), "New York\n");
    const char *place = placeFromSource("New York 1924");
    ASSERT_NE(placeTable, nullptr);
    // The result points into the table, so it stays usable only as long as the table does.
    EXPECT_EQ(place, placeTable->entries[0].c_str());
    // Later lookups leave it alone, and a changed file is not read again.
    writeFile(dir.file("places.def"), "Nowhere\n");
    EXPECT_STREQ(placeFromSource("Paris 1900"), "Paris");
    EXPECT_STREQ(placeFromSource("New York 1927"), "New York");
    EXPECT_STREQ(place, "New York");
}

TEST_F(Places, EmptyLineMatchesEveryText) {
    writeFile(dir.file("places.def"), "Linares\n\nMoscow\n");
    // An empty line becomes an empty entry, which is the beginning of any text. Entries after it
    // are out of reach: "Moscow 1925" gets the empty place, while "Moscow1925" has no blank and
    // skips the table.
    check({
        {"Linares 1993", "Linares"},
        {"Moscow 1925", ""},
        {"Moscow1925", "Moscow"},
    });
}

TEST_F(Places, EmptyFileGivesTheFirstWord) {
    writeFile(dir.file("places.def"), "");
    check({{"New York 1924", "New"}});
    // A loaded but empty table is not null, which tells it apart from one not loaded yet.
    ASSERT_NE(placeTable, nullptr);
    EXPECT_TRUE(placeTable->entries.empty());
}

TEST_F(Places, LongLinesAreReadInPiecesOf99Characters) {
    std::string a98(98, 'a'), b99(99, 'b'), c150(150, 'c'), d198(198, 'd');
    writeFile(dir.file("places.def"), a98 + "\n" + b99 + "\n" + c150 + "\n" + d198 + "\nlast");
    loadPlaceTable();
    ASSERT_NE(placeTable, nullptr);
    // The line end counts towards the 99 characters. 98 letters and their line end fit in one
    // piece; 99 letters fill it, and the line end left over makes an empty entry. 150 letters
    // split into 99 and 51, and 198 into two full pieces and an empty one.
    EXPECT_EQ(placeTable->entries,
              (std::vector<std::string>{a98, b99, "", c150.substr(0, 99), c150.substr(99),
                                        d198.substr(0, 99), d198.substr(99), "", "last"}));
}

TEST_F(Places, PieceBoundaryCanSplitAnEntryAndItsBlanks) {
    // 97 characters, two blanks, "x": the first piece ends with the blanks, which go.
    std::string line = std::string(97, 'p') + "  x";
    writeFile(dir.file("places.def"), line + "\n");
    loadPlaceTable();
    EXPECT_EQ(placeTable->entries, (std::vector<std::string>{std::string(97, 'p'), "x"}));
}

TEST_F(Places, FoundThroughZemlokdir) {
    TempDir support;
    writeFile(support.file("places.def"), "New York\n");
    // The value carries its own closing slash. This object goes before the fixture's supportDir,
    // so the variable is unset again first and then gets its earlier value.
    gamestest::SupportDir prefix{support.path() + "/"};
    check({{"New York 1924", "New York"}});
}

TEST_F(Places, PlainNameComesBeforeZemlokdir) {
    TempDir support;
    writeFile(support.file("places.def"), "New\n");
    writeFile(dir.file("places.def"), "New York\n");
    gamestest::SupportDir prefix{support.path() + "/"};
    // "New" would show that the file in the support directory had been used.
    check({{"New York 1924", "New York"}});
}

TEST_F(Places, PendingErrorOfTheCallerStaysWhenTheFileOpens) {
    writeFile(dir.file("places.def"), "New York\n");
    // An error pending from earlier work must survive a successful load, so loading may not clear
    // the error state.
    setError(ErrorResult);
    EXPECT_STREQ(placeFromSource("New York 1924"), "New York");
    EXPECT_EQ(errorState.code, ErrorResult);
    clearError();
}

TEST_F(Places, MissingFileEndsTheRunAtTheFirstLookupThatNeedsIt) {
    TempDir elsewhere; // ZEMLOKDIR names a directory without the file
    gamestest::SupportDir prefix{elsewhere.path() + "/"};
    // These need no table, so the missing file does them no harm.
    check({{"Moscow1956", "Moscow"}, {"Wijk aan Zee", "Wijk aan Zee"}, {"2 BL", "BRD tt"}});
    // While this object lives, the end of the run arrives as a RunEnded exception instead of
    // stopping the test program.
    CatchEndRun catcher;
    testing::internal::CaptureStderr();
    // -1 stays if the lookup returns normally, so it cannot be confused with the expected status
    // 1.
    int status = -1;
    try {
        placeFromSource("New York 1924");
    } catch (const RunEnded &ended) {
        status = ended.status;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nFatal [  5]: Could not open file for reading (places.def)");
    EXPECT_EQ(status, 1);
    // The failed load leaves no half-made table behind.
    EXPECT_EQ(placeTable, nullptr);
}

} // namespace
