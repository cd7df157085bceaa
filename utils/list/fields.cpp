/*
 * Prints one line of columns per game, driven by a global table that says for each column its
 * width, its printf-like template and whether it is shown. Settings reach the table through
 * setListField, either directly or from "list.<name> <number>" lines read by readListDefaults, so
 * they must be made before the listing starts to affect all its lines. For each game the frame
 * calls back into this code, which asks the game for the value of every enabled column, lays it
 * out and writes it at once. The format, key and layout of a column are derived from its row and
 * kept there.
 */
#include "fields.h"

#include "cmdline/frame.h"
#include "cmdline/options.h"
#include "core/errors.h"
#include "core/run.h"
#include "core/symbols.h"
#include "core/textscan.h"
#include "games/questions.h"

#include <array>
#include <cstdlib>
#include <cstring>

// Each row gives name, width, template, blanks after the column and whether it is shown. Doubled
// percent signs survive as one and %d takes the width: "%%-%d.%ds" with 15 becomes "%-15.15s". The
// row with a null name ends the loop in listGame.
std::array<ListField, ListFieldCount + 1> listFields = {{
    {"number", 6, "%%%dld", 1, 1},        {"players", 25, "%%-%d.%ds", 1, 1},
    {"white", 15, "%%-%d.%ds", 1, 0},     {"elowhite", 4, "%%-%d.%dd", 1, 0},
    {"black", 15, "%%-%d.%ds", 1, 0},     {"eloblack", 4, "%%-%d.%dd", 1, 0},
    {"source", 25, "%%-%d.%ds", 1, 1},    {"place", 15, "%%-%d.%ds", 1, 0},
    {"event", 15, "%%-%d.%ds", 1, 0},     {"round", 2, "%%%dd", 1, 0},
    {"annotator", 15, "%%-%d.%ds", 1, 0}, {"eco", 6, "%%-%d.%ds", 1, 0},
    {"ecomajor", 3, "%%-%d.%ds", 1, 0},   {"year", 4, "%%-%d.%dd", 1, 1},
    {"result", 4, "%%-%d.%ds", 1, 1},     {"moves", 3, "%%%dd", 1, 1},
    {"deleted", 1, "%%c", 0, 1},          {"marked", 1, "%%c", 0, 1},
    {"position", 1, "%%c", 0, 1},         {"comments", 1, "%%c", 0, 1},
    {"variations", 1, "%%c", 0, 1},       {"flags2", 1, "%%c", 0, 1},
    {nullptr, 0, nullptr, 0, 0},
}};

