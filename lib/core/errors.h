// The one error state of the process: a pending numbered error with its context.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct CBase;
struct Game;

// The numbered errors; their texts are in one table in errors.cpp.
enum ErrorCode : int16_t {
    ErrorChecksum = 1,
    ErrorCreateFile = 2,
    ErrorOverwriteFile = 3,
    ErrorOpenWrite = 4,
    ErrorOpenRead = 5,
    ErrorGameRange = 6,
    ErrorGameSeek = 7,
    ErrorHeaderRead = 8,
    ErrorTextRead = 9,
    ErrorMovesRead = 10,
    ErrorCommentsRead = 11,
    ErrorPositionRead = 12,
    ErrorMoveNumberRead = 13,
    ErrorEndOfFile = 14,
    ErrorResult = 15,
    ErrorVariation = 16,
    ErrorMoves = 17,
    ErrorMoveCount = 18,
    ErrorCommentEnd = 19,
    ErrorAnnotations = 20,
    ErrorMoveEvaluation = 21,
    ErrorPositionEvaluation = 22,
    ErrorAdditionalEvaluation = 23,
    ErrorNameCharacter = 24,
    ErrorPiece = 25,
    ErrorSymbol = 26,
};

// The pending numbered error and the context its message names.
struct ErrorState {
    int16_t code = 0;          // pending error, 0 when none
    CBase *database = nullptr; // context: code 6 prints its number of games
    Game *game = nullptr;      // context: the game worked on (printed by nothing)
    int32_t gameNumber = 0;    // context: printed by every message of the game form
    std::string name;          // file name of codes 2 to 5, player name of code 24
    int16_t symbol = 0;        // the value code 26 prints in octal
};

// The process's error state; zero at start.
extern ErrorState errorState;

// Clears the pending code (the context stays).
void clearError();
// Makes code pending, replacing any code set before.
void setError(int16_t code);
// Copies text into errorState.name.
void setErrorName(const char *text);
// Sets the value that code 26 prints.
void setErrorSymbol(int16_t symbol);
// Sets the context: database, game (may be nullptr) and game number.
void setErrorGame(CBase *database, Game *game, int32_t gameNumber);
// 1 when a code is pending, else 0.
int16_t isError();
// Prints the pending code's message on stream and clears it; the fatal codes 2 to 5 and 14
// then end the run with status 1. A code outside 1..26 prints the internal-error line.
void reportError(FILE *stream);

// The fatal messages without a number, for failures of the machine rather than of the data;
// their texts are in one table in errors.cpp.
enum class FatalMessage : int16_t {
    WriteFile,           // "Fatal: Could not write to file %s\n" (file name)
    WriteStandardOutput, // "Fatal: Could not write to standard output\n"
    ReadFile,            // "Fatal: Could not read from file %s\n" (file name)
    OutOfMemory,         // "Fatal: Out of memory\n"
    DatabaseInUse,       // "Fatal: Database %s is in use by another program\n" (base name)
    GameFileFull,        // "Fatal: Database %s is full (its game file ...)" (base name, bytes)
    IndexFull,           // "Fatal: Database %s is full (its index ...)" (base name, games)
};
// Prints the message on standard error with name and detail in its places (those it has);
// the caller ends the run.
void printFatalMessage(FatalMessage message, const std::string &name = {},
                       const std::string &detail = {});
