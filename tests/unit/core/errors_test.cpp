/*
 * Checks how a recorded error becomes a printed message and whether it ends the run. The code and
 * its context (game, file name, symbol) sit in one shared error state: the context setters and
 * setError fill it, and reportError prints the text and clears the code. Fatal codes then end the
 * run, which CatchEndRun turns into a RunEnded exception, so a catcher must be alive before such a
 * report. The context outlives the report and carries over to later errors.
 */
#include "core/errors.h"
#include "database/cbase.h"
#include "support/endrun.h"

#include <gtest/gtest.h>

namespace {

struct MessageCase {
    int16_t code;
    const char *expected;
};

class ErrorMessages : public ::testing::TestWithParam<MessageCase> {};

// All the context is set for each code, and the expected text shows which part that code uses: the
// game number, the file name, the count of games or the symbol.
TEST_P(ErrorMessages, PrintsTheNumberedText) {
    CBase base;
    base.games = 12;
    setErrorGame(&base, nullptr, 42);
    setErrorName("name.cbi");
    // An octal literal: 0201 is 129 in decimal, and the message for code 26 prints it in octal
    // again, as 201.
    setErrorSymbol(0201);
    setError(GetParam().code);
    CapturedStream out;
    CatchEndRun catcher;
    // Only fatal codes throw. Their text must already be written and their code cleared by then,
    // as both checks below apply to them too.
    try {
        reportError(out.stream());
    } catch (const RunEnded &) {
    }
    EXPECT_EQ(out.text(), GetParam().expected);
    EXPECT_EQ(isError(), 0);
}

// Codes 7, 9 and 13 share one text and differ only in the number shown. Codes 8, 10, 11 and 12
// have no row. 0 and 27 lie just outside the range 1 to 26 and give the internal error text.
INSTANTIATE_TEST_SUITE_P(
    AllCodes, ErrorMessages,
    ::testing::Values(
        MessageCase{1, "\nGame     42: [  1] Incorrect checksum (alien data)"},
        MessageCase{2, "\nFatal [  2]: Could not create file (name.cbi)"},
        MessageCase{3, "\nFatal [  3]: Could not overwrite existing file (name.cbi)"},
        MessageCase{4, "\nFatal [  4]: Could not open file for writing (name.cbi)"},
        MessageCase{5, "\nFatal [  5]: Could not open file for reading (name.cbi)"},
        MessageCase{6, "\nGame     42: [  6] Game number out of range (12 in base)"},
        MessageCase{7, "\nGame     42: [  7] Could not extract game header (data error)"},
        MessageCase{9, "\nGame     42: [  9] Could not extract game header (data error)"},
        MessageCase{13, "\nGame     42: [ 13] Could not extract game header (data error)"},
        MessageCase{14, "\nFatal [ 14]: Unexpected end-of-file"},
        MessageCase{15, "\nGame     42: [ 15] Illegal result in game"},
        MessageCase{16, "\nGame     42: [ 16] Variation seen that should not be there"},
        MessageCase{17, "\nGame     42: [ 17] Cannot interpret all moves of the game (data error)"},
        MessageCase{18, "\nGame     42: [ 18] Incorrect move count in game"},
        MessageCase{19, "\nGame     42: [ 19] Comment not properly terminated"},
        MessageCase{20, "\nGame     42: [ 20] Format error in annotations"},
        MessageCase{21, "\nGame     42: [ 21] Unknown move evalution"},
        MessageCase{22, "\nGame     42: [ 22] Unknown position evaluation"},
        MessageCase{23, "\nGame     42: [ 23] Unknown additional evaluation"},
        MessageCase{24, "\nGame     42: [ 24] Unknown character in name ``name.cbi''"},
        MessageCase{25, "\nGame     42: [ 25] Unknown piece (internal error)"},
        MessageCase{26, "\nGame     42: [ 26] Unknown symbol (ASCII octal 201)"},
        MessageCase{0, "\n** Internal error: Incorrect error code (0)"},
        MessageCase{27, "\n** Internal error: Incorrect error code (27)"}));

TEST(ErrorState, FatalCodesEndTheRunAndOthersDoNot) {
    CatchEndRun catcher;
    CapturedStream out;
    // One catcher serves the whole loop, so the run can be ended and caught several times.
    for (int16_t code = 1; code <= 26; ++code) {
        setError(code);
        bool ended = false;
        try {
            reportError(out.stream());
        } catch (const RunEnded &e) {
            ended = true;
            EXPECT_EQ(e.status, 1);
        }
        // The fatal codes are the four file errors, 2 to 5, and the unexpected end of file, 14;
        // they end with status 1.
        bool fatal = code >= 2 && code <= 5;
        fatal = fatal || code == 14;
        EXPECT_EQ(ended, fatal) << "code " << code;
    }
}

// Only one code is held, so ErrorResult replaces ErrorMoves and a single message comes out. Code
// 15 is not fatal, hence no catcher.
TEST(ErrorState, LaterCodeReplacesEarlierAndContextSurvivesReport) {
    CBase base;
    setErrorGame(&base, nullptr, 7);
    setError(ErrorMoves);
    setError(ErrorResult);
    CapturedStream out;
    reportError(out.stream());
    EXPECT_EQ(out.text(), "\nGame      7: [ 15] Illegal result in game");
    EXPECT_EQ(isError(), 0);
    EXPECT_EQ(errorState.gameNumber, 7);
    EXPECT_EQ(errorState.database, &base);
    // base is local to this test, so the shared state must let go of its address before the test
    // returns.
    setErrorGame(nullptr, nullptr, 0);
}

} // namespace
