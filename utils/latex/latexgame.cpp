#include "latexgame.h"

#include "chess/annotation.h"
#include "chess/board.h"
#include "core/symbols.h"
#include "core/textwriter.h"
#include "games/game.h"
#include "games/latex.h"
#include "games/questions.h"

#include <string>

namespace {

constexpr int16_t LatexWidth = 75;

// The ply of a set-up game's first move: numbers follow the position's own move number, and
// the ply's parity matches the side to move so that Black's first move and White's reply
// carry the right numbers.
int16_t startPlyBoard(const Board *board) {
    int moveNumber = board->moveNumber >= 1 ? board->moveNumber : 1;
    return static_cast<int16_t>(2 * (moveNumber - 1) + (board->sideToMove != 0 ? 1 : 0));
}

} // namespace

void printLatexHeaderGame(Game *game, TextWriter *writer) {
    // Each answer is copied before the next question, which may overwrite it.
    const char *eco = ecoGame(game);
    std::string ecoText = eco != nullptr ? convertLatexText(eco) : "";
    const char *white = latexWhiteGame(game);
    std::string whiteText = white != nullptr ? white : "White (NN)";
    const char *black = latexBlackGame(game);
    std::string blackText = black != nullptr ? black : "Black (NN)";
    std::string sourceText = convertLatexText(sourceGame(game));
    int16_t year = yearGame(game);
    printLineFormatTextWriter(writer, "\n\\informantgame{%s}{%s}{%s}{%s}{%s %d}", ecoText.c_str(),
                              "", whiteText.c_str(), blackText.c_str(), sourceText.c_str(), year);
    int16_t result = resultGame(game);
    const char *resultText =
        result == WhiteWins || result == BlackWins || result == Draw ? symbolText(result) : "Line";
    printLineFormatTextWriter(writer, "\\begin{informantmainline}{%s}{%s}", resultText, "");
}

void printLatexFooterGame(Game * /*game*/, TextWriter *writer) {
    printLineTextWriter(writer, "\\end{informantmainline}");
}

void latexGame(Game *game, FILE *stream, int16_t notation) {
    OwnedTextWriter owner(newTextWriter(stream, LatexWidth));
    TextWriter *writer = owner.get();
    printLatexHeaderGame(game, writer);
    OwnedBoard board(newBoard());
    int16_t startPly = 0;
    if (initialPositionGame(game) == 0 && game->startBoard != nullptr) {
        copyBoard(board.get(), game->startBoard);
        printDiagramBoard(board.get(), writer);
        startPly = startPlyBoard(board.get());
    }
    printMovesGame(game, mainLineGame(game), board.release(), startPly, 0, notation, writer);
    printLatexFooterGame(game, writer);
}
