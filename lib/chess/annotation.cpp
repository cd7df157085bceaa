/*
 * Turns a stored move into text by mapping its numeric codes to slots of the symbol table and
 * appending each slot's text to the writer. The evaluation codes index the constant tables
 * directly, so the order of the entries is part of the stored format. Comments are walked byte by
 * byte, and a marker in one leads into the same diagram printer that callers can use directly. The
 * board is only read, so the caller plays the move itself.
 */
#include "chess/annotation.h"

#include "chess/notation.h"
#include "core/errors.h"
#include "core/symbols.h"

#include <array>
#include <string>

namespace {

// Slots of the evaluation codes; 0 prints nothing.
constexpr std::array<SymbolSlot, 10> moveEvaluationSlots = {
    NoSymbol,      GoodMove, BadMove, InterestingMove, DubiousMove,
    BrilliantMove, Blunder,  Mate,    TimeTrouble,     DevelopmentAdvantage};

constexpr std::array<SymbolSlot, 16> positionEvaluationSlots = {
    NoSymbol,       WhiteWinning,   WhiteAdvantage, WhiteBetter, Equality,     Unclear,
    BlackBetter,    BlackAdvantage, BlackWinning,   Novelty,     Compensation, WithCounterplay,
    WithInitiative, WithAttack,     TimeTrouble,    OnlyMove};

// Code 4 prints a literal instead of a slot.
constexpr int LiteralAdditionalEvaluation = 4;
// Index 4 only holds the place of the literal case so that 5 and 6 keep their positions; codes 2
// and 5 print the same symbol.
constexpr std::array<SymbolSlot, 7> additionalEvaluationSlots = {
    NoSymbol, EditorialComment, BetterIs, WithIdea, NoSymbol, BetterIs, WorseIs};

template <size_t N>
void printEvaluation(TextWriter *writer, const std::array<SymbolSlot, N> &slots, uint8_t code,
                     ErrorCode unknown) {
    // The table's length is the range check: move code 9 is the last accepted one, and 10 raises
    // the error.
    if (code >= N) {
        setError(unknown);
        return;
    }
    if (slots[code] != NoSymbol) appendTextWriter(writer, symbolText(slots[code]));
}

SymbolSlot diagramSlot(PieceCode piece, int file, int rank) {
    switch (piece) {
    case WhitePiece | King:
        return DiagramWK;
    case WhitePiece | Queen:
        return DiagramWQ;
    case WhitePiece | Knight:
        return DiagramWN;
    case WhitePiece | Bishop:
        return DiagramWB;
    case WhitePiece | Rook:
        return DiagramWR;
    case WhitePiece | Pawn:
        return DiagramWP;
    case BlackPiece | King:
        return DiagramBK;
    case BlackPiece | Queen:
        return DiagramBQ;
    case BlackPiece | Knight:
        return DiagramBN;
    case BlackPiece | Bishop:
        return DiagramBB;
    case BlackPiece | Rook:
        return DiagramBR;
    case BlackPiece | Pawn:
        return DiagramBP;
    default:
        // Reached for an empty square. An odd sum is a light square: a1 gives 0 + 0 = 0, dark, and
        // h1 gives 7 + 0 = 7, light.
        return (file + rank) % 2 == 1 ? DiagramWhiteSquare : DiagramBlackSquare;
    }
}

} // namespace

void printAnnotatedMove(const Move *move, TextWriter *writer, const Board *board,
                        int16_t notation) {
    if (move->additionalEvaluation == LiteralAdditionalEvaluation)
        appendTextWriter(writer, "~~");
    else
        printEvaluation(writer, additionalEvaluationSlots, move->additionalEvaluation,
                        ErrorAdditionalEvaluation);
    appendTextWriter(writer, formatMoveBoard(board, move, notation));
    printEvaluation(writer, moveEvaluationSlots, move->moveEvaluation, ErrorMoveEvaluation);
    printEvaluation(writer, positionEvaluationSlots, move->positionEvaluation,
                    ErrorPositionEvaluation);
}

void printCommentMove(const Move *move, TextWriter *writer, const Board *board) {
    // The length only decides whether anything prints; the text itself is read up to its first
    // zero byte.
    if (move->commentLength == 0) return;
    appendTextWriter(writer, symbolText(StartComment));
    // Plain characters are collected and appended in runs; the writer treats that exactly as
    // appending them one by one.
    static std::string plain;
    plain.clear();
    const char *comment = move->comment != nullptr ? move->comment : "";
    // Unsigned bytes keep codes from 0x80 upwards positive for the comparisons and the symbol
    // lookup.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(comment); *p != 0; ++p) {
        const unsigned char c = *p;
        if (c >= 0x20 && c <= 0x7E) {
            plain.push_back(static_cast<char>(c));
            continue;
        }
        // The collected run must go out before the symbol, or the text would change its order.
        appendTextWriter(writer, plain.c_str());
        plain.clear();
        if (c == 0x7F) {
            appendTextWriter(writer, symbolText(WithIdea));
        } else if (c == DiagramMarker) {
            appendTextWriter(writer, symbolText(StartComment));
            printDiagramBoard(board, writer);
            appendTextWriter(writer, symbolText(EndComment));
        } else {
            appendTextWriter(writer, charSymbolText(c));
        }
    }
    appendTextWriter(writer, plain.c_str());
    appendTextWriter(writer, symbolText(EndComment));
}

void printDiagramBoard(const Board *board, TextWriter *writer) {
    appendTextWriter(writer, symbolText(StartDiagram));
    for (int rank = 7; rank >= 0; --rank) {
        // StartDiagram stands in for the opening of rank 8 and EndDiagram for the close of rank 1,
        // so the rank texts appear only between ranks, seven times each.
        if (rank != 7) appendTextWriter(writer, symbolText(StartDiagramRank));
        for (int file = 0; file < 8; ++file) {
            const PieceCode piece = board->squares[static_cast<size_t>(file * 8 + rank)];
            appendTextWriter(writer, symbolText(diagramSlot(piece, file, rank)));
        }
        if (rank != 0) appendTextWriter(writer, symbolText(EndDiagramRank));
    }
    appendTextWriter(writer, symbolText(EndDiagram));
}
