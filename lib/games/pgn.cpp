#include "games/pgn.h"

#include "chess/board.h"
#include "chess/move.h"
#include "chess/notation.h"
#include "core/symbols.h"
#include "core/textwriter.h"
#include "games/game.h"
#include "games/players.h"
#include "games/questions.h"

#include <array>
#include <charconv>
#include <string>

namespace {

constexpr int16_t PgnWidth = 75;

// Writes "[Name \"value\"]" as a line of its own, never wrapped: a tag broken inside its
// quotes is no tag. The value is escaped; a null value gives the empty form.
void printTag(TextWriter *writer, const char *name, const char *value) {
    printLineFormatTextWriter(writer, "[%s \"%s\"]", name,
                              value == nullptr ? "" : escapePgnTag(value));
}

// A numeric tag, the empty form for 0.
void printNumberTag(TextWriter *writer, const char *name, int16_t value) {
    if (value == 0) {
        printLineFormatTextWriter(writer, "[%s \"\"]", name);
        return;
    }
    printLineFormatTextWriter(writer, "[%s \"%d\"]", name, value);
}

// Only these slots are results that PGN knows; the others (no result, an evaluation) give *.
bool isPgnResult(int16_t slot) {
    return slot == WhiteWins || slot == BlackWins || slot == Draw;
}

const char *pgnResultText(int16_t slot) {
    return isPgnResult(slot) ? symbolText(slot) : "*";
}

// The evaluation text as a brace comment; a closing brace would end the comment early.
const char *evaluationComment(int16_t slot) {
    static std::string comment;
    comment.clear();
    comment += '{';
    for (const char *p = symbolText(slot); *p != '\0'; ++p)
        if (*p != '}') comment += *p;
    comment += '}';
    return comment.c_str();
}

} // namespace

const char *escapePgnTag(const char *text) {
    static std::string buffer;
    buffer.clear();
    for (const char *p = text; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x20 || byte == 0x7F) {
            // A line feed would end the tag line; no control byte belongs in a tag.
            buffer += ' ';
            continue;
        }
        if (*p == '"' || *p == '\\') buffer += '\\';
        buffer += *p;
    }
    return buffer.c_str();
}

void printPgnGame(Game *game, FILE *stream, int16_t notation) {
    if (initialPositionGame(game) == 0) {
        // The game number is the selection's own; asking for it would read the record again.
        std::fprintf(stderr, "Don't know how to print partial game (%ld) in PGN\n",
                     static_cast<long>(game->number));
        return;
    }
    OwnedTextWriter owner(newTextWriter(stream, PgnWidth));
    TextWriter *writer = owner.get();
    // Stored bytes 0x80 and above become symbol texts, as in every other printed text.
    static std::string converted;
    printTag(writer, "Event", convertText(sourceGame(game), converted));
    printTag(writer, "Site", convertText(sourceGame(game), converted));
    // Each answer is written before the next question, which may overwrite it.
    printNumberTag(writer, "Date", yearGame(game));
    printNumberTag(writer, "Round", roundGame(game));
    printTag(writer, "White", whiteGame(game));
    printTag(writer, "Black", blackGame(game));
    printTag(writer, "Result", pgnResultText(resultGame(game)));
    appendTextWriter(writer, "\n");

    printPgnMovesGame(game, mainLineGame(game), newBoard(), 0, notation, writer);
    const int16_t result = resultGame(game);
    // An evaluation in the result slot is kept for the reader, as a comment before the *.
    if (result != 0 && !isPgnResult(result))
        appendWordTextWriter(writer, evaluationComment(result));
    appendWordTextWriter(writer, pgnResultText(result));
    beginLineTextWriter(writer, "\n\n");
}

void printPgnMovesGame(Game * /*game*/, Move *first, Board *board, int16_t startPly,
                       int16_t notation, TextWriter *writer) {
    OwnedBoard owned(board); // taken over: released however the line ends
    // Counted in int so that a very long line keeps its numbers.
    int ply = startPly;
    // A game decoded only in part ends in a node without a move: the line stops before it.
    for (Move *move = first; move != nullptr && isDecodedMove(move) != 0;
         move = move->next, ++ply) {
        appendWordTextWriter(writer, "");
        if (board->sideToMove == 0) {
            // The number as "%d" would give it, without a printf call per move.
            std::array<char, 16> number{};
            std::to_chars(number.data(), number.data() + number.size() - 1, ply / 2 + 1);
            appendTextWriter(writer, number.data());
            appendTextWriter(writer, symbolText(WhiteMoveSymbol));
        }
        appendTextWriter(writer, formatMoveBoard(board, move, notation));
        makeMoveBoard(board, move);
    }
}
