// zknames end to end: the four count files, their lifetime and the order of their lines.
//
// The lines of a file follow the slots of a 1000-slot counting table: the hash of a key is
// the sum of its bytes (signed), byte i shifted left by i, modulo 1000. Slots used below:
//   names    Morphy 187, Smith 313, Kieseritzky 361, Anderssen 445, Duke 538, Carl 581,
//            Mueller 835
//   players  "" 0, Morphy-Anderssen 27, Anderssen-Kieseritzky 149, NoHyphen 220,
//            M\x81ller-Smith 327, A-B-C 851, Carl-Carl 893, Morphy-Duke 931
//   sources  "" 0, Paris (3) 18, Somewhere 2 277, Nowhere 336, Carl (1) 757,
//            London 1851 802, Paris 1858 978
//   places   "" 0, Nowhere 336, Paris 410, Carl 581, Somewhere 693, London 834
#include "fixture/builder.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

// Games are described with designated initializers that leave out what they do not need.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

void writeGames(const TempDir &dir) {
    fixture::writeDatabase(dir.file("n"),
                           {
                               {.players = "Anderssen-Kieseritzky", .source = "London 1851"},
                               {.players = "Morphy-Duke", .source = "Paris (3)"},
                               {.players = "Morphy-Anderssen", .source = "Paris 1858"},
                               {.players = "NoHyphen", .source = "Nowhere"},
                               {.players = "Carl-Carl", .source = "Carl (1)"},
                               {.players = "A-B-C", .source = "Somewhere 2"},
                               {.players = "M\x81ller-Smith", .source = "Nowhere"},
                               {.players = "X-Y", .source = "Lost", .keep = 5},
                           });
    writeFile(dir.file("places.def"), "Hastings\n");
    // Our own symbol file in the working directory, read in place of the shipped one.
    writeFile(dir.file("ascii.sym"), "Umlaut_u: \"ue\"\n");
}

RunResult runNames(const TempDir &dir, const std::vector<std::string> &args) {
    RunSetup setup;
    setup.cwd = dir.path();
    return runProgram(binPath("zknames"), args, setup);
}

const std::string databaseLine = "ChessBase database n (8 games)\n";
const std::string notExtracted = "Players not extracted: A-B-C\n";
const std::string game8Error = "\nGame      8: [  8] Could not extract game header (data error)";

// With -names: games without a hyphen (4, 8) and without White (6) count nowhere.
const std::string namesFile = "   2  Morphy\n"
                              "   1  Smith\n"
                              "   1  Kieseritzky\n"
                              "   2  Anderssen\n"
                              "   1  Duke\n"
                              "   2  Carl\n"
                              "   1  Mueller\n";
const std::string playersWithNames = "   1  Morphy-Anderssen\n"
                                     "   1  Anderssen-Kieseritzky\n"
                                     "   1  M\x81ller-Smith\n"
                                     "   1  Carl-Carl\n"
                                     "   1  Morphy-Duke\n";
const std::string sourceWithNames = "   1  Paris (3)\n"
                                    "   1  Nowhere\n"
                                    "   1  Carl (1)\n"
                                    "   1  London 1851\n"
                                    "   1  Paris 1858\n";
const std::string placeWithNames = "   1  Nowhere\n"
                                   "   2  Paris\n"
                                   "   1  Carl\n"
                                   "   1  London\n";

// Without -names every selected game counts, the unreadable one with empty texts.
const std::string playersAll = "   1  \n"
                               "   1  Morphy-Anderssen\n"
                               "   1  Anderssen-Kieseritzky\n"
                               "   1  NoHyphen\n"
                               "   1  M\x81ller-Smith\n"
                               "   1  A-B-C\n"
                               "   1  Carl-Carl\n"
                               "   1  Morphy-Duke\n";
const std::string sourceAll = "   1  \n"
                              "   1  Paris (3)\n"
                              "   1  Somewhere 2\n"
                              "   2  Nowhere\n"
                              "   1  Carl (1)\n"
                              "   1  London 1851\n"
                              "   1  Paris 1858\n";
const std::string placeAll = "   1  \n"
                             "   2  Nowhere\n"
                             "   2  Paris\n"
                             "   1  Carl\n"
                             "   1  Somewhere\n"
                             "   1  London\n";

