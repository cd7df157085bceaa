// A text output that cannot be written is a failure, never a success.
#include "support/runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Needed by the utilities that load ascii.sym at start. The tests that create files add a working
// directory of their own.
RunSetup withSupportFiles() {
    RunSetup setup;
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    return setup;
}

TEST(WriteFailure, FullStandardOutputEndsWithStatusOne) {
    RunSetup setup = withSupportFiles();
    // This Linux device opens normally but fails each write for lack of space. With buffered
    // output the error may surface only at a flush, so a program that ignores the flush or close
    // result would end with 0.
    setup.stdoutPath = "/dev/full";
    for (const char *program : {"zkpgn", "zkstats", "zklist", "zklatex"}) {
        RunResult r = runProgram(binPath(program), {sourcePath("examples/classics")}, setup);
        EXPECT_EQ(r.status, 1) << program;
        // A search, not a comparison, because the utilities may also report on the database there.
        EXPECT_NE(r.err.find("Fatal: Could not write to standard output\n"), std::string::npos)
            << program << ": " << r.err;
    }
}

TEST(WriteFailure, FullOutputFileEndsWithStatusOneNamingTheFile) {
    RunSetup setup = withSupportFiles();
    for (const char *program : {"zkpgn", "zkstats", "zklist", "zklatex"}) {
        RunResult r = runProgram(binPath(program),
                                 {"-output", "/dev/full", sourcePath("examples/classics")}, setup);
        EXPECT_EQ(r.status, 1) << program;
        EXPECT_NE(r.err.find("Fatal: Could not write to file /dev/full\n"), std::string::npos)
            << program << ": " << r.err;
    }
}

TEST(WriteFailure, ReplacedOutputFileIsCheckedWhenClosed) {
    TempDir dir;
    RunSetup setup = withSupportFiles();
    setup.cwd = dir.path();
    // The games go to the full device, and the output is switched only afterwards. The file open
    // at the end has no error of its own, so the failure must be noticed when the first one is
    // replaced.
    RunResult r = runProgram(
        binPath("zkpgn"),
        {"-output", "/dev/full", sourcePath("examples/classics"), "-output", "second.pgn"}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Fatal: Could not write to file /dev/full\n"), std::string::npos) << r.err;
}

} // namespace

namespace {

// Standard error cannot carry a message about itself: the exit status alone tells.
TEST(WriteFailure, FullStandardErrorEndsWithStatusOne) {
    TempDir dir;
    RunSetup setup = withSupportFiles();
    // The relative names merged and games.pgn below then land in the temporary directory.
    setup.cwd = dir.path();
    setup.stderrPath = "/dev/full";
    const std::string classics = sourcePath("examples/classics");
    struct Case {
        const char *program;
        std::vector<std::string> args;
    };
    // Each run reports its database on standard error, so each has something to lose. zkpgn sends
    // its games to a file to keep standard output out of the test.
    const std::vector<Case> cases = {
        {"zkverify", {classics}},
        {"zkmerge", {"-dump", "merged", classics}},
        {"zkpgn", {"-output", "games.pgn", classics}},
    };
    for (const Case &c : cases) {
        RunResult r = runProgram(binPath(c.program), c.args, setup);
        EXPECT_EQ(r.status, 1) << c.program;
    }
}

// A run that writes nothing to standard error ends normally even when writing there would fail.
TEST(WriteFailure, UnusedFullStandardErrorIsNoFailure) {
    RunSetup setup = withSupportFiles();
    setup.stderrPath = "/dev/full";
    for (const char *program : {"zkpgn", "zkverify", "zkmerge"}) {
        // Without arguments nothing is printed, so the status must depend on a failed write and
        // not on where standard error points.
        RunResult r = runProgram(binPath(program), {}, setup);
        EXPECT_EQ(r.status, 0) << program;
    }
}

} // namespace
