// A read of a database file that fails (a device error, not a file that ends early) ends the
// run of every program with a fatal message naming the file and status 1; no game is taken
// for damaged and left out on the way.
#include "faults.h"
#include "fixture/generate.h"
#include "support/runner.h"
#include "support/slots.h"
#include "writers_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using writers::Fault;
using writers::withFault;

struct ReaderCase {
    const char *name;
    std::vector<std::string> args; // program, then options before the database src
    bool writes;                   // creates the database out
};

class FailedRead : public ::testing::TestWithParam<ReaderCase> {
  protected:
    static std::unique_ptr<TempDir> sources;
    static void SetUpTestSuite() {
        sources = std::make_unique<TempDir>();
        fixture::generateDatabase(sources->file("src"), 2500, 21);
    }
    static void TearDownTestSuite() { sources.reset(); }

    TempDir dir;
    void SetUp() override { writers::copyDatabase(sources->file("src"), dir.file("src")); }
    RunResult run(const RunSetup &setup) {
        std::vector<std::string> args(GetParam().args.begin() + 1, GetParam().args.end());
        args.push_back("src");
        std::filesystem::remove(dir.file("out.cbi"));
        std::filesystem::remove(dir.file("out.cbf"));
        return runProgram(binPath(GetParam().args[0]), args, setup);
    }
    // The games copied before the failure are not listed (their bytes may be in the game file).
    void expectEmptyOutput() {
        if (!GetParam().writes) return;
        EXPECT_EQ(readFile(dir.file("out.cbi")), slotBytes({1, 1}));
    }
};

std::unique_ptr<TempDir> FailedRead::sources;

TEST_P(FailedRead, OfTheGameFileInTheMiddleOfTheRunEndsIt) {
    RunSetup setup = writers::inDirectory(dir);
    std::vector<std::string> args(GetParam().args.begin() + 1, GetParam().args.end());
    args.push_back("src");
    long calls = writers::countCalls(binPath(GetParam().args[0]), args, setup, "src.cbf", "read",
                                     dir.file("calls"));
    ASSERT_GE(calls, 4);
    RunResult r = run(
        withFault(setup, {.files = "src.cbf", .on = "read", .at = calls / 2, .action = "fail"}));
    EXPECT_EQ(r.status, 1);
    const std::string ending = "\nFatal: Could not read from file src.cbf\n";
    ASSERT_GE(r.err.size(), ending.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - ending.size()), ending)
        << r.err.substr(r.err.size() > 400 ? r.err.size() - 400 : 0);
    EXPECT_EQ(r.err.find("Game "), std::string::npos) << "a game was taken for damaged";
    expectEmptyOutput();
}

