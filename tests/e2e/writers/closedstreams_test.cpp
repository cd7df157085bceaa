// A program started with standard descriptors closed (as cron jobs and daemons start them)
// writes its databases and files exactly as with them open: its messages are lost, never
// written into a file it opened.
#include "fixture/generate.h"
#include "support/runner.h"
#include "writers_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ClosedCase {
    const char *name;
    std::vector<int> closed;
};

// One run of a writer; its result is the files named in outputs.
struct Job {
    std::vector<std::string> args;
    std::vector<std::string> outputs;
};

class ClosedDescriptors : public ::testing::TestWithParam<ClosedCase> {
  protected:
    // Both directories hold the same sources: src (enough games for many progress dots) and
    // old, the database that -append extends.
    static void makeSources(const TempDir &dir) {
        fixture::generateDatabase(dir.file("src"), 300, 41);
        fixture::generateDatabase(dir.file("old"), 40, 42);
    }
};

TEST_P(ClosedDescriptors, WritersWriteWhatTheyWriteWithThemOpen) {
    const std::vector<Job> jobs = {
        {{"zkmerge", "-dump", "out", "src"}, {"out.cbi", "out.cbf"}},
        {{"zkmerge", "-append", "old", "src"}, {"old.cbi", "old.cbf"}},
        {{"zkpgn", "-output", "games.pgn", "src"}, {"games.pgn"}},
    };
    for (const Job &job : jobs) {
        TempDir open, closed;
        makeSources(open);
        makeSources(closed);
        std::vector<std::string> args(job.args.begin() + 1, job.args.end());

        RunResult reference = runProgram(binPath(job.args[0]), args, writers::inDirectory(open));
        ASSERT_EQ(reference.status, 0) << reference.err;
        // Every job reports on standard error, so it is a run whose messages cannot be
        // written: status 1, as with standard error on a full disk.
        ASSERT_NE(reference.err, "");

        RunSetup setup = writers::inDirectory(closed);
        setup.closed = GetParam().closed;
        RunResult r = runProgram(binPath(job.args[0]), args, setup);
        EXPECT_EQ(r.status, 1) << job.args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        for (const std::string &file : job.outputs)
            EXPECT_TRUE(readFile(closed.file(file)) == readFile(open.file(file)))
                << job.args[0] << " " << job.args[1] << ": " << file << " differs";

        if (job.outputs[0].ends_with(".cbi")) {
            std::string base = job.outputs[0].substr(0, job.outputs[0].size() - 4);
            RunResult check = runProgram(binPath("zkverify"), {base}, writers::inDirectory(closed));
            EXPECT_EQ(check.status, 0) << check.err;
            EXPECT_EQ(check.err.find("Game "), std::string::npos) << check.err.substr(0, 400);
            EXPECT_EQ(check.err.find("wasted"), std::string::npos) << check.err.substr(0, 400);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ClosedDescriptors,
                         ::testing::Values(ClosedCase{"Error", {2}},
                                           ClosedCase{"OutputAndError", {1, 2}},
                                           ClosedCase{"InputOutputAndError", {0, 1, 2}}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
