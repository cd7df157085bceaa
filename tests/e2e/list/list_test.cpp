// zklist end to end: the default line, every column option, the defaults file and -o.
#include "fixture/builder.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Games are described with designated initializers that leave out what they do not need.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using fixture::GameDescription;

// A symbol file of our own in the working directory, read in place of the shipped one, so
// the columns do not depend on its texts.
const char *const symbols = "WhiteWins: \"1-0\"\n"
                            "BlackWins: \"0-1\"\n"
                            "Draw: \"1/2-1/2\"\n"
                            "WhiteWinning: \"+-\"\n"
                            "Umlaut_u: \"ue\"\n";

// Five readable games and a sixth whose record is cut short.
void writeGames(const TempDir &dir) {
    // The games are chosen for their edge cases. Moves are counted in pairs from the main line:
    // the seven half-moves of game 1 give 4, and the three of game 2 give 2, because its bracketed
    // variation does not count. Game 3 has no hyphen, source or year, game 4 has two hyphens and a
    // result code outside the usual ones, and game 5 has no moves at all. Changing a text here
    // shifts expected output in many tests below.
    fixture::writeDatabase(dir.file("l"), {
                                              {.players = "Anderssen-Kieseritzky",
                                               .source = "London",
                                               .year = 1851,
                                               .result = fixture::WhiteWins,
                                               .eco = "C33",
                                               .moves = "e2e4 e7e5 f2f4 e5f4 f1c4 d8h4 e1f1"},
                                              {.players = "Morphy-Duke",
                                               .source = "Paris (3)",
                                               .year = 1858,
                                               .result = fixture::Draw,
                                               .eloWhite = 2600,
                                               .eloBlack = 1605,
                                               .eco = "C41/12",
                                               .deleted = true,
                                               .marked = true,
                                               .flags2 = true,
                                               .moves = "e2e4 {A comment} e7e5 (c7c5) g1f3"},
                                              {.players = "NoHyphen",
                                               .result = fixture::NoResult,
                                               .setup = "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
                                               .moves = "e1e2"},
                                              {.players = "A-B-C",
                                               .source = "Hastings 1895",
                                               .year = 1895,
                                               .result = 7,
                                               .moves = "e2e4"},
                                              {.players = "M\x81ller-Karpovitchskiewicz",
                                               .source = "Wijk aan Zee 2001 Tata Steel",
                                               .year = 2001,
                                               .result = fixture::BlackWins},
                                              {.players = "X-Y", .year = 1900, .keep = 5},
                                          });
    // The byte \x81 in game 5 becomes "ue" through this file. The players text has 25 bytes as
    // stored and 26 characters once translated, so the default column of 25 drops its last letter:
    // the width applies after translation.
    writeFile(dir.file("ascii.sym"), symbols);
    // The place column needs this file to exist. Without it, a run that asks for a place ends with
    // a fatal error instead of a listing.
    writeFile(dir.file("places.def"), "Hastings\n");
    // Used as "-defaults off": it sets every field to 0, so a test sees just the columns it turns
    // on afterwards.
    writeFile(dir.file("off"), "list.* 0\n");
}

// Runs in the temporary directory, so the database, the defaults files, the output files and the
// two support files can all be given by bare names.
RunResult runList(const TempDir &dir, const std::vector<std::string> &args) {
    RunSetup setup;
    setup.cwd = dir.path();
    return runProgram(binPath("zklist"), args, setup);
}

// Goes to standard error, once for each time the database is opened. The count of 6 includes the
// game that cannot be read.
const std::string databaseLine = "ChessBase database l (6 games)\n";
// The message starts with a newline and ends without one, so whatever is printed next continues on
// the same line. Expected texts that append to it rely on this.
const std::string game6Error = "\nGame      6: [  8] Could not extract game header (data error)";

