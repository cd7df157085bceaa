// The word-wrapping text writer that all game text goes through.
#pragma once

#include "core/owner.h"

#include <cstdint>
#include <cstdio>
#include <string>

// One writer per game. Lines are collected in line and broken at the last blank stored
// before the width; a word longer than the width runs over it, up to limit columns.
struct TextWriter {
    FILE *stream = nullptr; // where finished lines go; not owned, never closed here
    int16_t width = 0;      // soft line length (75 from every caller)
    int16_t limit = 0;      // hard line length, width + 100
    std::string line;       // width + 101 bytes, owned; the open line is line[0, end)
    int16_t column = 0;     // display column reached (a tab goes to the next multiple of 8)
    size_t end = 0;         // position in line of the next character
    int16_t lastBlank = -1; // position of the last blank stored below the width, -1 if none
    std::string work;       // formatting area of the printf-style forms, reused
};

// A new writer on stream with an empty line; the caller releases it with closeTextWriter.
TextWriter *newTextWriter(FILE *stream, int16_t width);
// Feeds text through the wrap algorithm, writing finished lines; the rest stays open. A line
// over limit columns without a blank prints "** Internal error: Extremely long line (%d
// chars)\n" on standard error and ends the run with status 1.
void appendTextWriter(TextWriter *writer, const char *text);
// Appends " " first when the line is not empty, then text.
void appendWordTextWriter(TextWriter *writer, const char *text);
// Ends a non-empty line first (by appending "\n"), then appends text.
void beginLineTextWriter(TextWriter *writer, const char *text);
// Ends a non-empty line, then writes text and a newline to the stream unwrapped.
void printLineTextWriter(TextWriter *writer, const char *text);
// Writes the open line and a newline (an empty line gives an empty output line); empties it.
void endLineTextWriter(TextWriter *writer);
// Ends a non-empty line and releases the writer; the stream stays open. nullptr is ignored.
void closeTextWriter(TextWriter *writer);
// printf-style appendTextWriter (no blank added); the formatted text is never cut.
void appendFormatTextWriter(TextWriter *writer, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// printf-style appendWordTextWriter (a blank first when the line is not empty).
void appendWordFormatTextWriter(TextWriter *writer, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// printf-style printLineTextWriter (the open line is ended first).
void printLineFormatTextWriter(TextWriter *writer, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// A writer owned by one scope: closed with closeTextWriter on every way out of it.
using OwnedTextWriter = Owner<TextWriter, closeTextWriter>;
