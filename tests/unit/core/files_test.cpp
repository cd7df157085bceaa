/*
 * Checks the reading and writing of four-byte numbers and the opening of support and database
 * files. Support files are looked for under the plain name and then with the text of ZEMLOKDIR put
 * in front. A failed open returns null and leaves a code and a name in the shared error state,
 * which the tests clear before going on. A short read or an overlong database name ends the run
 * instead, so those tests need a catcher.
 */
#include "core/errors.h"
#include "core/files.h"
#include "support/endrun.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The caller closes the stream. The rewind is needed both to return to the first byte and to
// switch from writing to reading.
FILE *bytesStream(const std::string &bytes) {
    FILE *f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

TEST(BigEndian, ReadsSignedValues) {
    // The length 12 is given because the data starts with zero bytes, where a plain C string would
    // end. The values are 0x00000102 = 258, all bits set = -1, and the sign bit alone = INT32_MIN.
    FILE *f = bytesStream(std::string("\x00\x00\x01\x02\xFF\xFF\xFF\xFF\x80\x00\x00\x00", 12));
    EXPECT_EQ(readBigEndianLong(f), 258);
    EXPECT_EQ(readBigEndianLong(f), -1);
    EXPECT_EQ(readBigEndianLong(f), INT32_MIN);
    std::fclose(f);
}

// Two of the four bytes are there, so the read fails partway and must not return a partial number.
TEST(BigEndian, ShortReadIsFatalEndOfFile) {
    FILE *f = bytesStream(std::string("\x00\x01", 2));
    CatchEndRun catcher;
    EXPECT_THROW(readBigEndianLong(f), RunEnded);
    std::fclose(f);
}

TEST(BigEndian, WritesMostSignificantFirst) {
    FILE *f = std::tmpfile();
    writeBigEndianLong(0x01020304, f);
    // In two's complement -2 is FF FF FF FE, so the negative sign has to survive the split into
    // bytes.
    writeBigEndianLong(-2, f);
    std::rewind(f);
    unsigned char b[8] = {};
    ASSERT_EQ(std::fread(b, 1, 8, f), 8U);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(b), 8),
              std::string("\x01\x02\x03\x04\xFF\xFF\xFF\xFE", 8));
    std::fclose(f);
}

TEST(SupportFile, FallsBackToTheDirectoryPrefix) {
    TempDir dir;
    writeFile(dir.file("extra.def"), "x\n");
    std::string prefix = dir.path() + "/";
    setenv("ZEMLOKDIR", prefix.c_str(), 1);
    FILE *f = openSupportFile("extra.def", "r");
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);

    // Without the trailing separator the name is glued to the last component.
    setenv("ZEMLOKDIR", dir.path().c_str(), 1);
    EXPECT_EQ(openSupportFile("extra.def", "r"), nullptr);
    EXPECT_EQ(errorState.code, ErrorOpenRead);
    // The error keeps the name that was asked for, not the one with the directory in front.
    EXPECT_EQ(errorState.name, "extra.def");
    clearError();
    // The environment belongs to the whole process, so the variable is removed before other tests
    // look for files.
    unsetenv("ZEMLOKDIR");
}

// The part after the temporary directory alone is 1 + 250 + 1 + 11 = 263 characters. The failure
// is an ordinary open error, and the run goes on.
TEST(SupportFile, OverlongCombinedNameIsNotFound) {
    TempDir dir;
    std::string longDir = dir.path() + "/" + std::string(250, 'd') + "/";
    setenv("ZEMLOKDIR", longDir.c_str(), 1);
    EXPECT_EQ(openSupportFile("missing.def", "r"), nullptr);
    EXPECT_EQ(errorState.code, ErrorOpenRead);
    EXPECT_EQ(errorState.name, "missing.def");
    clearError();
    unsetenv("ZEMLOKDIR");
}

TEST(SupportFile, WriteModeFailureIsCodeFour) {
    EXPECT_EQ(openSupportFile("/nonexistent-dir/x.txt", "w"), nullptr);
    EXPECT_EQ(errorState.code, ErrorOpenWrite);
    clearError();
}

TEST(DatabaseFile, ExistingFileIsRefusedWhenItMustNotExist) {
    TempDir dir;
    std::string base = dir.file("db");
    writeFile(base + ".cbi", "");
    // The last argument says whether the file must exist: 0 refuses an existing one, 1 expects it.
    // The refusal has to come before the open, because mode "wb" would empty the file.
    EXPECT_EQ(openCBaseFile(base.c_str(), "cbi", "wb", 0), nullptr);
    EXPECT_EQ(errorState.code, ErrorOverwriteFile);
    EXPECT_EQ(errorState.name, base + ".cbi");
    clearError();
    FILE *f = openCBaseFile(base.c_str(), "cbi", "rb", 1);
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);
}

// The limit covers the dot and the extension: 252 + 4 = 256 is accepted, 253 + 4 = 257 ends the
// run.
TEST(DatabaseFile, NameLengthLimit) {
    CatchEndRun catcher;
    std::string ok(252, 'a');
    EXPECT_EQ(openCBaseFile(ok.c_str(), "cbi", "rb", 1), nullptr); // 256 in all: just missing
    clearError();
    std::string tooLong(253, 'a');
    EXPECT_THROW(openCBaseFile(tooLong.c_str(), "cbi", "rb", 1), RunEnded);
}

} // namespace
