// The shared command line, run through real programs.
#include "support/helptext.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string banner = "Welcome to Zemlok Archive Tools (ZEMLOK).\n"
                           "Statistics utility 1.1.0, based on ZEMLOK 0.9.0.\n"
                           "Free software for ChessBase game collections; no warranty.\n";

const std::string &genericHelp = genericHelpText;

// An empty database pair: count slot 1, end slot 1.
void writeEmptyDatabase(const std::string &base) {
    // The length 8 is given because the literal starts with a NUL and would otherwise yield an
    // empty string. Each slot is four bytes, high byte first; the count slot is the number of
    // games plus one, so 1 means no game.
    writeFile(base + ".cbi", std::string("\0\0\0\1\0\0\0\1", 8));
    writeFile(base + ".cbf", "");
}

// One run of zkstats. The title becomes part of the test name, so it must be unique and hold only
// letters and digits. In err, @PROG@ stands for the program's path, which depends on the build
// directory.
struct Case {
    const char *title;
    std::vector<std::string> args;
    int status;
    std::string err;
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, ExactStandardErrorAndStatus) {
    const Case &c = GetParam();
    std::string program = binPath("zkstats");
    std::string err = c.err;
    // Each pass searches from the start again, so this ends only because the path put in does not
    // itself contain the marker. The 6 is the marker's length.
    for (size_t at; (at = err.find("@PROG@")) != std::string::npos;) err.replace(at, 6, program);
    RunResult r = runProgram(program, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.out, "");
}

// Options match by prefix in both directions of interest: -tomorrow is taken as -to and the
// message names -to, while -h and -ver are too short to count as -help and -version. The number
// 40000 lies above the 16-bit maximum of 32767 and draws the same warning as -5, whereas the word
// abc passes silently. In the Version case the -x after it would be fatal if it were read, so
// status 0 shows that the run ends at -version.
INSTANTIATE_TEST_SUITE_P(
    Messages, CommandLine,
    ::testing::Values(
        Case{"UnknownOption",
             {"-x"},
             1,
             "Fatal: Unknown command -x\nDo ``@PROG@ -help'' or see the documentation\n"},
        Case{"TooShortToMatch",
             {"-h"},
             1,
             "Fatal: Unknown command -h\nDo ``@PROG@ -help'' or see the documentation\n"},
        Case{"VerIsNoVersion",
             {"-ver"},
             1,
             "Fatal: Unknown command -ver\nDo ``@PROG@ -help'' or see the documentation\n"},
        Case{"LoneDash",
             {"-"},
             1,
             "Fatal: Unknown command -\nDo ``@PROG@ -help'' or see the documentation\n"},
        Case{"FromWithoutArgument", {"-from"}, 1, "Fatal: Argument required for -from\n"},
        Case{"PrefixOfToWithoutArgument", {"-tomorrow"}, 1, "Fatal: Argument required for -to\n"},
        Case{"OutputWithoutArgument", {"-output"}, 1, "Fatal: Argument required for -output\n"},
        Case{"DumpWithoutArgument", {"-dump"}, 1, "Fatal: Argument required for -dump\n"},
        Case{"NoCurrentDatabase", {"-database", "-"}, 1, "Fatal: No current database\n"},
        Case{"NegativeNumberWarns",
             {"-from", "-5", "-to", "+7"},
             0,
             "Warning: -from -5 not a number\n"},
        Case{"IntArgumentWraps", {"-uid", "40000"}, 0, "Warning: -uid 40000 not a number\n"},
        Case{"WordIsZeroWithoutWarning", {"-from", "abc", "-verbose", "-long", "-short"}, 0, ""},
        Case{"VersionPrefix", {"-versionx"}, 0, banner},
        Case{"Version", {"-version", "-x"}, 0, banner},
        Case{"MissingDatabase",
             {"nosuchdb"},
             1,
             "\nFatal [  5]: Could not open file for reading (nosuchdb.cbf)"},
        Case{"CannotOpenOutput",
             {"-output", "/nonexistent-dir/out.txt"},
             1,
             "Fatal: Cannot open file /nonexistent-dir/out.txt\n"},
        Case{"CannotOpenSymbols",
             {"-symbols", "nosuch.sym"},
             1,
             "Fatal: Cannot open file nosuch.sym\n"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.title); });

