// The word-wrapping text writer.
#include "unit/core/symbol_helpers.h"

#include "core/textwriter.h"

#include <vector>

namespace {

enum class Op { Append, Word, Begin, Print, AppendFormat, WordFormat, PrintFormat };

struct Step {
    Op op;
    std::string text;
};

// The two expected texts separate lines finished during the steps from the line that is still open
// and reaches the stream at the close.
struct WrapCase {
    const char *what;
    std::vector<Step> steps;
    std::string beforeClose; // written before closeTextWriter
    std::string output;      // written in all
};

// The formatted forms pass the text as an argument of "%s", so a percent sign in a step is not
// read as a format.
void apply(TextWriter *writer, const Step &step) {
    switch (step.op) {
    case Op::Append:
        appendTextWriter(writer, step.text.c_str());
        break;
    case Op::Word:
        appendWordTextWriter(writer, step.text.c_str());
        break;
    case Op::Begin:
        beginLineTextWriter(writer, step.text.c_str());
        break;
    case Op::Print:
        printLineTextWriter(writer, step.text.c_str());
        break;
    case Op::AppendFormat:
        appendFormatTextWriter(writer, "%s", step.text.c_str());
        break;
    case Op::WordFormat:
        appendWordFormatTextWriter(writer, "%s", step.text.c_str());
        break;
    case Op::PrintFormat:
        printLineFormatTextWriter(writer, "%s", step.text.c_str());
        break;
    }
}

// The separator goes between the words only, with none at either end: three times "ab" with "-"
// gives "ab-ab-ab".
std::string repeat(const std::string &word, int times, const std::string &separator) {
    std::string text;
    for (int i = 0; i < times; ++i) text += (i > 0 ? separator : "") + word;
    return text;
}

// Leaves five columns of a 75-column line, so a few more characters decide where it breaks.
const std::string a70(70, 'a');

std::vector<Step> fourLetterWords(int count) {
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) steps.push_back({Op::Word, "abcd"});
    return steps;
}

class TextWriterWrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWriterWrapTest, WritesTheExpectedLines) {
    const WrapCase &c = GetParam();
    StreamCapture capture;
    TextWriter *writer = newTextWriter(capture.stream(), 75);
    for (const Step &step : c.steps) apply(writer, step);
    // Must be read before the close, which writes the open line and would hide a line that was
    // held back too long.
    EXPECT_EQ(capture.text(), c.beforeClose);
    closeTextWriter(writer);
    EXPECT_EQ(capture.text(), c.output);
}

// Breaks must depend on the characters and not on how they are split over calls. Only Append steps
// are split: a Word call adds its own blank and a Print call its own line end, so splitting those
// would change the output.
TEST_P(TextWriterWrapTest, CharacterByCharacterGivesTheSameLines) {
    const WrapCase &c = GetParam();
    StreamCapture capture;
    TextWriter *writer = newTextWriter(capture.stream(), 75);
    for (const Step &step : c.steps) {
        if (step.op != Op::Append) {
            apply(writer, step);
            continue;
        }
        // The one-character string supplies the terminating zero and lives until the call has
        // returned.
        for (char ch : step.text) appendTextWriter(writer, std::string(1, ch).c_str());
    }
    closeTextWriter(writer);
    EXPECT_EQ(capture.text(), c.output);
}

