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

// Appends "[Name \"value\"]\n", the value escaped, or the empty form for a null value.
void appendTag(TextWriter *writer, const char *name, const char *value) {
    if (value == nullptr) {
        appendFormatTextWriter(writer, "[%s \"\"]\n", name);
        return;
    }
    appendFormatTextWriter(writer, "[%s \"%s\"]\n", name, escapePgnTag(value));
}

// Appends a numeric tag, the empty form for 0.
void appendNumberTag(TextWriter *writer, const char *name, int16_t value) {
    if (value == 0) {
        appendFormatTextWriter(writer, "[%s \"\"]\n", name);
        return;
    }
    appendFormatTextWriter(writer, "[%s \"%d\"]\n", name, value);
}

} // namespace

const char *escapePgnTag(const char *text) {
    static std::string buffer;
    buffer.clear();
    for (const char *p = text; *p != '\0'; ++p) {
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
    appendTag(writer, "Event", convertText(sourceGame(game), converted));
    appendTag(writer, "Site", convertText(sourceGame(game), converted));
    // Each answer is written before the next question, which may overwrite it.
    appendNumberTag(writer, "Date", yearGame(game));
    appendNumberTag(writer, "Round", roundGame(game));
    appendTag(writer, "White", whiteGame(game));
    appendTag(writer, "Black", blackGame(game));
    int16_t result = resultGame(game);
    appendTag(writer, "Result", result != 0 ? symbolText(result) : nullptr);
    appendTextWriter(writer, "\n");

    printPgnMovesGame(game, mainLineGame(game), newBoard(), 0, notation, writer);
    if (resultGame(game) != 0) appendWordTextWriter(writer, symbolText(resultGame(game)));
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
