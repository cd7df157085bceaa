// Every writer reports a full disk with a fatal message and status 1.
#include "faults.h"
#include "fixture/builder.h"
#include "support/runner.h"
#include "writers_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct WriterCase {
    const char *program;
    std::vector<std::string> options; // before -append out src
};

class WriterOnFullDisk : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterOnFullDisk, EndsWithStatusOneNamingTheFile) {
    TempDir dir;
    fixture::writeDatabase(dir.file("src"), {{.players = "Morphy-Anderssen",
                                              .year = 1858,
                                              .result = fixture::WhiteWins,
                                              .moves = "e2e4 e7e5 g1f3"},
                                             {.players = "Steinitz-Lasker",
                                              .year = 1894,
                                              .result = fixture::BlackWins,
                                              .moves = "d2d4 d7d5"}});
    for (const char *full : {"out.cbf", "out.cbi"}) {
        // The pass before may have left out.cbf as a link to /dev/full; this drops the link
        // itself, since writing through it would fail.
        std::filesystem::remove(dir.file("out.cbf"));
        std::filesystem::remove(dir.file("out.cbi"));
        // Two slots of 1 make an empty database: 1 - 1 = 0 games and a data end of 1 - 0 - 1 = 0,
        // matching the empty game file. The length 8 is needed because the text starts with a NUL.
        writeFile(dir.file("out.cbi"), std::string("\0\0\0\1\0\0\0\1", 8));
        writeFile(dir.file("out.cbf"), "");

        RunSetup setup;
        setup.cwd = dir.path();
        setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
        // The game file on a full disk; the index (which must be read first, and /dev/full
        // reads as a count slot of 0) fails every write as on a full disk.
        if (std::string(full) == "out.cbf") {
            // create_symlink fails on an existing name, so the empty file just written has to go
            // first.
            std::filesystem::remove(dir.file(full));
            std::filesystem::create_symlink("/dev/full", dir.file(full));
        } else {
            setup = writers::withFault(setup, {.files = full, .at = 1, .action = "fail"});
        }
        std::vector<std::string> args = GetParam().options;
        args.insert(args.end(), {"-append", "out", "src"});
        RunResult r = runProgram(binPath(GetParam().program), args, setup);
        EXPECT_EQ(r.status, 1) << full << ": " << r.err;
        // Only the end of the error output is compared, so other messages may precede it. The size
        // check must come before substr: with a shorter output the unsigned subtraction would wrap
        // and substr would throw.
        std::string tail = std::string("Fatal: Could not write to file ") + full + "\n";
        ASSERT_GE(r.err.size(), tail.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail) << r.err;
    }
}

// The program name becomes the test's suffix, as in "/zksort". These names must be unique, so a
// second case for one program needs another naming scheme.
INSTANTIATE_TEST_SUITE_P(Writers, WriterOnFullDisk,
                         ::testing::Values(WriterCase{"zkmerge", {}}, WriterCase{"zkclean", {}},
                                           WriterCase{"zksort", {"-year"}}),
                         [](const auto &info) { return std::string(info.param.program); });

// A new pair whose empty index cannot be written or synced is no database: the run removes the
// two files it made, so that the same -dump can be run again.
class FailedCreate : public ::testing::TestWithParam<const char *> {};

TEST_P(FailedCreate, LeavesNoPairAndTheRetryWorks) {
    TempDir dir;
    const std::vector<fixture::GameDescription> games = {writers::simpleGame("Morphy-Anderssen")};
    fixture::writeDatabase(dir.file("src"), games);
    RunSetup setup = writers::inDirectory(dir);
    RunResult r = runProgram(
        binPath("zkmerge"), {"-dump", "out", "src"},
        writers::withFault(setup, {.files = "out.cbi", .on = GetParam(), .action = "fail"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Fatal: Could not write to file out.cbi\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.cbi")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.cbf")));

    RunResult retry = runProgram(binPath("zkmerge"), {"-dump", "out", "src"}, setup);
    EXPECT_EQ(retry.status, 0) << retry.err;
    EXPECT_EQ(writers::readStoredDatabase(dir.file("out")).records, writers::recordsOf(games, {1}));
}

INSTANTIATE_TEST_SUITE_P(EmptyIndex, FailedCreate, ::testing::Values("write", "sync"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
