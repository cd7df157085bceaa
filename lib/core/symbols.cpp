#include "core/symbols.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/run.h"
#include "core/textscan.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

SymbolTable symbolTable;

// Rows 0x0_..0x7_ stand for the stored bytes 0x80..0xFF.
const std::array<SymbolSlot, 128> charSymbols = {{
    68, 55, 69, 70, 56, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, // 0x80
    82, 83, 84, 85, 58, 86, 87, 88, 89, 90, 57, 0,  0,  0,  58, 0,  // 0x90
    91, 92, 93, 94, 95, 96, 0,  0,  0,  0,  0,  0,  3,  0,  0,  0,  // 0xA0
    1,  2,  3,  6,  5,  4,  7,  8,  9,  10, 0,  12, 11, 17, 19, 18, // 0xB0
    14, 15, 20, 21, 22, 27, 28, 28, 29, 30, 31, 32, 33, 33, 32, 36, // 0xC0
    37, 38, 39, 40, 41, 42, 52, 43, 44, 53, 54, 23, 24, 0,  0,  45, // 0xD0
    0,  58, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 0xE0
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  59, 0,  // 0xF0
}};

namespace {

const std::array<const char *, SymbolSlotCount> builtInNames = {{
    nullptr,
    "Etc",
    "KingSymbol",
    "QueenSymbol",
    "RookSymbol",
    "BishopSymbol",
    "KnightSymbol",
    "PawnSymbol",
    "Quarter",
    "Half",
    "ThreeQuarters",
    "WhiteBetter",
    "WhiteAdvantage",
    "WhiteWinning",
    "BlackBetter",
    "BlackAdvantage",
    "BlackWinning",
    "WhiteCompensation",
    "BlackCompensation",
    "Unclear",
    "BishopPair",
    "OppositeBishops",
    "SameBishops",
    "DoublePawn",
    "PassedPawn",
    "IsolatedPawn",
    "ConnectedPawn",
    "WorseIs",
    "BetterIs",
    "SpaceAdvantage",
    "OnlyMove",
    "WithIdea",
    "QueensSide",
    "KingsSide",
    "With",
    "Without",
    "WithInitiative",
    "WithAttack",
    "WithCounterplay",
    "Diagonal",
    "Centre",
    "LineFile",
    "Endgame",
    "Zugzwang",
    "TimeTrouble",
    "DevelopmentAdvantage",
    "WhiteWins",
    "BlackWins",
    "Draw",
    "Equality",
    "Novelty",
    "Compensation",
    "WeakPoint",
    "PawnEvaluation",
    "PawnConnection",
    "Umlaut_u",
    "Umlaut_a",
    "Umlaut_U",
    "German_S",
    "NextLine",
    "EditorialComment",
    "GoodMove",
    "BadMove",
    "InterestingMove",
    "DubiousMove",
    "BrilliantMove",
    "Blunder",
    "Mate",
    "Cedille_C",
    "Acute_e",
    "Circumflex_a",
    "Grave_a",
    "Dot_a",
    "Cedille_c",
    "Circumflex_e",
    "Umlaut_e",
    "Grave_e",
    "Umlaut_i",
    "Circumflex_i",
    "Grave_i",
    "Umlaut_A",
    "Dot_A",
    "Acute_E",
    "Scandi_ae",
    "Scandi_AE",
    "Circumflex_o",
    "Grave_o",
    "Circumflex_u",
    "Grave_u",
    "Umlaut_y",
    "Umlaut_O",
    "Acute_a",
    "Acute_i",
    "Acute_o",
    "Acute_u",
    "Tilde_n",
    "Tilde_N",
    "CastlingShort",
    "CastlingLong",
    "CaptureSymbol",
    "IncheckSymbol",
    "MoveHyphen",
    "PromotionSymbol",
    "WhiteMoveSymbol",
    "BlackMoveSymbol",
    "StartMajorAlternative",
    "EndMajorAlternative",
    "StartAlternative",
    "EndAlternative",
    "StartComment",
    "EndComment",
    "StartSubAlternative",
    "StartDiagram",
    "EndDiagram",
    "StartDiagramRank",
    "EndDiagramRank",
    "DiagramWK",
    "DiagramWQ",
    "DiagramWR",
    "DiagramWB",
    "DiagramWN",
    "DiagramWP",
    "DiagramBK",
    "DiagramBQ",
    "DiagramBR",
    "DiagramBB",
    "DiagramBN",
    "DiagramBP",
    "DiagramWhiteSquare",
    "DiagramBlackSquare",
}};

// Symbol files are read in pieces of this many characters, line feed included; a longer
// line goes on as a line of its own.
constexpr size_t PieceLength = 1023;

// Reads the next piece of a line into piece: up to and including a line feed, at most
// PieceLength characters. False at the end of the stream with nothing read.
bool readPiece(FILE *stream, std::string &piece) {
    piece.clear();
    while (piece.size() < PieceLength) {
        int c = std::getc(stream);
        if (c == EOF) break;
        piece.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return !piece.empty();
}

// Every text read from a symbol file, owned here until the process ends; a redefinition
// does not release the text it replaces, since a caller may still hold it. Equal texts are
// kept once, so reading the same file again costs no memory.
const char *keepText(const char *text) {
    static std::unordered_set<std::string> texts;
    return texts.emplace(text).first->c_str();
}

// The slots of the built-in names, for the lookups of a symbol file's every line; the first
// slot wins where a name repeats, as in the scan.
SymbolSlot findBuiltInName(std::string_view name) {
    static const std::unordered_map<std::string_view, SymbolSlot> slots = [] {
        std::unordered_map<std::string_view, SymbolSlot> made;
        for (SymbolSlot slot = 1; slot < SymbolSlotCount; ++slot)
            if (const char *known = builtInNames[static_cast<size_t>(slot)])
                made.emplace(known, slot);
        return made;
    }();
    auto found = slots.find(name);
    return found == slots.end() ? SymbolSlot{NoSymbol} : found->second;
}

SymbolSlot findSymbolName(const char *name) {
    if (symbolTable.names == builtInNames) return findBuiltInName(name);
    for (SymbolSlot slot = 1; slot < SymbolSlotCount; ++slot) {
        const char *known = symbolTable.names[static_cast<size_t>(slot)];
        if (known != nullptr && std::strcmp(known, name) == 0) return slot;
    }
    return NoSymbol;
}

void readSymbolLine(std::string &piece) {
    // A NUL in the piece ends its text, as for any C text read from a file.
    const char *line = piece.c_str();
    if (line[0] < 'A' || line[0] > 'Z') return;
    const char *colon = std::strchr(line, ':');
    if (colon == nullptr) {
        std::fprintf(stderr, "Warning: no ``:'' seen on line\n\t%s\n", line);
        return;
    }
    std::string name(line, static_cast<size_t>(colon - line));
    SymbolSlot slot = findSymbolName(name.c_str());
    if (slot == NoSymbol) {
        std::fprintf(stderr, "Warning: %s not a known chess symbol name\n", name.c_str());
        return;
    }
    symbolTable.texts[static_cast<size_t>(slot)] = keepText(parseSymbolValue(colon + 1));
}

} // namespace

void loadSymbols() {
    symbolTable.texts.fill(nullptr);
    symbolTable.names = builtInNames;
    FILE *stream = openSupportFile("ascii.sym", "r");
    if (stream == nullptr) {
        clearError();
        std::fprintf(stderr, "Fatal: could not open ``ascii.sym''\n");
        endRun(1);
    }
    readSymbols(stream);
    closeReadFile(stream, "ascii.sym");
}

void readSymbols(FILE *stream) {
    std::string piece;
    piece.reserve(PieceLength + 1);
    while (readPiece(stream, piece)) readSymbolLine(piece);
}

const char *parseSymbolValue(const char *rest) {
    static std::string value;
    value.clear();
    const char *p = rest;
    while (*p != '\0' && isBlankChar(*p)) ++p;
    if (*p == '\0') return value.c_str();
    const char delimiter = *p++;
    while (*p != '\0' && *p != delimiter) {
        char c = *p++;
        if (c == '\\') {
            if (*p == '\0') break;
            c = *p++;
            if (c == 'n')
                c = '\n';
            else if (c == 't')
                c = '\t';
        }
        value.push_back(c);
    }
    return value.c_str();
}

const char *symbolText(SymbolSlot slot) {
    if (slot >= 0 && slot < SymbolSlotCount) {
        const char *text = symbolTable.texts[static_cast<size_t>(slot)];
        if (text != nullptr) return text;
    }
    setErrorSymbol(slot);
    setError(ErrorSymbol);
    reportError(stderr);
    endRun(1);
}

const char *charSymbolText(int16_t byte) {
    const int16_t value = static_cast<int16_t>(byte & 0xFF);
    const SymbolSlot slot = charSymbols[static_cast<size_t>(value & 0x7F)];
    if (slot != NoSymbol) return symbolText(slot);
    setErrorSymbol(value);
    setError(ErrorSymbol);
    return "";
}

const char *convertText(const char *text, std::string &buffer) {
    buffer.clear();
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != 0; ++p) {
        const unsigned char c = *p;
        if (c >= 0x20 && c <= 0x7E)
            buffer.push_back(static_cast<char>(c));
        else if (c == 0x7F)
            buffer += symbolText(WithIdea);
        else if (c != 0x04)
            buffer += charSymbolText(c);
    }
    return buffer.c_str();
}
