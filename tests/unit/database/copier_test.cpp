// The game copier: records copied byte for byte, the destination index after every call,
// clamping, skipped and failing games, appending, and the progress line.
#include "database/cbase.h"
#include "database/copier.h"
#include "fixture/builder.h"
#include "support/endrun.h"
#include "support/runner.h"

#include "support/slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using fixture::GameDescription;

// Collects what the code under test writes on standard error.
class StderrCapture {
  public:
    // Redirects descriptor 2 itself to a temporary file, after saving a duplicate for the way
    // back. The flush comes first so that earlier buffered output still goes to the old target.
    StderrCapture() : file_(std::tmpfile()), saved_(dup(2)) {
        std::fflush(stderr);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    // A copy would restore the same descriptor and close the same file a second time.
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;
    // Ends the capture: what is written later goes to the real standard error again. Restoring
    // first also flushes the last bytes into the file, and the rewind is needed because writing
    // left the shared file position at the end.
    std::string text() {
        restore();
        std::string result;
        std::rewind(file_);
        // The int keeps EOF distinct from a byte 0xFF.
        for (int c; (c = std::fgetc(file_)) != EOF;) result += static_cast<char>(c);
        return result;
    }

  private:
    void restore() {
        // A negative value marks that the stream is already restored, so the destructor may follow
        // text() without closing the descriptor twice.
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    FILE *file_;
    int saved_;
};

// The status with which body ends the run; -1 when it returns.
template <typename Body> int endStatus(Body body) {
    try {
        body();
    } catch (const RunEnded &ended) {
        return ended.status;
    }
    return -1;
}

// Encodes the game as the record that should appear unchanged in the output's game file.
std::string stored(const GameDescription &game) {
    fixture::Bytes bytes = fixture::encodeGame(game);
    return {bytes.begin(), bytes.end()};
}

// The index and game file that a database of exactly these records has.
struct Expected {
    std::string cbi;
    std::string cbf;
};

// Builds the expected files independently of the copier. The index starts with the number of games
// plus 1, then has one entry per record and the end slot. Two records of 15 bytes give 3, 0 + 2,
// 15 + 3 and 30 + 3.
Expected databaseOf(const std::vector<std::string> &records) {
    std::vector<uint32_t> values{static_cast<uint32_t>(records.size()) + 1};
    Expected expected;
    for (size_t k = 1; k <= records.size(); ++k) {
        // The entry is taken before the record is added, while the size still equals the record's
        // offset.
        values.push_back(static_cast<uint32_t>(expected.cbf.size() + k + 1));
        expected.cbf += records[k - 1];
    }
    values.push_back(static_cast<uint32_t>(expected.cbf.size() + records.size() + 1));
    expected.cbi = slotBytes(values);
    return expected;
}

// Ten games of different shapes: texts of several lengths, comments, variations, a set-up
// position, no moves at all.
std::vector<GameDescription> tenGames() {
    // The tests pick from this list by position, so game n is element n - 1; inserting or
    // reordering entries changes what they copy.
    return {
        {.players = "Anderssen-Kieseritzky",
         .source = "London",
         .year = 1851,
         .result = fixture::WhiteWins,
         .eco = "C33",
         .moves = "e2e4 e7e5 f2f4 e5f4 f1c4 d8h4 e1f1"},
        {.players = "Morphy-Duke",
         .year = 1858,
         .result = fixture::Draw,
         .moves = "e2e4 {A comment} $1 e7e5 (c7c5 g1f3 (b1c3)) (e7e6) g1f3"},
        {.players = "A-B", .source = "S", .moves = "d2d4"},
        {.players = "", .source = "", .moves = ""},
        {.players = "Steinitz-Zukertort",
         .source = "World Championship (1)",
         .year = 1886,
         .result = fixture::BlackWins,
         .eloWhite = 2600,
         .eloBlack = 2590,
         .eco = "D26/05",
         .moves = "d2d4 d7d5 c2c4 e7e6"},
        {.players = "Set-Up",
         .source = "Study",
         .setup = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 40",
         .moves = "e2e4 e8d7"},
        {.players = "Tal-Botvinnik", .source = "Moscow", .year = 1960, .moves = "e2e4 c7c6"},
        {.players = "X-Y",
         .source = "Long source text that takes many bytes to store here",
         .moves = "g1f3 g8f6 g2g3"},
        {.players = "Marked-Game", .marked = true, .moves = "c2c4"},
        {.players = "Last-One", .source = "End", .year = 2001, .moves = "e2e4 e7e5 g1f3"},
    };
}

// Holds one temporary directory with the source and output names. The directory is declared first
// because both names are formed from it when the fixture is built.
class Copier : public ::testing::Test {
  protected:
    TempDir dir;
    std::string sourceBase = dir.file("source");
    std::string outBase = dir.file("out");

    // Writes the files and hands back a database opened for reading, which the caller must close.
    CBase *writeSource(const std::vector<GameDescription> &games,
                       const fixture::DatabaseOptions &options = {}) {
        fixture::writeDatabase(sourceBase, games, options);
        return openCBase(sourceBase.c_str(), "r");
    }
    // The start of the progress output. It takes the numbers after clamping, which can differ from
    // those passed to the copier.
    std::string line(long from, long to) const {
        return "Writing games " + std::to_string(from) + " - " + std::to_string(to) +
               " to database " + outBase + "\n";
    }
    // The capture lasts for this one call, so failures reported by the test itself still reach the
    // real standard error.
    std::string copy(CBase *out, CBase *source, int32_t from, int32_t to) {
        StderrCapture err;
        writeGamesCBase(out, source, from, to);
        return err.text();
    }
    // Reads the disk, often while the output is still open. The copier must therefore have written
    // out data and index when it returns, not first at the close.
    std::string cbi() const { return readFile(outBase + ".cbi"); }
    std::string cbf() const { return readFile(outBase + ".cbf"); }
};

TEST_F(Copier, CopiesEveryRecordUnchangedWithAFreshIndex) {
    std::vector<GameDescription> games = tenGames();
    CBase *source = writeSource(games);
    CBase *out = openCBase(outBase.c_str(), "c");
    // The upper number is far beyond the ten games and is clamped to 10.
    std::string err = copy(out, source, 1, 999999);
    // 10 games, step 1: a dot before every game but the first.
    EXPECT_EQ(err, line(1, 10) + "........." + "\n");
    std::vector<std::string> records;
    for (const GameDescription &g : games) records.push_back(stored(g));
    Expected expected = databaseOf(records);
    EXPECT_EQ(cbf(), expected.cbf);
    // The source has no gaps and no game is skipped, so the whole game file comes out identical.
    EXPECT_EQ(cbf(), readFile(sourceBase + ".cbf"));
    EXPECT_EQ(cbi(), expected.cbi);
    // The open database must follow its files, because a further call continues from these two
    // values.
    EXPECT_EQ(out->games, 10);
    EXPECT_EQ(out->dataEnd, static_cast<int32_t>(expected.cbf.size()));
    closeCBase(out);
    closeCBase(source);
}

TEST_F(Copier, SourceFilesAreNotChanged) {
    CBase *source = writeSource(tenGames());
    std::string cbiBefore = readFile(sourceBase + ".cbi");
    std::string cbfBefore = readFile(sourceBase + ".cbf");
    // Marks game 4 in memory only; neither the copying nor the close may carry the mark to the
    // source's index file.
    deleteGameCBase(source, 4);
    CBase *out = openCBase(outBase.c_str(), "c");
    copy(out, source, 1, 10);
    closeCBase(out);
    closeCBase(source);
    EXPECT_EQ(readFile(sourceBase + ".cbi"), cbiBefore);
    EXPECT_EQ(readFile(sourceBase + ".cbf"), cbfBefore);
}

struct EmptyCase {
    const char *name;
    int sourceGames;
    int32_t from, to;
    bool deleteAll;
    // The clamped numbers that the progress line shows, even though nothing is copied.
    long lineFrom, lineTo;
};

// Takes the parameter through WithParamInterface because Copier already is a test class, and
// TestWithParam would add a second one as a base.
class CopierWritesNothing : public Copier, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(CopierWritesNothing, StillLeavesTheValidEmptyDatabase) {
    const EmptyCase &c = GetParam();
    std::vector<GameDescription> games = tenGames();
    games.resize(static_cast<size_t>(c.sourceGames));
    CBase *source = writeSource(games);
    if (c.deleteAll)
        for (int32_t n = 1; n <= c.sourceGames; ++n) deleteGameCBase(source, n);
    CBase *out = openCBase(outBase.c_str(), "c");
    std::string err = copy(out, source, c.from, c.to);
    // Dots follow the range and not the games written: 1 to 4 gives three although all four are
    // deleted, while 6 to 3 gives n = -2, which is raised to no dots.
    long n = c.lineTo - c.lineFrom + 1;
    std::string dots(static_cast<size_t>(std::max(0L, n - 1)), '.');
    EXPECT_EQ(err, line(c.lineFrom, c.lineTo) + dots + "\n");
    EXPECT_EQ(cbi(), slotBytes({1, 1}));
    EXPECT_EQ(cbf(), "");
    closeCBase(out);
    closeCBase(source);
    // Reading it back shows that the files can be opened as a database, beyond having the expected
    // bytes.
    CBase *reopened = openCBase(outBase.c_str(), "r");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(gamesCBase(reopened), 0);
    closeCBase(reopened);
}

// With no games, 1 and 999999 both clamp to 0, but a start of 0 is raised to 1, so that line reads
// "1 - 0".
INSTANTIATE_TEST_SUITE_P(Cases, CopierWritesNothing,
                         ::testing::Values(EmptyCase{"FromAfterTo", 10, 6, 3, false, 6, 3},
                                           EmptyCase{"EmptySource", 0, 1, 999999, false, 0, 0},
                                           EmptyCase{"EmptySourceFromZero", 0, 0, 5, false, 1, 0},
                                           EmptyCase{"AllDeleted", 4, 1, 4, true, 1, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Copier, SecondCallThatWritesNothingKeepsTheEntries) {
    std::vector<GameDescription> games = tenGames();
    CBase *source = writeSource(games);
    CBase *out = openCBase(outBase.c_str(), "c");
    copy(out, source, 2, 4);
    std::string first = cbi();
    EXPECT_EQ(first, databaseOf({stored(games[1]), stored(games[2]), stored(games[3])}).cbi);
    // An empty range must still leave the three entries, the end slot and the count as they were.
    std::string err = copy(out, source, 9, 8);
    EXPECT_EQ(err, line(9, 8) + "\n");
    EXPECT_EQ(cbi(), first);
    closeCBase(out);
    closeCBase(source);
}

TEST_F(Copier, TwoCallsContinueBehindTheFirst) {
    std::vector<GameDescription> games = tenGames();
    CBase *source = writeSource(games);
    CBase *out = openCBase(outBase.c_str(), "c");
    copy(out, source, 7, 8);
    // Game 1 becomes the third game of the output: entries are numbered in the order of writing,
    // and offsets continue from the data end left by the first call.
    copy(out, source, 1, 2);
    Expected expected =
        databaseOf({stored(games[6]), stored(games[7]), stored(games[0]), stored(games[1])});
    EXPECT_EQ(cbi(), expected.cbi);
    EXPECT_EQ(cbf(), expected.cbf);
    closeCBase(out);
    closeCBase(source);
}

struct ClampCase {
    int32_t from, to;
    long lineFrom, lineTo;
    // For a range that copies nothing these are 1 and 0, so the loop that gathers the expected
    // records does not run.
    long copyFrom, copyTo; // the games copied
};

class CopierClamps : public Copier, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(CopierClamps, RangeToTheSourceGames) {
    const ClampCase &c = GetParam();
    std::vector<GameDescription> games = tenGames();
    CBase *source = writeSource(games);
    CBase *out = openCBase(outBase.c_str(), "c");
    std::string err = copy(out, source, c.from, c.to);
    // Compares the first line alone, up to its line feed; the dots behind it depend on the range
    // and are tested elsewhere.
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), line(c.lineFrom, c.lineTo));
    std::vector<std::string> records;
    for (long k = c.copyFrom; k <= c.copyTo; ++k)
        records.push_back(stored(games[static_cast<size_t>(k - 1)]));
    EXPECT_EQ(cbi(), databaseOf(records).cbi);
    EXPECT_EQ(cbf(), databaseOf(records).cbf);
    closeCBase(out);
    closeCBase(source);
}

// A reversed range such as 5 to 2 is not swapped. Clamping alone is not enough for ranges outside
// the games: 11 to 999999 becomes 10 to 10 and would copy game 10, so the copier must also look at
// the numbers as they were passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopierClamps,
    ::testing::Values(ClampCase{0, 3, 1, 3, 1, 3}, ClampCase{-7, 2, 1, 2, 1, 2},
                      ClampCase{8, 999999, 8, 10, 8, 10}, ClampCase{10, 10, 10, 10, 10, 10},
                      ClampCase{5, 2, 5, 2, 1, 0},
                      // Ranges wholly outside the games copy none,
                      // though the line shows the clamped numbers.
                      ClampCase{11, 999999, 10, 10, 1, 0}, ClampCase{0, 0, 1, 1, 1, 0},
                      ClampCase{-3, -1, 1, 1, 1, 0}));

TEST_F(Copier, FailingGamesAreReportedAndLeaveNoGap) {
    std::vector<GameDescription> games = tenGames();
    games.resize(4);
    // This game has long texts, so a cut at 20 bytes leaves the 14-byte header whole and falls 6
    // bytes into the texts. That gives error 9, where the missing header of game 2 gives error 8.
    games[3] = tenGames()[4];
    games[1].offset = 100000; // behind the end of the file: the header read comes up short
    games[3].keep = 20;       // the last record is cut inside its texts
    CBase *source = writeSource(games);
    CBase *out = openCBase(outBase.c_str(), "c");
    std::string err = copy(out, source, 1, 4);
    // The dot comes before its game is tried, so one stands ahead of the first message and two,
    // for games 3 and 4, ahead of the second. A failed game does not stop the copying.
    EXPECT_EQ(err, line(1, 4) + "." +
                       "\nGame      2: [  8] Could not extract game header (data error)"
                       "; Game not written to database\n" +
                       ".." +
                       "\nGame      4: [  9] Could not extract game header (data error)"
                       "; Game not written to database\n" +
                       "\n");
    // Game 3 follows game 1 directly and becomes game 2 of the output, so a failure uses up
    // neither an entry nor space in the game file.
    Expected expected = databaseOf({stored(games[0]), stored(games[2])});
    EXPECT_EQ(cbi(), expected.cbi);
    EXPECT_EQ(cbf(), expected.cbf);
    closeCBase(out);
    closeCBase(source);
}

TEST_F(Copier, SkipsGamesMarkedDeletedInTheIndex) {
    std::vector<GameDescription> games = tenGames();
    games.resize(5);
    games[1].indexDeleted = true; // marked in the stored index
    games[2].deleted = true;      // only the header flag: copied
    CBase *source = writeSource(games);
    deleteGameCBase(source, 4); // marked in memory
    CBase *out = openCBase(outBase.c_str(), "c");
    std::string err = copy(out, source, 1, 5);
    // A skipped game still counts for the progress: five games in the range give four dots.
    EXPECT_EQ(err, line(1, 5) + "...." + "\n");
    // Only the mark in the index, stored or set in memory, keeps a game out; the header flag of
    // game 3 travels with its record.
    Expected expected = databaseOf({stored(games[0]), stored(games[2]), stored(games[4])});
    EXPECT_EQ(cbi(), expected.cbi);
    EXPECT_EQ(cbf(), expected.cbf);
    closeCBase(out);
    closeCBase(source);
}

TEST_F(Copier, AppendingWritesOverTheOldEndSlotAndBehindTheData) {
    std::vector<GameDescription> games = tenGames();
    // The output already holds games 1 and 2, with stray bytes behind its index and data.
    fixture::DatabaseOptions stray;
    // Eight bytes are two index slots. Three new entries move the end slot from the fourth to the
    // seventh place and cover both; the three stray data bytes lie under the first new record.
    // Neither tail may show in the result.
    stray.cbiTail = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x11, 0x22};
    stray.cbfTail = {0x55, 0x66, 0x77};
    fixture::writeDatabase(outBase, {games[0], games[1]}, stray);
    CBase *source = writeSource(games);
    CBase *out = openCBase(outBase.c_str(), "a");
    // Appending must know the two games already there, since the new entries are numbered from 3.
    ASSERT_EQ(out->games, 2);
    copy(out, source, 3, 5);
    closeCBase(out);
    closeCBase(source);
    Expected expected = databaseOf(
        {stored(games[0]), stored(games[1]), stored(games[2]), stored(games[3]), stored(games[4])});
    EXPECT_EQ(cbi(), expected.cbi);
    EXPECT_EQ(cbf(), expected.cbf);
}