namespace {

// The values a column can show, in the order of their keys.
enum ListKey : int16_t {
    KeyNumber,
    KeyPlayers,
    KeyWhite,
    KeyEloWhite,
    KeyBlack,
    KeyEloBlack,
    KeySource,
    KeyPlace,
    KeyEvent,
    KeyRound,
    KeyAnnotator,
    KeyEco,
    KeyEcoMajor,
    KeyYear,
    KeyResult,
    KeyMoves,
    KeyDeleted,
    KeyMarked,
    KeyPosition,
    KeyComments,
    KeyVariations,
    KeyFlags2,
    // Gives keyNames its size, so it has to stay last.
    KeyCount
};

// The position of a name here is its ListKey value, so both lists must keep the same order; a swap
// would print one column's value under another's name. A name left out would leave a null pointer
// for strcmp in keyOf.
constexpr std::array<const char *, KeyCount> keyNames = {
    "number",  "players", "white",     "elowhite", "black",      "eloblack", "source", "place",
    "event",   "round",   "annotator", "eco",      "ecomajor",   "year",     "result", "moves",
    "deleted", "marked",  "position",  "comments", "variations", "flags2"};

int16_t keyOf(const char *name) {
    for (size_t k = 0; k < keyNames.size(); ++k)
        if (std::strcmp(keyNames[k], name) == 0) return static_cast<int16_t>(k);
    // No case in valueOf matches -1, so printing such a column ends the run with an internal
    // error.
    return -1;
}

// The templates of the table, each with a writer that gives what printf gives for the
// column format made from it: "%Nld", "%-N.Ns", "%-N.Nd", "%Nd" and "%c".
enum Layout : int16_t { LayoutRight, LayoutText, LayoutDigits, LayoutChar, LayoutOther };

// Compares the raw template, before the width is put in, so the layout doesn't depend on the
// width.
int16_t layoutOf(const char *format) {
    if (std::strcmp(format, "%%%dld") == 0 || std::strcmp(format, "%%%dd") == 0) return LayoutRight;
    if (std::strcmp(format, "%%-%d.%ds") == 0) return LayoutText;
    if (std::strcmp(format, "%%-%d.%dd") == 0) return LayoutDigits;
    if (std::strcmp(format, "%%c") == 0) return LayoutChar;
    return LayoutOther;
}

// Has to run again whenever the width or template changes, since the column format has the width
// built in. changeField does so at once; rows never changed are prepared by listGame on first use.
void prepareField(ListField &field) {
    field.column = makeColumnFormat(field.format, field.width);
    field.key = keyOf(field.name);
    field.layout = layoutOf(field.format);
}

void changeField(ListField &field, int16_t n) {
    // Zero only hides the column; its width stays as it was.
    if (n == 0) {
        field.enabled = 0;
        return;
    }
    // A negative width is stored as given; makeColumnFormat and appendColumn both use its absolute
    // value.
    field.width = n;
    field.enabled = 1;
    prepareField(field);
}

// Reads a "list.<name> <number>" setting as the scan format "list.%s %d" would: blanks may
// precede the name and the number. False when the name or the number is missing.
bool parseSetting(const char *line, std::string &name, int16_t &n) {
    // Relies on the caller having checked that the line starts with "list.", otherwise the step
    // could pass the end of the text.
    const char *p = line + std::strlen("list.");
    while (isBlankChar(*p)) ++p;
    const char *start = p;
    while (*p != '\0' && !isBlankChar(*p)) ++p;
    if (p == start) return false;
    name.assign(start, p);
    while (isBlankChar(*p)) ++p;
    bool digits = false;
    // Wrapping conversion; the field width keeps the low 16 bits, like a command-line number.
    int32_t value = readWrappingDecimal(p, &digits);
    if (!digits) return false;
    // Only the low 16 bits count: 65541 sets a width of 5, and 65536 becomes 0 and so hides the
    // column.
    n = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFU));
    return true;
}

// A missing ECO code thus leaves a blank column, where orNull makes a missing player name visible
// as "(null)".
const char *orEmpty(const char *text) {
    return text != nullptr ? text : "";
}

const char *orNull(const char *text) {
    return text != nullptr ? text : "(null)";
}

char flagChar(int16_t set, char yes, char no) {
    return set != 0 ? yes : no;
}

// What one column shows: a number, a text or one character.
struct ColumnValue {
    // Tells which one of the members below is meaningful; the others keep their defaults. The text
    // is only pointed to, not owned.
    enum Type { Number, Text, Char } type;
    long number = 0;
    const char *text = "";
    char character = ' ';
};

ColumnValue numberValue(long number) {
    return {ColumnValue::Number, number};
}

ColumnValue textValue(const char *text) {
    return {ColumnValue::Text, 0, text};
}

ColumnValue charValue(char character) {
    return {ColumnValue::Char, 0, "", character};
}

