// A program started with standard descriptors closed (as cron jobs and daemons start them)
// writes its databases and files exactly as with them open: its messages are lost, never
// written into a file it opened, and a name of a closed stream is as unusable as its number.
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

// A name of a standard stream (/dev/stdout, /dev/fd/N, ...) that leads to a stream the program
// was started without: the run fails, never quietly succeeding with its output lost or an
// empty input taken. With the stream open, the same run writes to it what it writes to a file.
struct StreamNameCase {
    const char *name;
    std::vector<std::string> args; // program, option, the stream's name
    int closed;
    std::string err; // when closed
};

class ClosedStreamName : public ::testing::TestWithParam<StreamNameCase> {};

TEST_P(ClosedStreamName, FailsWhenClosedAndWorksWhenOpen) {
    const StreamNameCase &c = GetParam();
    TempDir dir;
    fixture::generateDatabase(dir.file("src"), 30, 43);
    const std::string inserted = "% inserted text\n";
    writeFile(dir.file("file"), inserted);
    auto argsWith = [&](const std::string &file) {
        return std::vector<std::string>{c.args[1], file, "src"};
    };

    RunSetup setup = writers::inDirectory(dir);
    setup.closed = {c.closed};
    RunResult closed = runProgram(binPath(c.args[0]), argsWith(c.args[2]), setup);
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, c.err);

    // Open: what goes through the stream's name is what a file of that name gets or gives.
    RunResult reference =
        runProgram(binPath(c.args[0]), argsWith("file"), writers::inDirectory(dir));
    ASSERT_EQ(reference.status, 0) << reference.err;
    setup.closed.clear();
    setup.input = inserted;
    RunResult open = runProgram(binPath(c.args[0]), argsWith(c.args[2]), setup);
    EXPECT_EQ(open.status, 0) << open.err;
    EXPECT_EQ(open.err, reference.err);
    if (c.closed == 0) {
        EXPECT_TRUE(open.out == reference.out);
    } else {
        EXPECT_TRUE(open.out == readFile(dir.file("file")));
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ClosedStreamName,
                         ::testing::Values(StreamNameCase{"PgnOutput",
                                                          {"zkpgn", "-output", "/dev/stdout"},
                                                          1,
                                                          "Fatal: Cannot open file /dev/stdout\n"},
                                           StreamNameCase{"NamesFile",
                                                          {"zknames", "-names", "/dev/fd/1"},
                                                          1,
                                                          "Fatal: Cannot open file /dev/fd/1\n"},
                                           StreamNameCase{
                                               "LatexInsert",
                                               {"zklatex", "-insert", "/dev/stdin"},
                                               0,
                                               "\nFatal: Could not read from file /dev/stdin\n"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