TEST_F(Copier, AppendingNothingRewritesOnlyTheEndAndCountSlots) {
    std::vector<GameDescription> games = tenGames();
    fixture::writeDatabase(outBase, {games[0], games[1]});
    std::string before = cbi();
    std::string cbfBefore = cbf();
    // The source has no games, so the copier can only write the end and count slots again, with
    // the values they already hold.
    CBase *source = writeSource({});
    CBase *out = openCBase(outBase.c_str(), "a");
    copy(out, source, 1, 999999);
    closeCBase(out);
    closeCBase(source);
    EXPECT_EQ(cbi(), before);
    EXPECT_EQ(cbf(), cbfBefore);
}

TEST(CopierDots, CountIsRangeMinusOneOverStep) {
    TempDir dir;
    std::string sourceBase = dir.file("source");
    // A thousand equal short games suffice because only the number of dots matters here.
    std::vector<GameDescription> games(1000, GameDescription{.players = "W-B", .moves = "e2e4"});
    fixture::writeDatabase(sourceBase, games);
    CBase *source = openCBase(sourceBase.c_str(), "r");
    // The counts fit a step of n / 50, at least 1: 99 games have step 1 and 98 dots, 100 have step
    // 2 and 99 / 2 = 49, and 1000 have step 20 and 999 / 20 = 49.
    const std::vector<std::pair<int32_t, size_t>> cases = {{10, 9},  {49, 48},  {50, 49},
                                                           {99, 98}, {100, 49}, {1000, 49}};
    int made = 0;
    for (const auto &[n, dots] : cases) {
        // Each round needs a new name, because creating a database refuses files that exist.
        std::string outBase = dir.file("out" + std::to_string(made++));
        CBase *out = openCBase(outBase.c_str(), "c");
        StderrCapture err;
        writeGamesCBase(out, source, 1, n);
        std::string text = err.text();
        // Counts over the whole output including the path in the progress line, so the path must
        // not contain a full stop.
        EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '.')), dots)
            << n << " games";
        EXPECT_EQ(out->games, n);
        closeCBase(out);
    }
    closeCBase(source);
}

