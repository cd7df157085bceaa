// A generated database sorted, merged and cleaned: every record of each result is a
// byte-identical copy of a source record, and no game is lost or duplicated.
#include "writers_support.h"

#include "database/header.h"
#include "fixture/generate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using writers::inDirectory;
using writers::readStoredDatabase;

// Reads the deleted flag from the raw bytes of a record, independently of what zkclean reports.
// The record must hold at least the 14 header bytes, as the copy does not check its length. The
// flag is fetched before the header is freed.
bool headerDeleted(const std::string &record) {
    std::vector<uint8_t> raw(record.begin(), record.begin() + 14);
    Header *header = newHeader();
    decodeHeader(header, raw.data());
    bool deleted = deletedHeader(header) != 0;
    freeHeader(header);
    return deleted;
}

// Sorted copies are equal only if each record occurs equally often in both, so a lost game cannot
// be hidden by a duplicated one, as it could be in a set.
std::vector<std::string> asMultiset(std::vector<std::string> records) {
    std::sort(records.begin(), records.end());
    return records;
}

// Each program reads the output of the one before it: gen is sorted, sorted is merged, merged is
// cleaned. The status checks are therefore assertions that stop the test, since later steps would
// have no valid input.
TEST(RoundTrip, SortMergeCleanKeepEveryGameByteForByte) {
    TempDir dir;
    fixture::GeneratedDatabase generated = fixture::generateDatabase(dir.file("gen"), 4000, 2026);
    ASSERT_EQ(generated.games, 4000);
    std::vector<std::string> source = readStoredDatabase(dir.file("gen")).records;
    ASSERT_EQ(source.size(), 4000U);

    RunSetup setup = inDirectory(dir);
    RunResult sorted = runProgram(
        binPath("zksort"), {"-dump", "sorted", "-year", "-white", "2", "-eco", "gen"}, setup);
    ASSERT_EQ(sorted.status, 0) << sorted.err;
    EXPECT_EQ(sorted.err.find("Game "), std::string::npos) << "no game may fail";
    std::vector<std::string> afterSort = readStoredDatabase(dir.file("sorted")).records;
    EXPECT_EQ(asMultiset(afterSort), asMultiset(source));
    EXPECT_NE(afterSort, source) << "the keys reorder the generated games";

    RunResult merged = runProgram(binPath("zkmerge"), {"-dump", "merged", "sorted"}, setup);
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(readStoredDatabase(dir.file("merged")).records, afterSort);
    EXPECT_EQ(readFile(dir.file("merged.cbf")), readFile(dir.file("sorted.cbf")));

    RunResult cleaned = runProgram(binPath("zkclean"), {"-dump", "cleaned", "merged"}, setup);
    ASSERT_EQ(cleaned.status, 0) << cleaned.err;
    std::vector<std::string> kept;
    // The header flag decides which games zkclean drops. The others must keep the order they had
    // after sorting.
    for (const std::string &record : afterSort)
        if (!headerDeleted(record)) kept.push_back(record);
    ASSERT_LT(kept.size(), afterSort.size()) << "the generator flags some games deleted";
    EXPECT_EQ(readStoredDatabase(dir.file("cleaned")).records, kept);
    size_t announced = 0;
    // Stepping one past the start of each hit keeps the search from finding the same message
    // again.
    for (size_t at = 0; (at = cleaned.err.find("Deleting game ", at)) != std::string::npos; ++at)
        ++announced;
    EXPECT_EQ(announced, afterSort.size() - kept.size());

    // Merging the result with the source doubles every game and loses none.
    RunResult twice = runProgram(binPath("zkmerge"), {"-dump", "twice", "cleaned", "gen"}, setup);
    ASSERT_EQ(twice.status, 0) << twice.err;
    // The source still holds the games that zkclean dropped, so the total is the kept games plus
    // all 4000, and a dropped game occurs once.
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), source.begin(), source.end());
    EXPECT_EQ(readStoredDatabase(dir.file("twice")).records, expected);
}

} // namespace