TEST(Names, AllFourFiles) {
    TempDir dir;
    writeGames(dir);
    RunResult r = runNames(dir, {"-names", "names.txt", "-players", "players.txt", "-place",
                                 "place.txt", "-source", "source.txt", "n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, databaseLine + notExtracted + game8Error);
    EXPECT_EQ(readFile(dir.file("names.txt")), namesFile);
    EXPECT_EQ(readFile(dir.file("players.txt")), playersWithNames);
    EXPECT_EQ(readFile(dir.file("source.txt")), sourceWithNames);
    EXPECT_EQ(readFile(dir.file("place.txt")), placeWithNames);
}

TEST(Names, WithoutNamesEveryGameCounts) {
    TempDir dir;
    writeGames(dir);
    RunResult r = runNames(
        dir, {"-players", "players.txt", "-place", "place.txt", "-source", "source.txt", "n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, databaseLine + game8Error);
    EXPECT_EQ(readFile(dir.file("players.txt")), playersAll);
    EXPECT_EQ(readFile(dir.file("source.txt")), sourceAll);
    EXPECT_EQ(readFile(dir.file("place.txt")), placeAll);
}

TEST(Names, PlayersTextAsTheWhiteQuestionLeftIt) {
    // Slots: Arakhamia Grant 89, Smith 313, Tal 710, Botvinnik 768; Arakhamia-Grant-Smith 73,
    // Tal-Botvinnik 358, Arakhamia Grant-Smith 417.
    TempDir dir;
    writeGames(dir);
    fixture::writeDatabase(dir.file("k"),
                           {{.players = "Arakhamia-Grant-Smith"}, {.players = "Tal-Botvinnik"}});
    RunResult with = runNames(dir, {"-names", "names.txt", "-players", "players.txt", "k"});
    EXPECT_EQ(with.status, 0);
    EXPECT_EQ(with.err, "ChessBase database k (2 games)\n");
    EXPECT_EQ(readFile(dir.file("names.txt")), "   1  Arakhamia Grant\n"
                                               "   1  Smith\n"
                                               "   1  Tal\n"
                                               "   1  Botvinnik\n");
    // The known double name lost its hyphen to the White question before it was counted.
    EXPECT_EQ(readFile(dir.file("players.txt")), "   1  Tal-Botvinnik\n"
                                                 "   1  Arakhamia Grant-Smith\n");
    RunResult without = runNames(dir, {"-players", "players.txt", "k"});
    EXPECT_EQ(without.status, 0);
    EXPECT_EQ(readFile(dir.file("players.txt")), "   1  Arakhamia-Grant-Smith\n"
                                                 "   1  Tal-Botvinnik\n");
}

TEST(Names, OnlyTheLastFileOfAKindIsWritten) {
    TempDir dir;
    writeGames(dir);
    RunResult r = runNames(dir, {"-players", "p1", "-players", "p2", "n", "-source", "late"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(dir.file("p1")), "");
    EXPECT_EQ(readFile(dir.file("p2")), playersAll);
    // An option after the last database leaves an empty file.
    EXPECT_TRUE(std::filesystem::exists(dir.file("late")));
    EXPECT_EQ(readFile(dir.file("late")), "");
}

TEST(Names, AFileReceivesOnlyTheFirstDatabaseAfterIt) {
    TempDir dir;
    writeGames(dir);
    RunResult r = runNames(dir, {"-names", "names.txt", "n", "n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(dir.file("names.txt")), namesFile);
    // The second database asks its games nothing, so its unreadable game stays silent.
    EXPECT_EQ(r.err, databaseLine + notExtracted + game8Error + databaseLine);
}

TEST(Names, EarlyEndKeepsTheFilesOpenForTheNextDatabase) {
    TempDir dir;
    writeGames(dir);
    RunResult r = runNames(dir, {"-names", "names.txt", "-from", "10", "n", "-from", "1", "n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(dir.file("names.txt")), namesFile);
    EXPECT_EQ(r.err, databaseLine + databaseLine + notExtracted + game8Error);
}

TEST(Names, EmptyRangeWithoutEarlyEndWritesEmptyFiles) {
    TempDir dir;
    writeGames(dir);
    RunResult r = runNames(dir, {"-from", "9", "-names", "names.txt", "n", "-from", "1", "n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(dir.file("names.txt")), "");
    EXPECT_EQ(r.err, databaseLine + databaseLine);
}

TEST(Names, OptionErrors) {
    TempDir dir;
    writeGames(dir);
    RunResult missing = runNames(dir, {"-source", "s", "-names"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Fatal: Argument required for -names\n");
    RunResult unopenable = runNames(dir, {"-place", "nodir/place.txt", "n"});
    EXPECT_EQ(unopenable.status, 1);
    EXPECT_EQ(unopenable.err, "Fatal: Cannot open file nodir/place.txt\n");
}

TEST(Names, HelpText) {
    RunResult r = runProgram(binPath("zknames"), {"-help"},
                             {.env = {{"ZEMLOKDIR", std::string(ZK_BIN_DIR) + "/"}}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    const std::string own = "-version      Prints version information\n"
                            "\n"
                            "Names utility options:\n"
                            "-names file   Generates player names in file (Black, White)\n"
                            "-place file   Generates place (city) in file\n"
                            "-players file Generates players field in file\n"
                            "-source file  Generates source field in file\n";
    ASSERT_GE(r.err.size(), own.size());
    EXPECT_EQ(r.err.substr(r.err.size() - own.size()), own);
    EXPECT_EQ(r.err.rfind("Welcome to Zemlok Archive Tools (ZEMLOK).\n"
                          "Names utility 1.0.0, based on ZEMLOK 0.9.0.\n",
                          0),
              0U);
}

} // namespace
