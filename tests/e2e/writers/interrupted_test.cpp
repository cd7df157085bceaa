// A writer killed at any moment, or meeting a failed write or sync of its output, leaves a
// pair that opens, holds every game it held before with byte-identical records and lists no
// game whose bytes are missing: it is the pair from before the run or the finished one.
#include "faults.h"
#include "fixture/generate.h"
#include "support/runner.h"
#include "support/slots.h"
#include "writers_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using writers::Fault;
using writers::withFault;

// The two files of a pair as bytes.
struct Pair {
    std::string cbi;
    std::string cbf;
};

Pair readPair(const std::string &base) {
    return {readFile(base + ".cbi"), readFile(base + ".cbf")};
}

void writePair(const std::string &base, const Pair &pair) {
    std::filesystem::remove(base + ".cbi");
    std::filesystem::remove(base + ".cbf");
    writeFile(base + ".cbi", pair.cbi);
    writeFile(base + ".cbf", pair.cbf);
}

uint32_t gamesOf(const Pair &pair) {
    return slotAt(pair.cbi, 0) - 1;
}

uint32_t dataEndOf(const Pair &pair) {
    uint32_t games = gamesOf(pair);
    return slotAt(pair.cbi, games + 1) - games - 1;
}

// What an interrupted run left, measured against the pair before the run and the pair that
// the same run makes when nothing stops it.
enum class Outcome { Before, BeforeEndOneByteOn, Finished, Broken };

Outcome compare(const Pair &before, const Pair &finished, const Pair &got) {
    if (got.cbi.size() < 8) {
        ADD_FAILURE() << "index of " << got.cbi.size() << " bytes";
        return Outcome::Broken;
    }
    uint32_t old = gamesOf(before);
    uint32_t oldEnd = dataEndOf(before);
    uint32_t games = gamesOf(got);
    if (games != old && games != gamesOf(finished)) {
        ADD_FAILURE() << "count slot lists " << games << " games";
        return Outcome::Broken;
    }
    if (got.cbi.size() < 4 * (size_t{games} + 2)) {
        ADD_FAILURE() << "index shorter than its count slot says";
        return Outcome::Broken;
    }
    // Every old game: its entry and its record.
    bool kept = got.cbi.compare(4, 4 * size_t{old}, before.cbi, 4, 4 * size_t{old}) == 0 &&
                got.cbf.size() >= oldEnd && got.cbf.compare(0, oldEnd, before.cbf, 0, oldEnd) == 0;
    EXPECT_TRUE(kept) << "an old game changed";
    if (!kept) return Outcome::Broken;
    if (games != old || games == gamesOf(finished)) {
        size_t slots = 4 * (size_t{games} + 2);
        uint32_t end = dataEndOf(finished);
        bool same = got.cbi.compare(0, slots, finished.cbi, 0, slots) == 0 &&
                    got.cbf.size() >= end && got.cbf.compare(0, end, finished.cbf, 0, end) == 0;
        if (same) return Outcome::Finished;
        if (games != old) {
            ADD_FAILURE() << "a new game is listed whose bytes are not those copied";
            return Outcome::Broken;
        }
    }
    // The old count: the end slot may have been taken over by the first new entry just
    // before the count slot was written, which puts the end one byte into the new data.
    uint32_t end = dataEndOf(got);
    if (end == oldEnd) return Outcome::Before;
    if (end == oldEnd + 1 && gamesOf(finished) > old) return Outcome::BeforeEndOneByteOn;
    ADD_FAILURE() << "end of data at " << end << ", was " << oldEnd;
    return Outcome::Broken;
}

// Every game the index lists reads as a whole: zkverify finds nothing to report.
void expectEveryGameReadable(const TempDir &dir, const std::string &base) {
    RunResult r = runProgram(binPath("zkverify"), {base}, writers::inDirectory(dir));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Game "), std::string::npos) << r.err.substr(0, 400);
    EXPECT_EQ(r.err.find("wasted"), std::string::npos) << r.err.substr(0, 400);
    EXPECT_EQ(r.err.find("Fatal"), std::string::npos) << r.err.substr(0, 400);
}

class Interrupted : public ::testing::Test {
  protected:
    // Generated once: an old database to append to and a source of some thousands of games.
    static std::unique_ptr<TempDir> sources;
    static void SetUpTestSuite() {
        sources = std::make_unique<TempDir>();
        fixture::generateDatabase(sources->file("old"), 1500, 11);
        fixture::generateDatabase(sources->file("src"), 2500, 12);
    }
    static void TearDownTestSuite() { sources.reset(); }

    TempDir dir;
    void SetUp() override { writers::copyDatabase(sources->file("src"), dir.file("src")); }

    RunResult run(const std::vector<std::string> &args, const RunSetup &setup) {
        return runProgram(binPath(args[0]), {args.begin() + 1, args.end()}, setup);
    }

    // Runs args once to the end on a copy of before and returns what it made.
    Pair finishedRun(const std::vector<std::string> &args, const Pair *before) {
        if (before != nullptr) writePair(dir.file("out"), *before);
        RunResult r = run(args, writers::inDirectory(dir));
        EXPECT_EQ(r.status, 0) << r.err;
        Pair finished = readPair(dir.file("out"));
        expectEveryGameReadable(dir, "out");
        return finished;
    }

    // Resets the output (a copy of before, or no files) and runs args with the fault.
    RunResult faultyRun(const std::vector<std::string> &args, const Pair *before,
                        const Fault &fault) {
        std::filesystem::remove(dir.file("out.cbi"));
        std::filesystem::remove(dir.file("out.cbf"));
        if (before != nullptr) writePair(dir.file("out"), *before);
        return run(args, withFault(writers::inDirectory(dir), fault));
    }
};