// Both databases are checked before the progress line appears, so the output is the message alone.
// Passing the output as its own source gets past the check for writing and fails the one for
// reading.
TEST_F(Copier, WrongModesEndTheRun) {
    CBase *source = writeSource(tenGames());
    CBase *alsoRead = openCBase(sourceBase.c_str(), "r");
    CBase *out = openCBase(outBase.c_str(), "c");
    CatchEndRun catcher;
    {
        // The block ends the capture before the next one starts, so each holds one message.
        StderrCapture err;
        EXPECT_EQ(endStatus([&] { writeGamesCBase(alsoRead, source, 1, 2); }), 1);
        EXPECT_EQ(err.text(),
                  "Internal error: Database " + sourceBase + " not opened for writing\n");
    }
    {
        StderrCapture err;
        EXPECT_EQ(endStatus([&] { writeGamesCBase(out, out, 1, 2); }), 1);
        EXPECT_EQ(err.text(), "Internal error: Database " + outBase + " not opened for reading\n");
    }
    // Only the empty index that the creation put on the disk.
    EXPECT_EQ(cbi(), slotBytes({1, 1}));
    closeCBase(out);
    closeCBase(alsoRead);
    closeCBase(source);
}

// Offsets must fit a signed 32-bit number. The test moves the data end in memory instead of
// writing gigabytes, so the output file stays empty.
TEST_F(Copier, RefusesToGrowTheGameFileBeyondWhatTheIndexCanAddress) {
    std::vector<GameDescription> games = tenGames();
    CBase *source = writeSource(games);
    CBase *out = openCBase(outBase.c_str(), "c");
    // As if the output held nearly 2 GB of games already: the next record does not fit.
    out->dataEnd = 0x7FFFFFFF - 10;
    CatchEndRun catcher;
    StderrCapture err;
    // Ten bytes are left below 2147483647, fewer than the 14 of a record header, so the first game
    // ends the run before a dot is written.
    EXPECT_EQ(endStatus([&] { writeGamesCBase(out, source, 1, 3); }), 1);
    EXPECT_EQ(err.text(), line(1, 3) + "\nFatal: Database " + outBase +
                              " is full (its game file cannot grow beyond 2147483647 bytes)\n");
    // The index is still complete: no entry, end slot and count slot.
    EXPECT_EQ(cbi(), slotBytes({1, 0x7FFFFFFFU - 10 + 1}));
    // The size is checked ahead of the write, so no part of the refused record reaches the file.
    EXPECT_EQ(cbf(), "");
    closeCBase(out);
    closeCBase(source);
}

TEST_F(Copier, CompletingTheIndexOfAFreshDatabase) {
    CBase *out = openCBase(outBase.c_str(), "c");
    // Without games this writes the end slot as 0 + 0 + 1 and the count slot as 0 + 1, the same
    // two slots that creating the database left, so calling it early does no harm.
    completeIndexCBase(out);
    EXPECT_EQ(cbi(), slotBytes({1, 1}));
    closeCBase(out);
}

} // namespace
