// The chess symbol table and symbol files: every chess-specific text the programs print.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

// Index 0..129 into the symbol table; 0 stands for "no symbol" and never has a text.
using SymbolSlot = int16_t;

// Number of slots, slot 0 included.
constexpr int SymbolSlotCount = 130;

// The fixed slot numbers with their built-in names (the names a symbol file defines).
enum SymbolSlotName : int16_t {
    NoSymbol = 0,
    Etc = 1,
    KingSymbol = 2,
    QueenSymbol = 3,
    RookSymbol = 4,
    BishopSymbol = 5,
    KnightSymbol = 6,
    PawnSymbol = 7,
    Quarter = 8,
    Half = 9,
    ThreeQuarters = 10,
    WhiteBetter = 11,
    WhiteAdvantage = 12,
    WhiteWinning = 13,
    BlackBetter = 14,
    BlackAdvantage = 15,
    BlackWinning = 16,
    WhiteCompensation = 17,
    BlackCompensation = 18,
    Unclear = 19,
    BishopPair = 20,
    OppositeBishops = 21,
    SameBishops = 22,
    DoublePawn = 23,
    PassedPawn = 24,
    IsolatedPawn = 25,
    ConnectedPawn = 26,
    WorseIs = 27,
    BetterIs = 28,
    SpaceAdvantage = 29,
    OnlyMove = 30,
    WithIdea = 31,
    QueensSide = 32,
    KingsSide = 33,
    With = 34,
    Without = 35,
    WithInitiative = 36,
    WithAttack = 37,
    WithCounterplay = 38,
    Diagonal = 39,
    Centre = 40,
    LineFile = 41,
    Endgame = 42,
    Zugzwang = 43,
    TimeTrouble = 44,
    DevelopmentAdvantage = 45,
    WhiteWins = 46,
    BlackWins = 47,
    Draw = 48,
    Equality = 49,
    Novelty = 50,
    Compensation = 51,
    WeakPoint = 52,
    PawnEvaluation = 53,
    PawnConnection = 54,
    Umlaut_u = 55,
    Umlaut_a = 56,
    Umlaut_U = 57,
    German_S = 58,
    NextLine = 59,
    EditorialComment = 60,
    GoodMove = 61,
    BadMove = 62,
    InterestingMove = 63,
    DubiousMove = 64,
    BrilliantMove = 65,
    Blunder = 66,
    Mate = 67,
    Cedille_C = 68,
    Acute_e = 69,
    Circumflex_a = 70,
    Grave_a = 71,
    Dot_a = 72,
    Cedille_c = 73,
    Circumflex_e = 74,
    Umlaut_e = 75,
    Grave_e = 76,
    Umlaut_i = 77,
    Circumflex_i = 78,
    Grave_i = 79,
    Umlaut_A = 80,
    Dot_A = 81,
    Acute_E = 82,
    Scandi_ae = 83,
    Scandi_AE = 84,
    Circumflex_o = 85,
    Grave_o = 86,
    Circumflex_u = 87,
    Grave_u = 88,
    Umlaut_y = 89,
    Umlaut_O = 90,
    Acute_a = 91,
    Acute_i = 92,
    Acute_o = 93,
    Acute_u = 94,
    Tilde_n = 95,
    Tilde_N = 96,
    CastlingShort = 97,
    CastlingLong = 98,
    CaptureSymbol = 99,
    IncheckSymbol = 100,
    MoveHyphen = 101,
    PromotionSymbol = 102,
    WhiteMoveSymbol = 103,
    BlackMoveSymbol = 104,
    StartMajorAlternative = 105,
    EndMajorAlternative = 106,
    StartAlternative = 107,
    EndAlternative = 108,
    StartComment = 109,
    EndComment = 110,
    StartSubAlternative = 111,
    StartDiagram = 112,
    EndDiagram = 113,
    StartDiagramRank = 114,
    EndDiagramRank = 115,
    DiagramWK = 116,
    DiagramWQ = 117,
    DiagramWR = 118,
    DiagramWB = 119,
    DiagramWN = 120,
    DiagramWP = 121,
    DiagramBK = 122,
    DiagramBQ = 123,
    DiagramBR = 124,
    DiagramBB = 125,
    DiagramBN = 126,
    DiagramBP = 127,
    DiagramWhiteSquare = 128,
    DiagramBlackSquare = 129,
};

// The process-wide table. texts[s] is nullptr while slot s has no text; a text read from a
// symbol file is a heap copy owned by the table, one set by -language points at the
// constant letters of the language table. Texts are never released. names[s] is nullptr
// for slot 0 and, before loadSymbols, for every slot.
struct SymbolTable {
    std::array<const char *, SymbolSlotCount> texts{};
    std::array<const char *, SymbolSlotCount> names{};
};

// The one symbol table of the process; empty (no names, no texts) at start.
extern SymbolTable symbolTable;

// Slot of each single-byte character of stored texts, indexed by byte & 0x7F; 0: no symbol.
extern const std::array<SymbolSlot, 128> charSymbols;

// Clears the table, sets the 129 built-in names and reads "ascii.sym" (plain name, then
// ZEMLOKDIR); a missing file ends the run with "Fatal: could not open ``ascii.sym''\n".
void loadSymbols();
// Reads symbol definitions from stream to its end, warning about bad lines on standard
// error; the caller opens and closes the stream.
void readSymbols(FILE *stream);
// The value of a definition from rest, the text after the colon (line feed included):
// blanks skipped, then a delimited text with escapes. Returns a static buffer that the
// next call overwrites.
const char *parseSymbolValue(const char *rest);
// The text of slot; a slot without text (or outside 0..129) reports error 26 with the slot
// number on standard error and ends the run with status 1. Never returns nullptr.
const char *symbolText(SymbolSlot slot);
// The text of a stored byte (0..255) through charSymbols; a byte without a row leaves
// error 26 pending with the byte's value and gives "".
const char *charSymbolText(int16_t byte);
// Converts a stored ChessBase text into buffer (replacing its contents): printable ASCII
// kept, 0x7F as WithIdea, 0x04 dropped, other bytes through charSymbolText. Returns
// buffer.c_str(); the result grows as needed and is never cut.
const char *convertText(const char *text, std::string &buffer);
