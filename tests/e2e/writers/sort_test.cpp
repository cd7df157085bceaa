// zksort: every readable game of each database, in the order of the sort keys, as one sorted
// run of the output database.
#include "writers_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using fixture::GameDescription;
using writers::inDirectory;
using writers::readStoredDatabase;
using writers::recordsOf;
using writers::simpleGame;
using writers::withoutMemoryFigures;

// Stands for the line with the free memory, whose figure changes from run to run;
// withoutMemoryFigures brings the real output to this form before it is compared.
const std::string Memory = "Memory still available N bytes\n";
// The index of a database without games: count slot 1 and end slot 1. The explicit length keeps
// the zero bytes, at the first of which the string would otherwise end.
const std::string EmptyIndex("\0\0\0\1\0\0\0\1", 8);

// Offers two ways to run zksort. Tests of messages and of several databases write their files into
// dir and call sort; tests of key orders hand descriptions and keys to sorted, which does the
// whole round in a directory of its own and gives back the stored records.
class Sort : public ::testing::Test {
  protected:
    TempDir dir;

    RunResult sort(const std::vector<std::string> &args) {
        RunResult r = runProgram(binPath("zksort"), args, inDirectory(dir));
        r.err = withoutMemoryFigures(r.err);
        return r;
    }
    // Sorts db, made of games, with the keys into a new database; the game numbers of the
    // output in order.
    std::vector<std::string> sorted(const std::vector<GameDescription> &games,
                                    const std::vector<std::string> &keys) {
        // A new directory for each call lets one test sort many times, as no earlier output is in
        // the way of -dump. The program still runs in dir, so all database names are passed as
        // full paths.
        TempDir work;
        fixture::writeDatabase(work.file("db"), games);
        std::vector<std::string> args = {"-dump", work.file("out")};
        // The keys have to stand before the database name, because a database is sorted by the
        // keys given up to that point.
        args.insert(args.end(), keys.begin(), keys.end());
        args.push_back(work.file("db"));
        RunResult r = runProgram(binPath("zksort"), args, inDirectory(dir));
        EXPECT_EQ(r.status, 0) << r.err;
        return readStoredDatabase(work.file("out")).records;
    }
};

