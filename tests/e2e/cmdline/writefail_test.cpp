// A text output that cannot be written is a failure, never a success.
#include "support/runner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

RunSetup withSupportFiles() {
    RunSetup setup;
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    return setup;
}

TEST(WriteFailure, FullStandardOutputEndsWithStatusOne) {
    RunSetup setup = withSupportFiles();
    setup.stdoutPath = "/dev/full";
    for (const char *program : {"zkpgn", "zkstats", "zklist", "zklatex"}) {
        RunResult r = runProgram(binPath(program), {sourcePath("examples/classics")}, setup);
        EXPECT_EQ(r.status, 1) << program;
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
    RunResult r = runProgram(
        binPath("zkpgn"),
        {"-output", "/dev/full", sourcePath("examples/classics"), "-output", "second.pgn"}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Fatal: Could not write to file /dev/full\n"), std::string::npos) << r.err;
}

} // namespace
