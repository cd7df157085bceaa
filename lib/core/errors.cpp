/*
 * Keeps one pending error code for the process, together with the context its message needs, and
 * turns it into text on request. Code that fails sets the code and any name or symbol, and a
 * caller higher up tests isError and calls reportError, which looks the code up in a table, prints
 * the message and clears the code. Setting the context and setting the code are independent, so
 * either may come first. Fatal messages without a number take a separate path through
 * printFatalMessage and leave this state alone.
 */
#include "core/errors.h"

#include "core/run.h"
#include "database/cbase.h"

#include <array>

ErrorState errorState;

namespace {

enum class Form { Game, Fatal };

// What a message adds behind its text.
enum class Extra { None, GamesInBase, Name, Symbol };

// The extra member decides which argument reportError passes, so text must fit it: one %s for
// Name, %ld for GamesInBase, %o for Symbol. With None the text is written as it stands, and a
// percent sign has no special meaning. The compiler's format warning is switched off around
// reportError, so a mismatch would go unnoticed.
struct ErrorMessage {
    Form form;
    Extra extra;
    const char *text; // printf format of the text behind the form's prefix
};

// Shared by codes 7 to 13; only the number in brackets in the printed line tells them apart.
const char *const headerText = "Could not extract game header (data error)";

// Indexed by code; slot 0 is unused.
const std::array<ErrorMessage, 27> errorMessages = {{
    {Form::Game, Extra::None, ""},
    {Form::Game, Extra::None, "Incorrect checksum (alien data)"},
    {Form::Fatal, Extra::Name, "Could not create file (%s)"},
    {Form::Fatal, Extra::Name, "Could not overwrite existing file (%s)"},
    {Form::Fatal, Extra::Name, "Could not open file for writing (%s)"},
    {Form::Fatal, Extra::Name, "Could not open file for reading (%s)"},
    {Form::Game, Extra::GamesInBase, "Game number out of range (%ld in base)"},
    {Form::Game, Extra::None, headerText},
    {Form::Game, Extra::None, headerText},
    {Form::Game, Extra::None, headerText},
    {Form::Game, Extra::None, headerText},
    {Form::Game, Extra::None, headerText},
    {Form::Game, Extra::None, headerText},
    {Form::Game, Extra::None, headerText},
    {Form::Fatal, Extra::None, "Unexpected end-of-file"},
    {Form::Game, Extra::None, "Illegal result in game"},
    {Form::Game, Extra::None, "Variation seen that should not be there"},
    {Form::Game, Extra::None, "Cannot interpret all moves of the game (data error)"},
    {Form::Game, Extra::None, "Incorrect move count in game"},
    {Form::Game, Extra::None, "Comment not properly terminated"},
    {Form::Game, Extra::None, "Format error in annotations"},
    {Form::Game, Extra::None, "Unknown move evalution"},
    {Form::Game, Extra::None, "Unknown position evaluation"},
    {Form::Game, Extra::None, "Unknown additional evaluation"},
    {Form::Game, Extra::Name, "Unknown character in name ``%s''"},
    {Form::Game, Extra::None, "Unknown piece (internal error)"},
    {Form::Game, Extra::Symbol, "Unknown symbol (ASCII octal %o)"},
}};

} // namespace

void clearError() {
    errorState.code = 0;
}

void setError(int16_t code) {
    errorState.code = code;
}

void setErrorName(const char *text) {
    errorState.name = text;
}

void setErrorSymbol(int16_t symbol) {
    errorState.symbol = symbol;
}

// The pointers are borrowed, not owned. Reporting code 6 reads through database, so the database
// must still be open at that moment.
void setErrorGame(CBase *database, Game *game, int32_t gameNumber) {
    errorState.database = database;
    errorState.game = game;
    errorState.gameNumber = gameNumber;
}

int16_t isError() {
    return errorState.code != 0 ? 1 : 0;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void reportError(FILE *stream) {
    int code = errorState.code;
    // The code is cleared before anything is printed and on every path, so a caller's next isError
    // test does not see the same error twice.
    clearError();
    // Code 0 ends up here too: calling this with nothing pending prints the internal-error line,
    // which is why callers test isError first.
    if (code < 1 || code > 26) {
        std::fprintf(stream, "\n** Internal error: Incorrect error code (%d)", code);
        return;
    }
    const ErrorMessage &message = errorMessages[static_cast<size_t>(code)];
    // Code 6 for game 1200 in a base of 1000 prints "Game   1200: [  6] Game number out of range
    // (1000 in base)". The line break comes before the message, not after it.
    if (message.form == Form::Game)
        std::fprintf(stream, "\nGame %6ld: [%3d] ", static_cast<long>(errorState.gameNumber), code);
    else
        std::fprintf(stream, "\nFatal [%3d]: ", code);
    switch (message.extra) {
    case Extra::None:
        std::fputs(message.text, stream);
        break;
    case Extra::GamesInBase: {
        long games = errorState.database != nullptr ? gamesCBase(errorState.database) : 0;
        std::fprintf(stream, message.text, games);
        break;
    }
    case Extra::Name:
        std::fprintf(stream, message.text, errorState.name.c_str());
        break;
    case Extra::Symbol:
        // The value is printed in octal, so 65 appears as 101.
        std::fprintf(stream, message.text, static_cast<unsigned>(errorState.symbol));
        break;
    }
    if (message.form == Form::Fatal) endRun(1);
}

namespace {

// Indexed by FatalMessage; each takes at most a name and a detail, both texts.
const std::array<const char *, 7> fatalMessages = {{
    "Fatal: Could not write to file %s\n",
    "Fatal: Could not write to standard output\n",
    "Fatal: Could not read from file %s\n",
    "Fatal: Out of memory\n",
    "Fatal: Database %s is in use by another program\n",
    "Fatal: Database %s is full (its game file cannot grow beyond %s bytes)\n",
    "Fatal: Database %s is full (its index cannot count more than %s games)\n",
}};

} // namespace

// The enum value is the index into fatalMessages, so both lists must keep the same order:
// GameFileFull is 5 and picks the sixth text, which uses both name and detail.
void printFatalMessage(FatalMessage message, const std::string &name, const std::string &detail) {
    // A text that has fewer places than arguments ignores the rest.
    std::fprintf(stderr, fatalMessages[static_cast<size_t>(message)], name.c_str(), detail.c_str());
}
#pragma GCC diagnostic pop