// Whites Cc, Aa and Bb are stored as games 1, 2 and 3, so the sorted order is 2, 3, 1. Reading and
// writing each show one dot fewer than there are games.
TEST_F(Sort, PrintsItsStepsAndWritesTheSortedRun) {
    std::vector<GameDescription> games = {simpleGame("Cc-X"), simpleGame("Aa-Y"),
                                          simpleGame("Bb-Z")};
    fixture::writeDatabase(dir.file("db"), games);
    RunResult r = sort({"-dump", "out", "-white", "0", "db"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, Memory + "ChessBase database db (3 games)\n" + Memory +
                         "Reading games from database db\n"
                         ".. Done!\n" +
                         Memory + "Sorting games  Done!\n" +
                         "Writing games 1 - 3 to database out\n"
                         "..\n");
    EXPECT_EQ(readStoredDatabase(dir.file("out")).records, recordsOf(games, {2, 3, 1}));
}

// In each case, order lists the stored numbers of the games in the sequence expected in the
// output. Games with equal keys keep their stored sequence, and a later key counts only where the
// earlier ones are equal.
TEST_F(Sort, KeyOrders) {
    struct Case {
        const char *name;
        std::vector<GameDescription> games;
        std::vector<std::string> keys;
        std::vector<int> order;
    };
    // The two cases with these names show that a key for n compares n + 1 characters. With 3, Abcd
    // and Abcdef tie and Abcz follows them. With 0 only the first letter counts: the five names
    // with A stay in stored order 1, 2, 3, 4, 6, and B comes last.
    const std::vector<GameDescription> whites = {simpleGame("Abd-X"), simpleGame("Abcz-X"),
                                                 simpleGame("Ab-X"),  simpleGame("Abcd-X"),
                                                 simpleGame("B-X"),   simpleGame("Abcdef-X")};
    // In the case for year and source, the games of 1990 are Zuricb, Amsterdam and Zurica. The
    // sixth character puts Zurica before Zuricb; five characters would tie them and leave game 1
    // ahead of game 5. In the case for ECO, a game without a code comes first, and B12 precedes
    // B12/03.
    const std::vector<Case> cases = {
        // Four characters: Ab (with its end mark) before every longer Ab..., and Abcd and
        // Abcdef equal (their stored order kept).
        {"white 3", whites, {"-white", "3"}, {3, 4, 6, 2, 1, 5}},
        {"white 0", whites, {"-white", "0"}, {1, 2, 3, 4, 6, 5}},
        // Games without a year first; within a year the first six characters of the source.
        {"year then source 5",
         {simpleGame("A-B", "Zuricb open", 1990), simpleGame("A-B", "Anywhere", 0),
          simpleGame("A-B", "Berlin", 1985), simpleGame("A-B", "Amsterdam", 1990),
          simpleGame("A-B", "Zurica open", 1990)},
         {"-year", "-source", "5"},
         {2, 3, 4, 5, 1}},
        {"black then white",
         {simpleGame("Zed-Bob"), simpleGame("Amy-Cat"), simpleGame("Bob-Bea"),
          simpleGame("Cat-Ann")},
         {"-black", "0", "-white", "0"},
         {4, 3, 1, 2}},
        // No hyphen: the whole players text is White's, the end mark alone Black's.
        {"no hyphen under black",
         {simpleGame("Xx-Yy"), simpleGame("Solo"), simpleGame("Aa-Bb")},
         {"-black", "0"},
         {2, 3, 1}},
        {"no hyphen under white",
         {simpleGame("Xx-Yy"), simpleGame("Solo"), simpleGame("Aa-Bb")},
         {"-white", "0"},
         {3, 2, 1}},
        {"eco",
         {simpleGame("A-B", "", 0, "B12/03"), simpleGame("A-B"), simpleGame("A-B", "", 0, "B12"),
          simpleGame("A-B", "", 0, "A00")},
         {"-eco"},
         {2, 4, 3, 1}},
        // The escaped bytes 0x01 and 0x02 lie between the end mark and 0x03.
        {"low bytes",
         {simpleGame("A-B", "\x03x"), simpleGame("A-B", "\x02x"), simpleGame("A-B", "\x01x"),
          simpleGame("A-B", ""), simpleGame("A-B", "A")},
         {"-source", "0"},
         {4, 3, 2, 1, 5}},
        // White is asked first, so Black's name of a hyphenated White is found.
        {"hyphenated white",
         {simpleGame("Arakhamia-Grant-Zeta"), simpleGame("Kasparov-Anand")},
         {"-black", "0"},
         {2, 1}},
        {"year is the same key twice",
         {simpleGame("A-B", "", 2001), simpleGame("A-B", "", 1999)},
         {"-year", "-year"},
         {2, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sorted(c.games, c.keys), recordsOf(c.games, c.order)) << c.name;
}

// Database a is sorted by year alone, b by year and then White. In b the game of 1999 leads and Aa
// precedes Bb within 2000, giving 3, 2, 1. White alone would give 2, 1, 3, and year alone 3, 1, 2.
TEST_F(Sort, KeysGivenAfterADatabaseAddToTheEarlierOnes) {
    std::vector<GameDescription> a = {simpleGame("Z-x", "", 1995), simpleGame("Y-x", "", 1990)};
    std::vector<GameDescription> b = {simpleGame("Bb-x", "", 2000), simpleGame("Aa-x", "", 2000),
                                      simpleGame("Cc-x", "", 1999)};
    fixture::writeDatabase(dir.file("a"), a);
    fixture::writeDatabase(dir.file("b"), b);
    RunResult r = sort({"-dump", "out", "-year", "a", "-white", "0", "b"});
    EXPECT_EQ(r.status, 0);
    // One sorted run per database, one after the other.
    std::vector<std::string> expected = recordsOf(a, {2, 1});
    for (const std::string &record : recordsOf(b, {3, 2, 1})) expected.push_back(record);
    EXPECT_EQ(readStoredDatabase(dir.file("out")).records, expected);
}

// Unlike zkmerge, zksort also copies a game marked deleted in the index. The mark itself is not
// carried over, while a flag in the header stays, being part of the copied record.
TEST_F(Sort, DeletedGamesAreKeptAndWrittenWithoutMarks) {
    std::vector<GameDescription> games = {simpleGame("C-x"), simpleGame("B-x"), simpleGame("A-x")};
    games[0].indexDeleted = true;
    games[1].deleted = true;
    fixture::writeDatabase(dir.file("db"), games);
    RunResult r = sort({"-dump", "out", "-white", "0", "db"});
    EXPECT_EQ(r.status, 0);
    writers::StoredDatabase out = readStoredDatabase(dir.file("out"));
    EXPECT_EQ(out.records, recordsOf(games, {3, 2, 1}));
    EXPECT_EQ(out.marked, (std::vector<bool>{false, false, false}));
}

TEST_F(Sort, DotsWhileReading) {
    // Up to 50 games there is a dot for each game but one; 100 games give the same 49 dots, so
    // from there on a dot stands for more than one game.
    for (int n : {50, 100}) {
        TempDir work;
        std::vector<GameDescription> games;
        for (int k = 0; k < n; ++k) games.push_back(simpleGame("P" + std::to_string(k) + "-Q"));
        fixture::writeDatabase(work.file("db"), games);
        RunResult r = sort({"-dump", work.file("out"), "-white", "0", work.file("db")});
        EXPECT_EQ(r.status, 0);
        size_t start = r.err.find("Reading games from database ");
        ASSERT_NE(start, std::string::npos);
        // The heading ends with the path of the database, which differs between runs, so the text
        // to check begins behind its line break.
        start = r.err.find('\n', start) + 1;
        std::string line = r.err.substr(start, r.err.find('\n', start) - start);
        EXPECT_EQ(line, std::string(49, '.') + " Done!") << n << " games";
    }
}

// With no game left to sort, the run stops after the sorting step without a line about writing.
// The output pair has been created all the same and is a valid database of 0 games.
TEST_F(Sort, ADatabaseWithoutKeyableGamesLeavesAValidOutput) {
    std::vector<GameDescription> games = {simpleGame("A-1"), simpleGame("A-2")};
    games[0].offset = 5000;
    games[1].offset = 6000;
    fixture::writeDatabase(dir.file("bad"), games);
    RunResult r = sort({"-dump", "out", "-year", "bad"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, Memory + "ChessBase database bad (2 games)\n" + Memory +
                         "Reading games from database bad\n"
                         "\nGame      1: [  8] Could not extract game header (data error)"
                         ".\nGame      2: [  8] Could not extract game header (data error)"
                         " Done!\n" +
                         Memory + "Sorting games  Done!\n");
    EXPECT_EQ(readFile(dir.file("out.cbi")), EmptyIndex);
    EXPECT_EQ(readFile(dir.file("out.cbf")), "");
}

TEST_F(Sort, AnUnreadableGameIsLeftOut) {
    std::vector<GameDescription> games = {simpleGame("C-1"), simpleGame("B-2"), simpleGame("A-3")};
    // Sixteen bytes leave the 14 of the header and two more. The header can thus be read and the
    // text behind it cannot, which gives error 9 here, where an unusable offset gives error 8.
    games[2].keep = 16; // the last record, cut inside the players text
    fixture::writeDatabase(dir.file("db"), games);
    RunResult r = sort({"-dump", "out", "-white", "0", "db"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("\nGame      3: [  9] Could not extract game header (data error)"
                         " Done!\n"),
              std::string::npos);
    // The game already drops out while its key is read, so the writing step never meets it and has
    // nothing to report.
    EXPECT_EQ(r.err.find("Game not written"), std::string::npos);
    EXPECT_EQ(readStoredDatabase(dir.file("out")).records, recordsOf(games, {2, 1}));
}

TEST_F(Sort, AppendingAddsTheSortedRunBehindTheOldGames) {
    // By its White name this game would sort behind both new ones. It stays in front because only
    // the new run is sorted, not the database as a whole.
    std::vector<GameDescription> old = {simpleGame("Old-Game")};
    std::vector<GameDescription> games = {simpleGame("B-x"), simpleGame("A-x")};
    fixture::writeDatabase(dir.file("out"), old);
    fixture::writeDatabase(dir.file("db"), games);
    RunResult r = sort({"-append", "out", "-white", "0", "db"});
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> expected = recordsOf(old, {1});
    for (const std::string &record : recordsOf(games, {2, 1})) expected.push_back(record);
    EXPECT_EQ(readStoredDatabase(dir.file("out")).records, expected);
}

TEST_F(Sort, Refusals) {
    fixture::writeDatabase(dir.file("db"), {simpleGame("A-B"), simpleGame("C-D")});
    struct Case {
        const char *name;
        std::vector<std::string> args;
        std::string err;
    };
    // One key more than the limit of ten. Repeats of the same option count as separate keys.
    std::vector<std::string> elevenKeys = {"-dump", "out"};
    for (int k = 0; k < 11; ++k) elevenKeys.push_back("-year");
    elevenKeys.push_back("db");
    // The first two refusals come when the database is reached, so its name and game count are
    // printed before them. The last two come while options are read, before even the memory line.
    const std::vector<Case> cases = {
        {"no key",
         {"-dump", "out", "db"},
         Memory + "ChessBase database db (2 games)\nNo sort options specified; cannot sort\n"},
        {"no output",
         {"-year", "db"},
         Memory + "ChessBase database db (2 games)\n"
                  "No output database specified (-dump/-append option)\n"},
        {"eleven keys", elevenKeys, "Fatal: Too many sort options (at most 10)\n"},
        {"missing argument", {"-dump", "out", "-white"}, "Fatal: Argument required for -white\n"},
    };
    for (const Case &c : cases) {
        // Cases with -dump may leave an output pair behind, and the next one would then be refused
        // for that reason instead of its own.
        std::filesystem::remove(dir.file("out.cbi"));
        std::filesystem::remove(dir.file("out.cbf"));
        RunResult r = sort(c.args);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
}

TEST_F(Sort, HelpListsTheKeyOptions) {
    RunResult r = sort({"-help"});
    EXPECT_EQ(r.status, 0);
    // The expected text starts with the last general option, so it also fixes where the options of
    // zksort begin, and it runs to the end of the output.
    std::string tail = "-version      Prints version information\n\n"
                       "Sort utility options:\n"
                       "-black n      Use n characters of Black (0: entire name)\n"
                       "-eco          Compare by ascending ECO\n"
                       "-source n     Use n characters of source (0: entire source)\n"
                       "-white n      Use n characters of White (0: entire name)\n"
                       "-year         Compare by ascending year\n";
    ASSERT_GE(r.err.size(), tail.size());
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
}

} // namespace