TEST(CommandLineHelp, PrefixOfHelpPrintsGenericHelpOnStandardError) {
    RunResult r = runProgram(binPath("zkstats"), {"-helpme", "-x"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // Only the head of the output is compared, which leaves open what the utility prints after the
    // generic help.
    EXPECT_EQ(r.err.substr(0, banner.size() + genericHelp.size()), banner + genericHelp);
}

TEST(CommandLineDatabases, DumpOverAnExistingDatabaseChangesNothing) {
    TempDir dir;
    writeEmptyDatabase(dir.file("old"));
    // Replaces the empty game file with recognizable bytes, so that truncating or rewriting it
    // would show in the last comparison.
    writeFile(dir.file("old.cbf"), "precious");
    RunSetup setup;
    setup.cwd = dir.path();
    RunResult r = runProgram(binPath("zkmerge"), {"-dump", "old"}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nFatal [  3]: Could not overwrite existing file (old.cbf)");
    EXPECT_EQ(readFile(dir.file("old.cbf")), "precious");

    // Only the index file exists this time, so the message has to name the .cbi, and the refused
    // run must leave no contents in half.cbf.
    writeFile(dir.file("half.cbi"), "x");
    r = runProgram(binPath("zkmerge"), {"-dump", "half"}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nFatal [  3]: Could not overwrite existing file (half.cbi)");
    EXPECT_EQ(readFile(dir.file("half.cbf")), "");
}

TEST(CommandLineDatabases, DatabaseDashKeepsTheCurrentOne) {
    TempDir dir;
    writeEmptyDatabase(dir.file("a"));
    writeEmptyDatabase(dir.file("b"));
    RunSetup setup;
    setup.cwd = dir.path();
    // The working directory is the temporary one, so zkstats can reach its ascii.sym only through
    // this prefix. The tests that run zkmerge alone leave it out because that program starts
    // without a symbol file.
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";

    // -database a, then "-": a is processed once, after the last argument.
    RunResult r = runProgram(binPath("zkstats"), {"-database", "a", "-database", "-"}, setup);
    EXPECT_EQ(r.status, 0);
    // Equal first and last positions mean that the line occurs at most once. Both are npos when it
    // is missing, so the next check is needed to prove that it occurs at all.
    EXPECT_EQ(r.err.find("ChessBase database a (0 games)\n"),
              r.err.rfind("ChessBase database a (0 games)\n"));
    EXPECT_NE(r.err.find("ChessBase database a (0 games)\n"), std::string::npos);

    // A bare database is processed and is no longer current.
    r = runProgram(binPath("zkstats"), {"a", "-database", "-"}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ChessBase database a (0 games)\n"), std::string::npos);
    EXPECT_NE(r.err.find("Fatal: No current database\n"), std::string::npos);

    // -database a replaced by a bare b: only b is processed.
    r = runProgram(binPath("zkstats"), {"-database", "a", "b"}, setup);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.find("ChessBase database a"), std::string::npos);
    EXPECT_NE(r.err.find("ChessBase database b (0 games)\n"), std::string::npos);

    // Databases named before -version are processed first.
    r = runProgram(binPath("zkstats"), {"b", "-version"}, setup);
    EXPECT_EQ(r.status, 0);
    // Position 0 puts the database line ahead of the banner, which proves the order and not just
    // that both were printed.
    EXPECT_EQ(r.err.find("ChessBase database b (0 games)\n"), 0U);
    EXPECT_NE(r.err.find(banner), std::string::npos);
}

TEST(CommandLineDatabases, DatabaseFileNameLimit) {
    TempDir dir;
    RunSetup setup;
    setup.cwd = dir.path();
    // A path component holds at most 255 characters here, so the name goes one folder down.
    std::filesystem::create_directory(dir.file("d"));
    // With its folder and the added .cbi the name has 2 + 250 + 4 = 256 characters, the longest
    // accepted. The complaint about the missing output database shows that the name itself passed.
    std::string ok = "d/" + std::string(250, 'n');
    writeEmptyDatabase(dir.file(ok));
    RunResult r = runProgram(binPath("zkmerge"), {ok}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No output database specified (-dump or -append option)\n");
    // One character more makes 257. The last component is then 255 characters long, which the file
    // system would still take, so the refusal comes from the program; the file was never created,
    // so the length is tested before opening.
    std::string tooLong = "d/" + std::string(251, 'n');
    r = runProgram(binPath("zkmerge"), {tooLong}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "File name " + tooLong + ".cbi too long\n");
}

TEST(CommandLineFiles, AuxiliaryFileNameLimit) {
    TempDir dir;
    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    // A single path component may hold only 255 characters here, so go one folder down.
    std::filesystem::create_directory(dir.file("d"));
    // No suffix is added to an output name, so 2 + 254 = 256 characters is the limit here, and the
    // 257 of the second name are refused.
    std::string ok = "d/" + std::string(254, 'o');
    RunResult r = runProgram(binPath("zkstats"), {"-output", ok}, setup);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string tooLong = "d/" + std::string(255, 'o');
    r = runProgram(binPath("zkstats"), {"-output", tooLong}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "File name " + tooLong + " too long\n");
}

TEST(CommandLineFiles, SymbolsFoundThroughTheDirectoryPrefix) {
    TempDir dir;
    writeFile(dir.file("extra.sym"), "");
    RunSetup setup;
    // The prefix is joined to the name as it stands, so the slash is what turns the two into a
    // path inside the folder.
    setup.env["ZEMLOKDIR"] = dir.path() + "/";
    RunResult r = runProgram(binPath("zkstats"), {"-symbols", "extra.sym"}, setup);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    // Without the trailing separator the fallback fails and names the plain file.
    setup.env["ZEMLOKDIR"] = dir.path();
    r = runProgram(binPath("zkstats"), {"-symbols", "extra.sym"}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Fatal: Cannot open file extra.sym\n");
}

TEST(CommandLineFiles, SecondOutputClosesTheFirst) {
    TempDir dir;
    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    RunResult r =
        runProgram(binPath("zkstats"), {"-output", "one.txt", "-output", "two.txt"}, setup);
    EXPECT_EQ(r.status, 0) << r.err;
    // No database is named, so nothing is printed and both files stay empty; the run's status
    // carries most of the test.
    EXPECT_EQ(readFile(dir.file("one.txt")), "");
    EXPECT_EQ(readFile(dir.file("two.txt")), "");
}

} // namespace

namespace {

TEST(CommandLineDatabases, AnIndexTooLargeForMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
    // A count slot of 64 million games over a sparse file of that size, read with 200 MB of
    // address space: the index cannot be held.
    TempDir dir;
    std::string cbi = dir.file("big.cbi");
    // The count slot holds games plus one: 0x04000001 for 0x04000000 games.
    writeFile(cbi, std::string("\x04\x00\x00\x01", 4));
    // The file needs one slot per game plus the count and end slots, four bytes each: 268,435,464
    // bytes. Extending it fills the rest with zeros without storing them.
    std::filesystem::resize_file(cbi, 4ULL * (0x04000000ULL + 2));
    writeFile(dir.file("big.cbf"), "");
    RunSetup setup;
    setup.cwd = dir.path();
    // The shell's limit is counted in units of 1024 bytes, so about 205 million bytes are
    // available, less than the index alone. With exec the program takes the shell's place, keeps
    // the limit and hands back its own status.
    RunResult r = runProgram(
        "/bin/sh", {"-c", "ulimit -v 200000; exec " + binPath("zkmerge") + " big"}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "Could not allocate index for big.cbi\nFatal: Cannot open ChessBase file big\n");
}

} // namespace

namespace {

TEST(CommandLineDatabases, TooLittleMemoryForTheSortKeysIsReported) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
    // 20 million games: their index fits into 200 MB of address space, their sort keys do not.
    TempDir dir;
    std::string cbi = dir.file("big.cbi");
    // The bytes are 20,000,001, again the number of games plus one. The whole index file takes
    // 80,000,008 bytes, well below the limit, so the run gets past loading and fails only at the
    // sort.
    writeFile(cbi, std::string("\x01\x31\x2D\x01", 4));
    std::filesystem::resize_file(cbi, 4ULL * (20000000ULL + 2));
    writeFile(dir.file("big.cbf"), "");
    RunSetup setup;
    setup.cwd = dir.path();
    setup.env["ZEMLOKDIR"] = std::string(ZK_BIN_DIR) + "/";
    RunResult r = runProgram(
        "/bin/sh", {"-c", "ulimit -v 200000; exec " + binPath("zksort") + " -year -dump out big"},
        setup);
    EXPECT_EQ(r.status, 1);
    std::string tail = "Not enough memory for sort\n";
    // Stops the test before the subtraction below, which is unsigned and would wrap round if the
    // output were shorter than the expected ending.
    ASSERT_GE(r.err.size(), tail.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail) << r.err;
}

} // namespace
