// The columns of the List utility: the field table, setting fields, the defaults file and
// the line of one game.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

struct Game;
struct Options;

// One column. The column format is made from the template (a printf format in which "%%"
// stands for "%" and each "%d" for the width) and the width.
struct ListField {
    const char *name;     // key of the defaults file and of the value; nullptr ends the table
    int16_t width;        // width handed to the template
    const char *format;   // template of the column format
    int16_t blanks;       // blanks printed after the column
    int16_t enabled;      // 1: the column is printed
    std::string column{}; // the column format made from format and width; "" until made
    int16_t key = -1;     // which value the column shows, found from name with column
    int16_t layout = -1;  // how the template lays the value out, found with column
};

// Number of columns; listFields holds them followed by an end row without name.
constexpr size_t ListFieldCount = 22;
// The field table in column order; changed only by setListField, it lives for the run.
extern std::array<ListField, ListFieldCount + 1> listFields;

// The column format made from a template and a width: "%%" gives "%", "%d" the width (a
// negative width is written as its magnitude), everything else is copied.
std::string makeColumnFormat(const char *format, int16_t width);
// Turns the field called name on with width n, or off for n = 0; "*" names every field. An
// unknown name warns "Warning: No default called list.%s\n" on standard error.
void setListField(const char *name, int16_t n);
// Applies every "list.<name> <number>" line of a defaults file through setListField; lines
// are read in pieces of at most 1023 characters, and every other line is ignored.
void readListDefaults(FILE *stream);
// Prints the line of one game (whose header has been loaded) with the enabled columns.
void listGame(Game *game, FILE *stream);
// The per-database routine: one line per game of the range on options->output.
void listCBase(Options *options);
// The help of the utility.
void printListHelp(FILE *stream);
