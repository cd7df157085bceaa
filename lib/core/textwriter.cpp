/*
 * Text is collected one character at a time into a single open line, which reaches the stream only
 * when a newline, a full line or an explicit end finishes it. The append forms all funnel into
 * appendCharacter, which decides where to break; the format forms first build their text in the
 * work area and then call the plain form. The position, the display column and the last blank must
 * change together, since the next break is computed from them. Text still open at the end appears
 * only if the writer is closed, while its stream is still open.
 */
#include "core/textwriter.h"

#include "core/run.h"
#include "core/textscan.h"

#include <cstdarg>
#include <cstring>

namespace {

// Room the printf-style forms have without growing; every format of the system fits.
constexpr size_t WorkAreaSize = 1026;

// Writes the text before the blank at lastBlank as a finished line and keeps the word after
// it as the start of the new line.
void breakAtLastBlank(TextWriter *writer) {
    const size_t blank = static_cast<size_t>(writer->lastBlank);
    std::fwrite(writer->line.data(), 1, blank, writer->stream);
    std::fputc('\n', writer->stream);
    const size_t rest = writer->end - blank - 1;
    // The two ranges can overlap, hence memmove. With "hello worl" and the blank at 5, "hello" is
    // written and rest is 10 - 5 - 1 = 4, leaving "worl" at the front.
    std::memmove(writer->line.data(), writer->line.data() + blank + 1, rest);
    writer->end = rest;
    // The text after the last blank holds no blank, tabs included, so its length is its width.
    writer->column = static_cast<int16_t>(rest);
    writer->lastBlank = -1;
}

void storeCharacter(TextWriter *writer, unsigned char c) {
    writer->line[writer->end++] = static_cast<char>(c);
    ++writer->column;
}

// With width 10, the "d" of "hello world" arrives at column 10, so the line breaks at the blank
// and "d" joins "worl" at column 5.
void appendCharacter(TextWriter *writer, unsigned char c) {
    if (writer->column >= writer->width) {
        // The blank that meets a full line becomes the line break itself and is not stored. A
        // newline here therefore ends one line, not two.
        if (isBlankChar(c)) {
            endLineTextWriter(writer);
            return;
        }
        if (writer->lastBlank == -1) {
            storeCharacter(writer, c);
            // Tested after storing: with width 75, column 175 still passes and the 176th
            // character, which fills the last byte of line, ends the run.
            if (writer->column > writer->limit) {
                std::fprintf(stderr, "** Internal error: Extremely long line (%d chars)\n",
                             writer->column);
                endRun(1);
            }
            return;
        }
        breakAtLastBlank(writer);
    }
    // Below the width (always so after a break: the kept word is shorter than the width).
    if (c == '\n') {
        endLineTextWriter(writer);
        return;
    }
    if (isBlankChar(c)) writer->lastBlank = static_cast<int16_t>(writer->end);
    if (c == '\t') {
        writer->line[writer->end++] = '\t';
        // Column 0 and column 7 both go to 8, column 8 to 16. A tab takes one byte but at least
        // one column, so end never passes column and the limit on columns also bounds the buffer.
        writer->column = static_cast<int16_t>((writer->column + 8) / 8 * 8);
        return;
    }
    storeCharacter(writer, c);
}

// Formats into the writer's work area, growing it only for a text that does not fit.
__attribute__((format(printf, 2, 0))) const char *formatWork(TextWriter *writer, const char *format,
                                                             va_list arguments) {
    va_list again;
    // The first vsnprintf uses up arguments, so a second pass needs its own copy.
    va_copy(again, arguments);
    writer->work.resize(writer->work.capacity());
    // The size includes the terminator, which lands on the string's own. A result equal to
    // work.size() therefore still fits.
    int length = std::vsnprintf(writer->work.data(), writer->work.size() + 1, format, arguments);
    if (length < 0) length = 0;
    if (static_cast<size_t>(length) > writer->work.size()) {
        writer->work.resize(static_cast<size_t>(length));
        std::vsnprintf(writer->work.data(), writer->work.size() + 1, format, again);
    }
    va_end(again);
    writer->work.resize(static_cast<size_t>(length));
    return writer->work.c_str();
}

} // namespace

TextWriter *newTextWriter(FILE *stream, int16_t width) {
    TextWriter *writer = new TextWriter;
    writer->stream = stream;
    writer->width = width;
    writer->limit = static_cast<int16_t>(width + 100);
    writer->line.assign(static_cast<size_t>(width) + 101, '\0');
    writer->work.reserve(WorkAreaSize);
    return writer;
}

void appendTextWriter(TextWriter *writer, const char *text) {
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != 0; ++p)
        appendCharacter(writer, *p);
}

void appendWordTextWriter(TextWriter *writer, const char *text) {
    // On a full line this blank ends the line instead, so the word starts the next one without a
    // leading blank.
    if (writer->column > 0) appendTextWriter(writer, " ");
    appendTextWriter(writer, text);
}

void beginLineTextWriter(TextWriter *writer, const char *text) {
    if (writer->column > 0) appendTextWriter(writer, "\n");
    appendTextWriter(writer, text);
}

void printLineTextWriter(TextWriter *writer, const char *text) {
    if (writer->column != 0) endLineTextWriter(writer);
    std::fputs(text, writer->stream);
    std::fputc('\n', writer->stream);
}

void endLineTextWriter(TextWriter *writer) {
    std::fwrite(writer->line.data(), 1, writer->end, writer->stream);
    std::fputc('\n', writer->stream);
    writer->column = 0;
    writer->end = 0;
    writer->lastBlank = -1;
}

void closeTextWriter(TextWriter *writer) {
    if (writer == nullptr) return;
    if (writer->column > 0) endLineTextWriter(writer);
    delete writer;
}

void appendFormatTextWriter(TextWriter *writer, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const char *text = formatWork(writer, format, arguments);
    va_end(arguments);
    // The text lies in work, apart from line, so it stays intact while being wrapped; the next
    // formatted call on this writer overwrites it.
    appendTextWriter(writer, text);
}

void appendWordFormatTextWriter(TextWriter *writer, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const char *text = formatWork(writer, format, arguments);
    va_end(arguments);
    appendWordTextWriter(writer, text);
}

void printLineFormatTextWriter(TextWriter *writer, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const char *text = formatWork(writer, format, arguments);
    va_end(arguments);
    printLineTextWriter(writer, text);
}