// Fifteen words take 15 * 4 + 14 = 74 columns; a sixteenth would need 79 and moves to the next
// line. In the case with several blanks, 3 + 60 + 1 = 64 columns precede the last word, so it
// overflows after 11 letters; the break falls on the blank before it, and the letters already
// stored move down with the rest. The blank or tab at a break is not written. With no blank to
// break at, a line grows past 75 until one comes, as with the 80 letters.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextWriterWrapTest,
    testing::Values(
        WrapCase{"open line is written at close", {{Op::Append, "abc"}}, "", "abc\n"},
        WrapCase{"empty writer writes nothing", {}, "", ""},
        WrapCase{"newline on an empty line", {{Op::Append, "\n"}}, "\n", "\n"},
        WrapCase{"begin line ends a pending line",
                 {{Op::Append, "x"}, {Op::Begin, "\n\n"}},
                 "x\n\n\n",
                 "x\n\n\n"},
        WrapCase{"begin line on an empty line", {{Op::Begin, "\n\n"}}, "\n\n", "\n\n"},
        WrapCase{"begin line then text", {{Op::Append, "x"}, {Op::Begin, "y"}}, "x\n", "x\ny\n"},
        WrapCase{"word on an empty line adds no blank", {{Op::Word, "a"}}, "", "a\n"},
        WrapCase{"word after a blank adds a second one",
                 {{Op::Append, "a "}, {Op::Word, "b"}},
                 "",
                 "a  b\n"},
        WrapCase{"fifteen four-letter words fill 74 columns", fourLetterWords(16),
                 repeat("abcd", 15, " ") + "\n", repeat("abcd", 15, " ") + "\nabcd\n"},
        WrapCase{"blank at column 75 ends the line unchanged",
                 {{Op::Append, a70 + " bbbb cc"}},
                 a70 + " bbbb\n",
                 a70 + " bbbb\ncc\n"},
        WrapCase{"break at the last of several blanks",
                 {{Op::Append, "aa " + std::string(60, 'b') + " " + std::string(20, 'c')}},
                 "aa " + std::string(60, 'b') + "\n",
                 "aa " + std::string(60, 'b') + "\n" + std::string(20, 'c') + "\n"},
        WrapCase{"word of 80 characters stays whole",
                 {{Op::Append, std::string(80, 'x') + " y"}},
                 std::string(80, 'x') + "\n",
                 std::string(80, 'x') + "\ny\n"},
        WrapCase{"175 characters without a blank are accepted",
                 {{Op::Append, std::string(175, 'x')}},
                 "",
                 std::string(175, 'x') + "\n"},
        WrapCase{"tab is a break point",
                 {{Op::Append, a70 + "\t" + std::string(10, 'b')}},
                 a70 + "\n",
                 a70 + "\n" + std::string(10, 'b') + "\n"},
        WrapCase{"no break point of the previous line is used",
                 {{Op::Append, "a b\n" + std::string(80, 'c') + " d"}},
                 "a b\n" + std::string(80, 'c') + "\n",
                 "a b\n" + std::string(80, 'c') + "\nd\n"},
        WrapCase{"other blanks are stored like spaces", {{Op::Append, "a\rb\fc"}}, "", "a\rb\fc\n"},
        WrapCase{"bytes 0x80 and above are ordinary",
                 {{Op::Append, a70 + "\xA0\xA0\xA0\xA0\xA0\xA0 z"}},
                 a70 + "\xA0\xA0\xA0\xA0\xA0\xA0\n",
                 a70 + "\xA0\xA0\xA0\xA0\xA0\xA0\nz\n"},
        WrapCase{"print line ends the pending line and is not wrapped",
                 {{Op::Append, "abc"}, {Op::Print, std::string(200, 'x')}},
                 "abc\n" + std::string(200, 'x') + "\n",
                 "abc\n" + std::string(200, 'x') + "\n"},
        WrapCase{
            "print line on an empty line", {{Op::Print, "z"}, {Op::Append, "w"}}, "z\n", "z\nw\n"},
        WrapCase{"formatted forms",
                 {{Op::AppendFormat, "1."},
                  {Op::AppendFormat, "e4"},
                  {Op::WordFormat, "e5"},
                  {Op::PrintFormat, "[x]"},
                  {Op::WordFormat, "2."}},
                 "1.e4 e5\n[x]\n",
                 "1.e4 e5\n[x]\n2.\n"},
        WrapCase{"formatted text longer than 1025 characters is not cut",
                 {{Op::PrintFormat, std::string(3000, 'f')}},
                 std::string(3000, 'f') + "\n",
                 std::string(3000, 'f') + "\n"}),
    [](const testing::TestParamInfo<WrapCase> &info) {
        // Turns the description into a test name of letters, digits and underscores; the results
        // must stay distinct.
        std::string name;
        for (const char *p = info.param.what; *p != 0; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Width 75 is where wrapping starts, while 175 is the most characters a line without a break point
// may reach; the buffer has one element more. A lastBlank of -1 means no break point yet, since 0
// is a real position.
TEST(TextWriter, CreatedWithItsLimitAndAnEmptyLine) {
    StreamCapture capture;
    TextWriter *writer = newTextWriter(capture.stream(), 75);
    EXPECT_EQ(writer->width, 75);
    EXPECT_EQ(writer->limit, 175);
    EXPECT_EQ(writer->line.size(), 176U);
    EXPECT_EQ(writer->column, 0);
    EXPECT_EQ(writer->lastBlank, -1);
    closeTextWriter(writer);
}

// The column is the printed position, not the number of characters. A tab moves at least one
// column: from 7 to 8, but from 8 to 16, and two tabs after one character go 1, 8, 16.
TEST(TextWriter, TabAdvancesToTheNextMultipleOfEight) {
    const struct {
        const char *text;
        int column;
    } cases[] = {{"\t", 8}, {"1234567\t", 8}, {"12345678\t", 16}, {"1\t\t", 16}};
    for (const auto &c : cases) {
        StreamCapture capture;
        TextWriter *writer = newTextWriter(capture.stream(), 75);
        appendTextWriter(writer, c.text);
        EXPECT_EQ(writer->column, c.column) << c.text;
        closeTextWriter(writer);
    }
}

TEST(TextWriter, The176thCharacterOfALineEndsTheRun) {
    StreamCapture capture;
    TextWriter *writer = newTextWriter(capture.stream(), 75);
    // A finished line, to show that it stays written when the next one ends the run.
    appendTextWriter(writer, "ok\n");
    EndRunTrap trap;
    testing::internal::CaptureStderr();
    try {
        // There is no blank to break at, so 175 letters are held in the line and the next one
        // exceeds the limit.
        appendTextWriter(writer, std::string(176, 'x').c_str());
        // Reached only if no exception was thrown; the try block is used because the status has to
        // be checked too.
        ADD_FAILURE() << "the long line was accepted";
    } catch (const RunEnded &end) {
        EXPECT_EQ(end.status, 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "** Internal error: Extremely long line (176 chars)\n");
    EXPECT_EQ(capture.text(), "ok\n");
    // Deleted directly because closeTextWriter would write out what the line still holds.
    delete writer;
}

} // namespace
