#include "games/latex.h"

#include "chess/annotation.h"
#include "chess/board.h"
#include "chess/move.h"
#include "chess/notation.h"
#include "core/symbols.h"
#include "core/textwriter.h"
#include "games/game.h"
#include "games/names.h"
#include "games/players.h"
#include "games/questions.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The LaTeX form of a printable character, nullptr when it stands for itself.
const char *latexEscape(unsigned char c) {
    switch (c) {
    case '#':
        return "\\#";
    case '$':
        return "\\$";
    case '%':
        return "\\%";
    case '&':
        return "\\&";
    case '_':
        return "\\_";
    case '{':
        return "\\{";
    case '}':
        return "\\}";
    case '~':
        return "\\textasciitilde{}";
    case '^':
        return "\\textasciicircum{}";
    case '\\':
        return "\\textbackslash{}";
    default:
        return nullptr;
    }
}

void appendEscaped(std::string &out, unsigned char c) {
    const char *escape = latexEscape(c);
    if (escape != nullptr) {
        out += escape;
    } else {
        out += static_cast<char>(c);
    }
}

// A stored byte as printed text: printable characters escaped, 0x7F as WithIdea, the diagram
// marker dropped, every other byte as its symbol text.
void appendStoredByte(std::string &out, unsigned char byte) {
    if (byte >= 0x20 && byte <= 0x7E) {
        appendEscaped(out, byte);
    } else if (byte == 0x7F) {
        out += symbolText(WithIdea);
    } else if (byte != DiagramMarker) {
        out += charSymbolText(byte);
    }
}

// Stands in the name for a byte that becomes a symbol text; it is a control byte that the
// cleaning of names neither trims, translates nor cuts at.
constexpr unsigned char KeptByte = 0x1A;

// The bytes of a name that are no printable ASCII and no white space: they are written as
// symbol texts, the same way as in the source and in comments.
bool isKeptByte(unsigned char byte) {
    return byte >= 0x7F || (byte < 0x20 && (byte < 0x09 || byte > 0x0D));
}

// The cleaned name of one side in LaTeX. The side's part of the players text (split at its
// one hyphen, which the White question leaves) is cleaned with every byte that becomes a
// symbol text replaced by KeptByte, so that the name's own characters can be escaped and
// the symbol texts put in their places afterwards, in order.
const char *latexName(Game *game, const char *name, bool white, std::string &out) {
    if (name == nullptr) return nullptr;
    const char *players = playersGame(game);
    const char *hyphen = std::strchr(players, '-');
    if (hyphen == nullptr) return nullptr;
    std::string part = white ? std::string(players, hyphen) : std::string(hyphen + 1);
    std::vector<unsigned char> kept;
    for (char &c : part) {
        auto byte = static_cast<unsigned char>(c);
        if (isKeptByte(byte)) {
            kept.push_back(byte);
            c = static_cast<char>(KeptByte);
        }
    }
    const char *cleaned = cleanPlayerName(part.c_str());
    out.clear();
    size_t next = 0;
    for (const char *p = cleaned; *p != '\0'; ++p) {
        auto byte = static_cast<unsigned char>(*p);
        appendStoredByte(out, byte == KeptByte && next < kept.size() ? kept[next++] : byte);
    }
    return out.c_str();
}

} // namespace

const char *convertLatexText(const char *stored) {
    static std::string buffer;
    buffer.clear();
    for (const char *p = stored; *p != '\0'; ++p)
        appendStoredByte(buffer, static_cast<unsigned char>(*p));
    return buffer.c_str();
}

const char *latexWhiteGame(Game *game) {
    static std::string buffer;
    return latexName(game, whiteGame(game), true, buffer);
}

const char *latexBlackGame(Game *game) {
    static std::string buffer;
    return latexName(game, blackGame(game), false, buffer);
}

void printLatexCommentMove(const Move *move, TextWriter *writer, const Board *board) {
    if (move->commentLength == 0) return;
    appendTextWriter(writer, symbolText(StartComment));
    // Plain characters are collected and appended in runs.
    std::string run;
    for (const char *p = move->comment != nullptr ? move->comment : ""; *p != '\0'; ++p) {
        auto byte = static_cast<unsigned char>(*p);
        if (byte == DiagramMarker) {
            appendTextWriter(writer, run.c_str());
            run.clear();
            appendTextWriter(writer, symbolText(StartComment));
            printDiagramBoard(board, writer);
            appendTextWriter(writer, symbolText(EndComment));
        } else {
            appendStoredByte(run, byte);
        }
    }
    appendTextWriter(writer, run.c_str());
    appendTextWriter(writer, symbolText(EndComment));
}

void printMovesGame(Game *game, Move *first, Board *board, int16_t startPly, int16_t depth,
                    int16_t notation, TextWriter *writer) {
    const bool environment = depth == 0 && markedGame(game) == 1;
    const int16_t used = depth == 0 ? ShortNotation : notation;
    const SymbolSlot open = depth == 0 ? StartMajorAlternative : StartAlternative;
    const SymbolSlot close = depth == 0 ? EndMajorAlternative : EndAlternative;
    // The main line always begins the environment; it may start at a later ply when the
    // game is numbered from a set-up position.
    if (environment) appendTextWriter(writer, "\\begin{moves}");

    // Taken over: released however the line ends.
    OwnedBoard owned(board);
    bool blankDue = false;
    bool repeatNumber = true;
    int ply = startPly; // int, so that a very long line keeps its numbers
    // A game decoded only in part ends in a node without a move: its line stops before it,
    // and an alternative line that begins with it holds nothing to print.
    for (Move *move = first; move != nullptr && isDecodedMove(move) != 0;
         move = move->next, ++ply) {
        const bool comment = hasCommentMove(move) != 0;
        const bool variation = hasVariationMove(move) != 0 && isDecodedMove(move->variation) != 0;
        const bool diagram = hasDiagramMove(move) != 0;
        const bool special = comment || variation || diagram;

        if (blankDue) appendWordTextWriter(writer, "");
        blankDue = true;
        if (board->sideToMove == 0) {
            appendFormatTextWriter(writer, "%d", ply / 2 + 1);
            appendTextWriter(writer, symbolText(WhiteMoveSymbol));
        } else if (repeatNumber) {
            appendFormatTextWriter(writer, "%d", ply / 2 + 1);
            appendTextWriter(writer, symbolText(BlackMoveSymbol));
        }
        OwnedBoard before;
        if (variation) {
            before.reset(newBoard());
            copyBoard(before.get(), board);
        }
        printAnnotatedMove(move, writer, board, used);
        if (environment && special) appendTextWriter(writer, "\\end{moves}");
        if (comment || variation) appendWordTextWriter(writer, symbolText(open));
        if (comment) printLatexCommentMove(move, writer, board);
        makeMoveBoard(board, move);
        if (variation) {
            if (comment) appendWordTextWriter(writer, "");
            printMovesGame(game, move->variation, before.release(), static_cast<int16_t>(ply),
                           static_cast<int16_t>(depth + 1), used, writer);
        }
        if (comment || variation) appendTextWriter(writer, symbolText(close));
        if (diagram && !comment) {
            printDiagramBoard(board, writer);
            blankDue = false;
        }
        if (environment && special) appendTextWriter(writer, "\\begin{moves}");
        repeatNumber = special;
    }
    if (environment) appendTextWriter(writer, "\\end{moves}");
}