TEST_P(FailedRead, OfTheIndexEndsTheRunBeforeAnyGame) {
    // The first read takes the count slot; the second, the entries.
    for (long at : {1, 2}) {
        RunResult r =
            run(withFault(writers::inDirectory(dir),
                          {.files = "src.cbi", .on = "read", .at = at, .action = "fail"}));
        EXPECT_EQ(r.status, 1) << at;
        EXPECT_EQ(r.err, "\nFatal: Could not read from file src.cbi\n") << at;
        expectEmptyOutput();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FailedRead,
    ::testing::Values(ReaderCase{"Stats", {"zkstats"}, false},
                      ReaderCase{"List", {"zklist"}, false},
                      ReaderCase{"Names", {"zknames", "-names", "names.txt"}, false},
                      ReaderCase{"Verify", {"zkverify"}, false},
                      ReaderCase{"Latex", {"zklatex"}, false}, ReaderCase{"Pgn", {"zkpgn"}, false},
                      ReaderCase{"Sort", {"zksort", "-dump", "out", "-white", "0"}, true},
                      ReaderCase{"Clean", {"zkclean", "-dump", "out"}, true},
                      ReaderCase{"Merge", {"zkmerge", "-dump", "out"}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The index of a database opened for appending: the run ends before anything is written.
TEST(FailedReadOfTheOutput, IndexEndsTheRunAndLeavesThePair) {
    TempDir dir;
    fixture::writeDatabase(dir.file("src"), {writers::simpleGame("Morphy-Anderssen")});
    fixture::writeDatabase(dir.file("out"), {writers::simpleGame("Steinitz-Lasker"),
                                             writers::simpleGame("Tal-Botvinnik")});
    std::string cbi = readFile(dir.file("out.cbi"));
    std::string cbf = readFile(dir.file("out.cbf"));
    // The first read takes the count slot.
    RunResult r =
        runProgram(binPath("zkmerge"), {"-append", "out", "src"},
                   withFault(writers::inDirectory(dir),
                             {.files = "out.cbi", .on = "read", .at = 1, .action = "fail"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nFatal: Could not read from file out.cbi\n");
    EXPECT_EQ(readFile(dir.file("out.cbi")), cbi);
    EXPECT_EQ(readFile(dir.file("out.cbf")), cbf);
}

// A support file is read as a whole or not at all: a read that fails (a directory where the
// file is expected, a failing disk) ends the run as a failed database read does, and is never
// taken for the end of the file.
struct SupportCase {
    const char *name;
    std::vector<std::string> args; // program, then its arguments
    const char *directory;         // made a directory in the working directory
    std::string err;               // all of standard error
};

class UnreadableSupportFile : public ::testing::TestWithParam<SupportCase> {};

TEST_P(UnreadableSupportFile, EndsTheRunNamingTheFile) {
    TempDir dir;
    fixture::writeDatabase(dir.file("src"),
                           {writers::simpleGame("Capablanca-Lasker", "New York 1924", 1924)});
    std::filesystem::create_directory(dir.file(GetParam().directory));
    std::vector<std::string> args(GetParam().args.begin() + 1, GetParam().args.end());
    RunResult r = runProgram(binPath(GetParam().args[0]), args, writers::inDirectory(dir));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, UnreadableSupportFile,
    ::testing::Values(SupportCase{"Symbols",
                                  {"zkpgn", "-symbols", "dir", "src"},
                                  "dir",
                                  "\nFatal: Could not read from file dir\n"},
                      SupportCase{"Insert",
                                  {"zklatex", "-insert", "dir", "src"},
                                  "dir",
                                  "\nFatal: Could not read from file dir\n"},
                      SupportCase{"Defaults",
                                  {"zklist", "-defaults", "dir", "src"},
                                  "dir",
                                  "\nFatal: Could not read from file dir\n"},
                      SupportCase{"AsciiSym",
                                  {"zkpgn", "src"},
                                  "ascii.sym",
                                  "\nFatal: Could not read from file ascii.sym\n"},
                      SupportCase{"PlacesDef",
                                  {"zknames", "-place", "places.txt", "src"},
                                  "places.def",
                                  "ChessBase database src (1 games)\n"
                                  "\nFatal: Could not read from file places.def\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// A file inserted into LaTeX output whose read fails partway: what was copied stays, as a
// failed run leaves its output, and the run says that the file was not read.
TEST(UnreadableSupportFile, InsertFailingPartwayEndsTheRun) {
    TempDir dir;
    std::string text;
    for (int line = 0; text.size() < 100000; ++line)
        text += "% line " + std::to_string(line) + "\n";
    writeFile(dir.file("big.tex"), text);
    // The first read takes a block of 65536 bytes, the second the rest.
    RunResult r =
        runProgram(binPath("zklatex"), {"-insert", "big.tex"},
                   withFault(writers::inDirectory(dir),
                             {.files = "big.tex", .on = "read", .at = 2, .action = "fail"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nFatal: Could not read from file big.tex\n");
    EXPECT_TRUE(r.out == text.substr(0, 65536)) << r.out.size();
}

} // namespace
