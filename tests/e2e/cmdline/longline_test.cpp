// A command line of any length is read like a short one: options far behind the first
// 32,768 arguments act, and fail, exactly as they do near the front.
#include "support/runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Arguments that change nothing, ahead of the ones that matter.
constexpr size_t FillerCount = 40000;

RunSetup inDirectory(const std::string &cwd) {
    RunSetup setup;
    setup.cwd = cwd;
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    return setup;
}

// filler repeated FillerCount times, then tail.
std::vector<std::string> behindFiller(const std::vector<std::string> &filler,
                                      const std::vector<std::string> &tail) {
    std::vector<std::string> args;
    args.reserve(FillerCount + tail.size());
    while (args.size() < FillerCount) args.insert(args.end(), filler.begin(), filler.end());
    args.insert(args.end(), tail.begin(), tail.end());
    return args;
}

struct Case {
    const char *title;
    const char *program;
    std::vector<std::string> filler; // arguments without effect on this run
    std::vector<std::string> tail;   // the short command line
    int status;
};

TEST(LongCommandLine, OptionsBehindFortyThousandArgumentsActAsOnAShortLine) {
    const std::string db = sourcePath("examples/classics");
    const std::vector<Case> cases = {
        {"generic options", "zkstats", {"-long"}, {"-from", "2", "-to", "3", db}, 0},
        {"generic and own options", "zkverify", {"-verbose", "-nonames"}, {"-names", db}, 0},
        {"notation", "zkpgn", {"-short"}, {"-to", "2", "-long", db}, 0},
        {"writer", "zkmerge", {"-short"}, {"-dump", "merged", "-from", "17", db}, 0},
        {"last option lacks its argument", "zkstats", {"-long"}, {db, "-from"}, 1},
        {"unknown option", "zkstats", {"-long"}, {"-x", db}, 1},
    };
    for (const Case &c : cases) {
        TempDir shortDir;
        TempDir longDir;
        std::vector<std::string> args = behindFiller(c.filler, c.tail);
        ASSERT_GT(args.size() - c.tail.size(), 32768U);
        RunResult expected = runProgram(binPath(c.program), c.tail, inDirectory(shortDir.path()));
        RunResult r = runProgram(binPath(c.program), args, inDirectory(longDir.path()));
        EXPECT_EQ(expected.status, c.status) << c.title << ": " << expected.err;
        EXPECT_EQ(r.status, c.status) << c.title;
        EXPECT_EQ(r.out, expected.out) << c.title;
        EXPECT_EQ(r.err, expected.err) << c.title;
        // The writer's database (nothing for the others) holds the same games.
        EXPECT_EQ(readFile(longDir.file("merged.cbf")), readFile(shortDir.file("merged.cbf")))
            << c.title;
        EXPECT_EQ(readFile(longDir.file("merged.cbi")), readFile(shortDir.file("merged.cbi")))
            << c.title;
    }
}

} // namespace