std::unique_ptr<TempDir> Interrupted::sources;

// Kill points over the whole run: the first calls, some in the copy, and every one of the
// last calls, where the index is written.
std::vector<long> killPoints(long calls, long first) {
    std::set<long> points;
    for (long k = first; k < first + 3; ++k) points.insert(k);
    for (int part = 1; part < 6; ++part) points.insert(calls * part / 6);
    for (long k = calls - 10; k <= calls; ++k) points.insert(k);
    std::vector<long> result;
    for (long k : points)
        if (k >= first && k <= calls) result.push_back(k);
    return result;
}

struct KillCase {
    const char *name;
    std::vector<std::string> args;
    bool append; // onto a copy of the old database; else a new one is created
};

class KilledWriter : public Interrupted, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledWriter, LeavesTheOldPairOrTheFinishedOne) {
    const KillCase &c = GetParam();
    Pair old = readPair(sources->file("old"));
    const Pair empty{slotBytes({1, 1}), ""};
    const Pair *before = c.append ? &old : nullptr;
    const Pair &start = c.append ? old : empty;
    Pair finished = finishedRun(c.args, before);
    ASSERT_GT(gamesOf(finished), gamesOf(start));

    std::filesystem::remove(dir.file("out.cbi"));
    std::filesystem::remove(dir.file("out.cbf"));
    if (before != nullptr) writePair(dir.file("out"), *before);
    long calls = writers::countCalls(binPath(c.args[0]), {c.args.begin() + 1, c.args.end()},
                                     writers::inDirectory(dir), "out.cbi,out.cbf", "write",
                                     dir.file("calls"));
    ASSERT_GT(calls, 20);

    // A created pair gets its empty index with its first write, right behind the creation of
    // the files; a kill before that write (the gap of one call) leaves an empty .cbi.
    int oneByteOn = 0;
    std::set<Outcome> seen;
    for (long at : killPoints(calls, c.append ? 1 : 2)) {
        SCOPED_TRACE("killed before write call " + std::to_string(at) + " of " +
                     std::to_string(calls));
        RunResult r = faultyRun(c.args, before, {.files = "out.cbi,out.cbf", .at = at});
        ASSERT_EQ(r.status, 128 + 9) << r.err;
        Outcome outcome = compare(start, finished, readPair(dir.file("out")));
        seen.insert(outcome);
        if (outcome == Outcome::BeforeEndOneByteOn) ++oneByteOn;
        expectEveryGameReadable(dir, "out");
    }
    EXPECT_EQ(seen.count(Outcome::Broken), 0U);
    EXPECT_EQ(seen.count(Outcome::Before), 1U);
    EXPECT_EQ(seen.count(Outcome::Finished), 1U);
    // Only between the write of the first new entry and that of the count slot.
    EXPECT_LE(oneByteOn, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, KilledWriter,
    ::testing::Values(KillCase{"MergeAppend", {"zkmerge", "-append", "out", "src"}, true},
                      KillCase{"SortDump", {"zksort", "-year", "-dump", "out", "src"}, false},
                      KillCase{"CleanDump", {"zkclean", "-dump", "out", "src"}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A write or sync of the output that fails, wherever it comes: the run ends with status 1
// and the message naming the file, or (a failure that the run no longer depends on) ends
// normally; the pair left is the old one or the finished one.
TEST_F(Interrupted, AFailedWriteOrSyncLosesNothing) {
    Pair old = readPair(sources->file("old"));
    const std::vector<std::string> args = {"zkmerge", "-append", "out", "src"};
    Pair finished = finishedRun(args, &old);
    for (const char *file : {"out.cbf", "out.cbi"}) {
        for (const char *on : {"write", "sync"}) {
            writePair(dir.file("out"), old);
            long calls =
                writers::countCalls(binPath("zkmerge"), {args.begin() + 1, args.end()},
                                    writers::inDirectory(dir), file, on, dir.file("calls"));
            std::string ending = std::string("Fatal: Could not write to file ") + file + "\n";
            std::set<long> points;
            for (long at = 1; at <= calls; at += std::max(1L, calls / 12)) points.insert(at);
            for (long at = std::max(1L, calls - 6); at <= calls; ++at) points.insert(at);
            bool failedRun = false;
            for (long at : points) {
                SCOPED_TRACE(std::string(on) + " call " + std::to_string(at) + " of " +
                             std::to_string(calls) + " on " + file + " fails");
                RunResult r =
                    faultyRun(args, &old, {.files = file, .on = on, .at = at, .action = "fail"});
                Outcome outcome = compare(old, finished, readPair(dir.file("out")));
                EXPECT_NE(outcome, Outcome::Broken);
                if (r.status == 0) {
                    EXPECT_EQ(outcome, Outcome::Finished) << r.err;
                    continue;
                }
                failedRun = true;
                EXPECT_EQ(r.status, 1);
                bool named =
                    r.err.size() >= ending.size() &&
                    r.err.compare(r.err.size() - ending.size(), ending.size(), ending) == 0;
                EXPECT_TRUE(named) << r.err.substr(r.err.size() > 300 ? r.err.size() - 300 : 0);
                if (std::string(file) == "out.cbf") {
                    EXPECT_EQ(outcome, Outcome::Before);
                }
                expectEveryGameReadable(dir, "out");
            }
            EXPECT_TRUE(failedRun) << file << " " << on;
        }
    }
}

} // namespace