// number(6) players(25) source(25) year(4) result(4) moves(3), a blank after each, then
// the flags deleted, marked, position, comments, variations, flags2.
const std::vector<std::string> defaultLines = {
    "     1 Anderssen-Kieseritzky     London                    1851 1-0    4      0\n",
    "     2 Morphy-Duke               Paris (3)                 1858 1/2-   2 DM CV1\n",
    "     3 NoHyphen                                            0000 No     1   P  0\n",
    "     4 A-B-C                     Hastings 1895             1895 +-     1      0\n",
    "     5 Mueller-Karpovitchskiewic Wijk aan Zee 2001 Tata St 2001 0-1    0      0\n",
};

// The program writes the lines without anything between them, and each already carries its own
// newline, so plain concatenation gives the whole output.
std::string joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += line;
    return text;
}

// The widths 6 + 25 + 25 + 4 + 4 + 3 make 67, the six blanks after them 73 and the six flag
// characters 79. The loop expects 80 because of the newline, and checks the table itself before
// the program is run.
TEST(List, DefaultLineHas79Characters) {
    for (const std::string &line : defaultLines) EXPECT_EQ(line.size(), 80U) << line;
    TempDir dir;
    writeGames(dir);
    RunResult r = runList(dir, {"l"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, joined(defaultLines));
    // The unreadable sixth game costs its line and adds a message, but the exit status stays 0.
    EXPECT_EQ(r.err, databaseLine + game6Error);
}

struct ColumnCase {
    std::vector<std::string> args; // given after "-defaults off"
    std::string out;               // the line of game 2 (Morphy-Duke)
    // Stays empty for the cases that expect no message ahead of the database line.
    std::string warning = "";
};

class ListColumn : public ::testing::TestWithParam<ColumnCase> {};

// The order of the arguments matters because they act from left to right. The defaults file must
// come first or it would switch the tested column off again, and the range must stand before the
// database it limits. Stopping at game 2 also leaves game 6 unread, so its error does not appear
// in the expected text.
TEST_P(ListColumn, OneColumnOfGameTwo) {
    const ColumnCase &c = GetParam();
    TempDir dir;
    writeGames(dir);
    std::vector<std::string> args = {"-defaults", "off"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-from", "2", "-to", "2", "l"});
    RunResult r = runList(dir, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    // The warning comes first because the options are handled before the database is opened.
    EXPECT_EQ(r.err, c.warning + databaseLine);
}

// Options may be shortened, and an exact name wins over a longer one: "-eco" is the ECO code
// although "-ecomajor" also starts that way. Texts are padded on the right or cut, as "Duke" with
// width 3 gives "Duk". Ratings and years are filled with zeros (2600 in width 6 is "002600"),
// while game number, moves and round are filled with blanks. Those columns end with a blank, but
// flags print one character with none after it, whatever the width: "-del 5" gives just "D".
INSTANTIATE_TEST_SUITE_P(
    EveryOption, ListColumn,
    ::testing::Values(
        ColumnCase{{"-annotator", "5"}, "      \n"}, ColumnCase{{"-b", "6"}, "Duke   \n"},
        ColumnCase{{"-black", "3"}, "Duk \n"}, ColumnCase{{"-comments", "1"}, "C\n"},
        ColumnCase{{"-del", "5"}, "D\n"}, ColumnCase{{"-ecom", "3"}, "C41 \n"},
        ColumnCase{{"-eco", "6"}, "C41/12 \n"}, ColumnCase{{"-elob", "4"}, "1605 \n"},
        ColumnCase{{"-elow", "4"}, "2600 \n"}, ColumnCase{{"-elowhite", "6"}, "002600 \n"},
        ColumnCase{{"-ev", "3"}, "    \n"}, ColumnCase{{"-fl", "1"}, "1\n"},
        ColumnCase{{"-ma", "1"}, "M\n"}, ColumnCase{{"-mo", "3"}, "  2 \n"},
        ColumnCase{{"-n", "6"}, "     2 \n"}, ColumnCase{{"-plac", "8"}, "Paris    \n"},
        ColumnCase{{"-play", "11"}, "Morphy-Duke \n"}, ColumnCase{{"-po", "1"}, " \n"},
        ColumnCase{{"-re", "4"}, "1/2- \n"}, ColumnCase{{"-re", "8"}, "1/2-1/2  \n"},
        ColumnCase{{"-ro", "2"}, " 3 \n"}, ColumnCase{{"-so", "9"}, "Paris (3) \n"},
        ColumnCase{{"-va", "1"}, "V\n"}, ColumnCase{{"-w", "6"}, "Morphy \n"},
        ColumnCase{{"-white", "20"}, "Morphy               \n"}, ColumnCase{{"-y", "4"}, "1858 \n"},
        ColumnCase{{"-year", "6"}, "001858 \n"},
        // Two columns always come out in table order.
        ColumnCase{{"-y", "4", "-n", "1"}, "2 1858 \n"},
        ColumnCase{{"-ecom", "3", "-eco", "0"}, "C41 \n"},
        // A text that is no number turns the field off, a negative one
        // warns and gives width 1.
        ColumnCase{{"-n", "6", "-n", "abc"}, "\n"},
        ColumnCase{{"-n", "-3"}, "2 \n", "Warning: -number -3 not a number\n"},
        ColumnCase{{"-w", "-3"}, "M \n", "Warning: -white -3 not a number\n"},
        ColumnCase{{"-n", "40000"}, "2 \n", "Warning: -number 40000 not a number\n"}));

// The options are deliberately not in the order of the columns, which follows the table. White and
// Black come out as "(null)" both without a hyphen (game 3) and with two (game 4), as the players
// text cannot be split. A missing rating prints as 0000 and a source without a bracketed number
// gives round 0.
TEST(List, ColumnsOfEveryGame) {
    TempDir dir;
    writeGames(dir);
    RunResult r = runList(dir, {"-defaults", "off", "-w", "12", "-b", "12", "-eco", "6", "-ecom",
                                "3", "-elow", "4", "-elob", "4", "-plac", "12", "-ro", "2", "l"});
    EXPECT_EQ(r.status, 0);
    // white(12) elowhite(4) black(12) eloblack(4) place(12) round(2) eco(6) ecomajor(3)
    EXPECT_EQ(r.out, "Anderssen    0000 Kieseritzky  0000 London        0 C33    C33 \n"
                     "Morphy       2600 Duke         1605 Paris         3 C41/12 C41 \n"
                     "(null)       0000 (null)       0000               0            \n"
                     "(null)       0000 (null)       0000 Hastings      0            \n"
                     "Mueller      0000 Karpovitchsk 0000 Wijk aan Zee  0            \n");
    EXPECT_EQ(r.err, databaseLine + game6Error);
}

// The option stands after the database, so the listing is complete, including the error of game 6,
// before the missing argument ends the run with status 1.
TEST(List, MissingArgumentNamesTheFullOption) {
    TempDir dir;
    writeGames(dir);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"-w", "-white"},  {"-ecom", "-ecomajor"}, {"-def", "-defaults"},
        {"-o", "-output"}, {"-play", "-players"},  {"-n", "-number"}};
    for (const auto &[option, fullName] : cases) {
        RunResult r = runList(dir, {"l", option});
        EXPECT_EQ(r.status, 1) << option;
        // "Fatal" directly follows the closing bracket of the game 6 message, since that message
        // has no newline of its own.
        EXPECT_EQ(r.err,
                  databaseLine + game6Error + "Fatal: Argument required for " + fullName + "\n")
            << option;
    }
}

TEST(List, DefaultsFileSettingsAndIgnoredLines) {
    TempDir dir;
    writeGames(dir);
    // Two settings take effect: all fields off, then number on with width 6. The unknown name
    // list.foo gets a warning. The indented line, the other prefix, the empty name, the name
    // without a value and the capital L are all passed over silently, so neither their columns nor
    // further warnings may appear.
    writeFile(dir.file("d"), "list.* 0\n"
                             "list.number 6\n"
                             "list.foo 3\n"
                             "  list.white 5\n"
                             "xlist.black 5\n"
                             "list.\n"
                             "list.moves\n"
                             "List.year 4\n");
    RunResult r = runList(dir, {"-defaults", "d", "l"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "     1 \n     2 \n     3 \n     4 \n     5 \n");
    EXPECT_EQ(r.err, "Warning: No default called list.foo\n" + databaseLine + game6Error);
}

// A later setting replaces an earlier one, whichever of the two sources it comes from. With the
// file first, "-white 0" removes the column; with the file last, its width of 20 brings the column
// back.
TEST(List, DefaultsFileAndOptionsActInCommandLineOrder) {
    TempDir dir;
    writeGames(dir);
    writeFile(dir.file("w20"), "list.white 20\n");
    RunResult after = runList(dir, {"-defaults", "off", "-n", "1", "-defaults", "w20", "-white",
                                    "0", "-from", "2", "-to", "2", "l"});
    EXPECT_EQ(after.out, "2 \n");
    RunResult before = runList(dir, {"-defaults", "off", "-n", "1", "-white", "0", "-defaults",
                                     "w20", "-from", "2", "-to", "2", "l"});
    EXPECT_EQ(before.out, "2 Morphy               \n");
    EXPECT_EQ(before.status, 0);
}

TEST(List, DefaultsFileNumbersAreTakenAsTheyStand) {
    TempDir dir;
    writeGames(dir);
    // A negative width enables the field; its column is as wide as the magnitude.
    writeFile(dir.file("neg"), "list.* 0\nlist.white -8\nlist.number +2\n");
    // "Morphy" is padded to 8 and followed by the usual blank, and no warning is given. On the
    // command line a negative width behaves differently: it warns and gives width 1.
    RunResult r = runList(dir, {"-defaults", "neg", "-from", "2", "-to", "2", "l"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, " 2 Morphy   \n");
    EXPECT_EQ(r.err, databaseLine);
}

TEST(List, LongDefaultsLineIsReadInPieces) {
    TempDir dir;
    writeGames(dir);
    // 1023 characters form one piece; the rest of the line is a setting of its own.
    writeFile(dir.file("long"), "list.* 0\n" + std::string(1023, 'x') + "list.number 3\n");
    // If the line were taken as a whole it would start with x and be ignored, leaving empty lines.
    // The length is exact: with one x fewer, the first piece would swallow the "l" of "list".
    RunResult r = runList(dir, {"-defaults", "long", "-to", "2", "l"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "  1 \n  2 \n");
}

TEST(List, ErrorsOfSingleGames) {
    TempDir dir;
    writeGames(dir);
    // Code 4 is refused as a result, whereas the 7 used in the shared games is accepted and
    // printed as "+-". The valid third game shows that the listing goes on after both errors.
    fixture::writeDatabase(
        dir.file("e"),
        {
            {.players = "Ab\xff-Cd", .source = "S", .year = 1990, .result = fixture::WhiteWins},
            {.players = "E-F", .year = 1990, .result = 4},
            {.players = "G-H", .year = 1990, .result = fixture::WhiteWins},
        });
    RunResult r = runList(dir, {"e"});
    EXPECT_EQ(r.status, 0);
    // A byte without a symbol adds nothing to its column and is reported after the line; a
    // game whose header is not valid gets no line.
    EXPECT_EQ(r.out,
              "     1 Ab-Cd                     S                         1990 1-0    0      0\n"
              "     3 G-H                                                 1990 1-0    0      0\n");
    // Standard output and standard error are captured separately, so this fixes the order of the
    // messages among themselves but not their position relative to the lines.
    EXPECT_EQ(r.err, "ChessBase database e (3 games)\n"
                     "\nGame      1: [ 26] Unknown symbol (ASCII octal 377)"
                     "\nGame      2: [ 15] Illegal result in game");
}

TEST(List, EveryFieldOffGivesEmptyLines) {
    TempDir dir;
    writeGames(dir);
    // The newline is written for each listed game even when no field is on. The range ends at 3,
    // so there are three of them.
    RunResult r = runList(dir, {"-defaults", "off", "-to", "3", "l"});
    EXPECT_EQ(r.out, "\n\n\n");
}

TEST(List, DefaultsFileThatCannotBeOpened) {
    TempDir dir;
    writeGames(dir);
    RunResult r = runList(dir, {"-defaults", "nofile", "l"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The database line is absent because the defaults file is read when its option is reached,
    // before the database is opened.
    EXPECT_EQ(r.err, "Fatal: Cannot open file nofile\n");
}

TEST(List, RangesAndTwoDatabases) {
    TempDir dir;
    writeGames(dir);
    // A lower bound above the upper one is no error: the database is opened and announced, but no
    // game is read, so game 6 is not reported either.
    RunResult none = runList(dir, {"-from", "5", "-to", "3", "l"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, databaseLine);

    // The upper bound of 99 is limited to the six games present. The first pass lists 4 and 5 and
    // reports 6. For the second, "-to 4" replaces only the upper bound and "-from 4" still holds,
    // leaving game 4 alone and no error.
    RunResult two = runList(dir, {"-from", "4", "-to", "99", "l", "-to", "4", "l"});
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(two.out, defaultLines[3] + defaultLines[4] + defaultLines[3]);
    EXPECT_EQ(two.err, databaseLine + game6Error + databaseLine);
}

TEST(List, OutputFileOptions) {
    TempDir dir;
    writeGames(dir);
    // An output file receives the databases that follow its option, until another one is named.
    // Opening the second leaves the contents of the first in place, and nothing reaches standard
    // output.
    RunResult r = runList(dir, {"-to", "1", "-o", "first.txt", "l", "-output", "second.txt",
                                "-from", "2", "-to", "2", "l"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(dir.file("first.txt")), defaultLines[0]);
    EXPECT_EQ(readFile(dir.file("second.txt")), defaultLines[1]);
}

TEST(List, HelpText) {
    // Help needs no database, so there is no temporary directory, and ZEMLOKDIR points to the
    // program directory instead. The path is given with its trailing slash.
    RunResult r = runProgram(binPath("zklist"), {"-help"},
                             {.env = {{"ZEMLOKDIR", std::string(ZK_BIN_DIR) + "/"}}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // This is the tail of the help text that belongs to the list utility. The test compares the
    // end with it and the beginning with the welcome lines, leaving the text between them
    // unchecked. The size assertion must come before the subtraction, which would wrap around on a
    // shorter text and make substr throw.
    const std::string own = "-version      Prints version information\n"
                            "\n"
                            "List utility options (argument 0 turns off a field)\n"
                            "-annotator n  Annotator of the game (15; not printed)\n"
                            "-black n      Name of Black (15; not printed)\n"
                            "-comments n   If game contains comments (1; prints 'C')\n"
                            "-deleted n    If game is deleted (1; prints 'D')\n"
                            "-eco n        ECO code for the game (6; not printed)\n"
                            "-ecomajor n   ECO major (3; not printed)\n"
                            "-eloblack n   Rating of Black (4; not printed)\n"
                            "-elowhite n   Rating of White (4; not printed)\n"
                            "-event n      Event in which game was played (not implemented)\n"
                            "-flags2 n     If game contains flag (1; prints '1' or '0')\n"
                            "-marked n     If game is marked (1; prints 'M')\n"
                            "-moves n      Number of moves in game (3 default)\n"
                            "-number n     Game number (6 default)\n"
                            "-place n      Place where game was played (not implemented)\n"
                            "-players n    Player names (25 default)\n"
                            "-position n   If game starts from a position (1; prints 'P')\n"
                            "-result n     Result of the game (4 default)\n"
                            "-round n      Round games was played (2; not printed)\n"
                            "-source n     Source of the game (25 default)\n"
                            "-variations n If game contains variations (1; prints 'V')\n"
                            "-white n      Name of White (15; not printed)\n"
                            "-year n       Year game was played (4 default)\n";
    ASSERT_GE(r.err.size(), own.size());
    EXPECT_EQ(r.err.substr(r.err.size() - own.size()), own);
    EXPECT_EQ(r.err.rfind("Welcome to Zemlok Archive Tools (ZEMLOK).\n"
                          "List utility 1.1.0, based on ZEMLOK 0.9.0.\n",
                          0),
              0U);
}

} // namespace
