// A value whose lookup ends the run leaves the columns before it on the output.
#include "fixture/builder.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(ListFatalValue, ColumnsBeforeAMissingPlaceTableAreWritten) {
    TempDir dir;
    fixture::writeDatabase(dir.file("db"), {{.players = "Anderssen-Kieseritzky",
                                             .source = "London (3)",
                                             .year = 1851,
                                             .result = fixture::WhiteWins,
                                             .moves = "e2e4 e7e5"}});
    // The symbol file, but no places.def, in the working directory; no ZEMLOKDIR.
    std::filesystem::copy_file(std::string(ZK_BIN_DIR) + "/ascii.sym", dir.file("ascii.sym"));
    RunSetup setup;
    setup.cwd = dir.path();
    RunResult r = runProgram(binPath("zklist"), {"-place", "15", "db"}, setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "     1 Anderssen-Kieseritzky     London (3)                ");
    EXPECT_EQ(r.err, "ChessBase database db (1 games)\n"
                     "\nFatal [  5]: Could not open file for reading (places.def)");
}

} // namespace
