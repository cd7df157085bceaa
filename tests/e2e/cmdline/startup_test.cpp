// The symbol table at program start and the options -symbols and -language, run through
// the real programs.
#include "support/languagelisting.h"
#include "support/runner.h"

#include <gtest/gtest.h>

namespace {

// The programs that need ascii.sym at start. zkclean and zkmerge are left out because they run
// without it, which CleanAndMergeNeedNoSymbolFile checks.
const char *const loadingUtilities[] = {"zkstats",  "zklist",  "zknames", "zksort",
                                        "zkverify", "zklatex", "zkpgn"};

// Sets only the working directory; a test that wants ZEMLOKDIR adds it to the returned setup.
RunSetup inEmptyDirectory(const TempDir &dir) {
    RunSetup setup;
    setup.cwd = dir.path();
    return setup;
}

// Even -help, which needs no symbols itself, must give way to the fatal message: the table is
// loaded before the options act.
TEST(Startup, MissingAsciiSymEndsTheRunBeforeHelp) {
    TempDir dir;
    for (const char *utility : loadingUtilities) {
        RunResult run = runProgram(binPath(utility), {"-help"}, inEmptyDirectory(dir));
        EXPECT_EQ(run.err, "Fatal: could not open ``ascii.sym''\n") << utility;
        EXPECT_EQ(run.out, "") << utility;
        EXPECT_EQ(run.status, 1) << utility;
    }
}

TEST(Startup, AsciiSymIsFoundThroughZemlokdir) {
    TempDir dir;
    RunSetup setup = inEmptyDirectory(dir);
    // The empty name leaves just the directory part of the program paths, so the variable points
    // at the files beside the programs while the working directory stays empty.
    setup.env["ZEMLOKDIR"] = binPath("");
    for (const char *utility : loadingUtilities) {
        RunResult run = runProgram(binPath(utility), {"-version"}, setup);
        // rfind with position 0 can match only at the very start, so this is a prefix test that
        // leaves the text after the welcome line open.
        EXPECT_EQ(run.err.rfind("Welcome to Zemlok Archive Tools (ZEMLOK).\n", 0), 0U) << utility;
        EXPECT_EQ(run.status, 0) << utility;
    }
}

TEST(Startup, CleanAndMergeNeedNoSymbolFile) {
    TempDir dir;
    for (const char *utility : {"zkclean", "zkmerge"}) {
        RunResult run = runProgram(binPath(utility), {"-version"}, inEmptyDirectory(dir));
        EXPECT_EQ(run.err.rfind("Welcome", 0), 0U) << utility;
        EXPECT_EQ(run.status, 0) << utility;
    }
}

// With no symbol table loaded, zkclean does not know even KingSymbol, a name that zkstats accepts
// without a warning in KnownLanguageAndSymbolFilesAreAccepted.
TEST(Startup, CleanWarnsAboutEveryDefinitionOfASymbolFile) {
    TempDir dir;
    writeFile(dir.file("mine.sym"), "KingSymbol: \"K\"\n");
    RunResult run =
        runProgram(binPath("zkclean"), {"-symbols", "mine.sym", "-version"}, inEmptyDirectory(dir));
    EXPECT_EQ(run.err.rfind("Warning: KingSymbol not a known chess symbol name\nWelcome", 0), 0U)
        << run.err;
    EXPECT_EQ(run.status, 0);
}

TEST(SymbolOptions, UnknownLanguageListsAndEndsWithStatusOne) {
    // "ger" begins the accepted name "german", so this also pins that a language cannot be
    // abbreviated.
    for (const char *name : {"English", "ger"}) {
        RunResult run = runProgram(binPath("zkpgn"), {"-language", name, "nosuchbase"});
        // Nothing after the option is handled: the database is not looked for.
        EXPECT_EQ(run.err, unknownLanguageText(name));
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 1);
    }
}

TEST(SymbolOptions, KnownLanguageAndSymbolFilesAreAccepted) {
    TempDir dir;
    // Each file brings one warning: one.sym an unknown name behind a known one, two.sym a line
    // without its colon. Their order in the expected text shows that a repeated -symbols reads
    // both files in turn, and that neither warning stops the run.
    writeFile(dir.file("one.sym"), "KingSymbol: \"X\"\nNoSuchSymbol: \"?\"\n");
    writeFile(dir.file("two.sym"), "QueenSymbol \"Y\"\n");
    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = binPath("");
    RunResult run = runProgram(
        binPath("zkstats"),
        {"-language", "german", "-symbols", "one.sym", "-symbols", "two.sym", "-version"}, setup);
    EXPECT_EQ(run.err.rfind("Warning: NoSuchSymbol not a known chess symbol name\n"
                            "Warning: no ``:'' seen on line\n\tQueenSymbol \"Y\"\n\n"
                            "Welcome",
                            0),
              0U)
        << run.err;
    EXPECT_EQ(run.status, 0);
}

// Unlike a bad line inside a symbol file, which only warns, a file that cannot be opened is fatal.
TEST(SymbolOptions, MissingFileOrArgumentEndsTheRun) {
    RunResult run = runProgram(binPath("zkstats"), {"-symbols", "nosuch.sym"});
    EXPECT_EQ(run.err, "Fatal: Cannot open file nosuch.sym\n");
    EXPECT_EQ(run.status, 1);
    // The option stands last on the command line, so nothing is left for it to take as its
    // argument.
    run = runProgram(binPath("zkstats"), {"-symbols"});
    EXPECT_EQ(run.err, "Fatal: Argument required for -symbols\n");
    EXPECT_EQ(run.status, 1);
    run = runProgram(binPath("zkstats"), {"-language"});
    EXPECT_EQ(run.err, "Fatal: Argument required for -language\n");
    EXPECT_EQ(run.status, 1);
}

} // namespace