// Asks the game for the value of a column, in the order in which the columns are printed.
ColumnValue valueOf(const ListField &field, Game *game) {
    // Static because a ColumnValue carries just a pointer, so the converted text must outlive this
    // call. The next game overwrites both buffers, so a value has to be laid out before that.
    static std::string players;
    static std::string source;
    switch (field.key) {
    case KeyNumber:
        return numberValue(numberGame(game));
    case KeyPlayers:
        return textValue(convertText(playersGame(game), players));
    case KeyWhite:
        return textValue(orNull(whiteGame(game)));
    case KeyEloWhite:
        return numberValue(eloWhiteGame(game));
    case KeyBlack:
        return textValue(orNull(blackGame(game)));
    case KeyEloBlack:
        return numberValue(eloBlackGame(game));
    case KeySource:
        return textValue(convertText(sourceGame(game), source));
    case KeyPlace:
        return textValue(placeGame(game));
    case KeyEvent:
        return textValue(eventGame(game));
    case KeyRound:
        return numberValue(roundGame(game));
    case KeyAnnotator:
        return textValue(annotatorGame(game));
    case KeyEco:
        return textValue(orEmpty(ecoGame(game)));
    case KeyEcoMajor:
        return textValue(orEmpty(ecoMajorGame(game)));
    case KeyYear:
        return numberValue(yearGame(game));
    case KeyResult: {
        int16_t result = resultGame(game);
        return textValue(result == 0 ? "No" : symbolText(result));
    }
    case KeyMoves:
        return numberValue(movesGame(game));
    case KeyDeleted:
        return charValue(flagChar(deletedGame(game), 'D', ' '));
    case KeyMarked:
        return charValue(flagChar(markedGame(game), 'M', ' '));
    case KeyPosition:
        // The answers are the other way round here: a game from the normal starting position shows
        // a blank, one from a set-up position a 'P'.
        return charValue(flagChar(initialPositionGame(game), ' ', 'P'));
    case KeyComments:
        return charValue(flagChar(commentsGame(game), 'C', ' '));
    case KeyVariations:
        return charValue(flagChar(variationsGame(game), 'V', ' '));
    case KeyFlags2:
        return charValue(flagChar(flags2Game(game), '1', '0'));
    default:
        // Reached when keyOf found no key for the row's name.
        std::fprintf(stderr, "Internal error: Field named %s (listGame)\n", field.name);
        endRun(1);
    }
}

// Works like a printf precision: zeros fill up to minDigits and the sign is not counted, so -5
// with 4 gives "-0005".
void appendDigits(std::string &line, long number, size_t minDigits) {
    // A 64-bit magnitude has at most 20 decimal digits, so 24 places are enough.
    char digits[24];
    // The magnitude in 64 bits, so that the most negative number has one too.
    unsigned long long magnitude =
        number < 0 ? 0ULL - static_cast<unsigned long long>(number) : number;
    size_t count = 0;
    // The loop body runs at least once so that 0 yields one digit. The digits come out lowest
    // first and are appended in reverse.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0) line += '-';
    if (count < minDigits) line.append(minDigits - count, '0');
    while (count > 0) line += digits[--count];
}

// Appends the column of value to line, as printf with the column format would print it.
void appendColumn(std::string &line, const ListField &field, const ColumnValue &value) {
    const size_t width = static_cast<size_t>(std::abs(static_cast<int>(field.width)));
    // Remembers where this column begins, so the padding at the end counts only its own
    // characters.
    const size_t start = line.size();
    switch (field.layout) {
    case LayoutRight: {
        std::string digits;
        appendDigits(digits, value.number, 1);
        // The width is a minimum: 1234567 in a column of 6 is printed whole and pushes the rest of
        // the line to the right.
        if (digits.size() < width) line.append(width - digits.size(), ' ');
        line += digits;
        return;
    }
    case LayoutText:
        // The width is also the maximum here: "Karpov" in a column of 4 becomes "Karp". It counts
        // bytes, and strnlen reads no further than that.
        line.append(value.text, strnlen(value.text, width));
        break;
    case LayoutDigits:
        // The width serves as the least number of digits too, so a year of 0 in a column of 4
        // shows as "0000".
        appendDigits(line, value.number, width);
        break;
    case LayoutChar:
        line += value.character;
        // Returns before the padding, because "%c" carries no width; a flag column takes one place
        // whatever its width.
        return;
    default: {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const char *format = field.column.c_str();
        // The first call only measures, the second writes into a buffer with one more place for
        // the NUL. A number is passed as long, so a template that gets here must use an "l"
        // conversion for it.
        int size = value.type == ColumnValue::Text ? std::snprintf(nullptr, 0, format, value.text)
                   : value.type == ColumnValue::Char
                       ? std::snprintf(nullptr, 0, format, value.character)
                       : std::snprintf(nullptr, 0, format, value.number);
        // A format that fails or yields nothing adds nothing, not even padding.
        if (size <= 0) return;
        std::string text(static_cast<size_t>(size) + 1, '\0');
        if (value.type == ColumnValue::Text)
            std::snprintf(text.data(), text.size(), format, value.text);
        else if (value.type == ColumnValue::Char)
            std::snprintf(text.data(), text.size(), format, value.character);
        else
            std::snprintf(text.data(), text.size(), format, value.number);
#pragma GCC diagnostic pop
        line.append(text.data(), static_cast<size_t>(size));
        return;
    }
    }
    // Left-aligned columns are padded with blanks to their width.
    if (line.size() - start < width) line.append(width - (line.size() - start), ' ');
}

void listOneGame(Options *options, Game *game, int32_t) {
    // An invalid game gets its error on stderr and no line in the output.
    if (validGame(game) == 0) {
        reportError(stderr);
        return;
    }
    listGame(game, options->output);
}

} // namespace

std::string makeColumnFormat(const char *format, int16_t width) {
    const std::string number = std::to_string(std::abs(static_cast<int>(width)));
    std::string column;
    for (const char *p = format; *p != '\0'; ++p) {
        // Both pairs take two characters, hence the extra step. For "%%%dld" and 6 the result is
        // "%6ld". A single percent sign at the end is copied, as p[1] is then the NUL.
        if (p[0] == '%' && p[1] == '%') {
            column += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 'd') {
            column += number;
            ++p;
        } else {
            column += *p;
        }
    }
    return column;
}

void setListField(const char *name, int16_t n) {
    // Gives every column the same number, so "*" with 0 clears the line and later settings can
    // switch single columns back on.
    if (std::strcmp(name, "*") == 0) {
        for (size_t i = 0; i < ListFieldCount; ++i) changeField(listFields[i], n);
        return;
    }
    for (size_t i = 0; i < ListFieldCount; ++i) {
        if (std::strcmp(listFields[i].name, name) == 0) {
            changeField(listFields[i], n);
            return;
        }
    }
    // An unknown name is only warned about; the table stays unchanged and the run goes on.
    std::fprintf(stderr, "Warning: No default called list.%s\n", name);
}

void readListDefaults(FILE *stream) {
    // Lines are read in pieces of at most 1023 characters; a longer line goes on as a piece
    // of its own.
    std::array<char, 1024> piece{};
    std::string name;
    while (std::fgets(piece.data(), static_cast<int>(piece.size()), stream) != nullptr) {
        // Lines for other settings are passed over without a message, as are list lines lacking a
        // name or number.
        if (std::strncmp(piece.data(), "list.", 5) != 0) continue;
        int16_t n = 0;
        if (parseSetting(piece.data(), name, n)) setListField(name.c_str(), n);
    }
}

void listGame(Game *game, FILE *stream) {
    // Each column goes to the stream as soon as it is made: a value whose lookup ends the run
    // (a missing place table) must not take the columns before it along. The buffer is kept
    // from game to game.
    static std::string column;
    for (size_t i = 0; listFields[i].name != nullptr; ++i) {
        ListField &field = listFields[i];
        if (field.enabled != 1) continue;
        // An empty format marks a row that no setting has touched yet.
        if (field.column.empty()) prepareField(field);
        column.clear();
        appendColumn(column, field, valueOf(field, game));
        // The flag columns have 0 blanks and so stand side by side, while the other columns are
        // kept one blank apart.
        column.append(static_cast<size_t>(field.blanks > 0 ? field.blanks : 0), ' ');
        std::fwrite(column.data(), 1, column.size(), stream);
    }
    std::fputc('\n', stream);
}

void listCBase(Options *options) {
    FrameSteps steps;
    steps.perGame = listOneGame;
    runFrame(options, steps);
}

void printListHelp(FILE *stream) {
    printGenericHelp(stream);
    // The widths and "not printed" notes repeat the defaults in listFields by hand, so a change
    // there has to be made here as well.
    std::fputs("List utility options (argument 0 turns off a field)\n"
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
               "-year n       Year game was played (4 default)\n",
               stream);
}
