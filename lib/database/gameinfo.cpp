/*
 * Turns a record that has already been read into the descriptive fields of a Game: header values,
 * the two texts and, for a set-up game, a new board. An unknown result code does not stop the
 * work; its error stays pending while the rest is filled in. The move decoders depend on what is
 * left here, because they start from the set-up board, compare the provisional plies with the move
 * bytes and check the move count, so this step comes before them.
 */
#include "database/gameinfo.h"

#include "chess/board.h"
#include "core/errors.h"
#include "core/symbols.h"
#include "database/gamerecord.h"
#include "database/header.h"
#include "games/game.h"

#include <algorithm>
#include <cstring>

namespace {

// The symbol slot of each stored result code; NoResult marks a code that is none.
constexpr int16_t NoResult = -1;

// Besides 0 to 2, the known codes all have both low bits set and run from 3 to 63 in steps of 4; a
// code such as 4 or 67 yields NoResult.
int16_t resultSlot(uint8_t code) {
    switch (code) {
    case 0:
        return BlackWins;
    case 1:
        return Draw;
    case 2:
        return WhiteWins;
    case 3:
        return NoSymbol; // no result given, which is no error
    case 7:
        return WhiteWinning;
    case 11:
        return WhiteAdvantage;
    case 15:
        return WhiteBetter;
    case 19:
        return Equality;
    case 23:
        return Unclear;
    case 27:
        return BlackBetter;
    case 31:
        return BlackAdvantage;
    case 35:
        return BlackWinning;
    case 39:
        return Compensation; // not Novelty, which the evaluation of this code would give
    case 43:
        return Compensation;
    case 47:
        return WithCounterplay;
    case 51:
        return WithInitiative;
    case 55:
        return WithAttack;
    case 59:
        return TimeTrouble;
    case 63:
        return OnlyMove;
    default:
        return NoResult;
    }
}

// The text of length bytes at from, up to a NUL byte.
void copyText(std::string &into, const uint8_t *from, size_t length) {
    into.clear();
    if (length == 0) return;
    const uint8_t *stop = std::find(from, from + length, uint8_t{0});
    into.assign(reinterpret_cast<const char *>(from), static_cast<size_t>(stop - from));
}

} // namespace

int16_t extractInfoGameRecord(GameRecord *record, Game *game) {
    const Header *header = record->header;
    game->year = yearHeader(header);
    int16_t slot = resultSlot(header->resultCode);
    if (slot == NoResult) {
        setError(ErrorResult);
        slot = 0;
    }
    game->result = slot;
    size_t playersLength = static_cast<size_t>(playersLengthHeader(header));
    size_t sourceLength = static_cast<size_t>(sourceLengthHeader(header));
    game->eloWhite = eloWhiteHeader(header);
    game->eloBlack = eloBlackHeader(header);
    game->moves = movesHeader(header);
    // Provisional: decodeMovesGameRecord takes more move bytes than this as a sign of variations.
    // With 40 moves it is 80, so 79 bytes go to the main-line decoder and 95 to the tree decoder.
    game->plies = static_cast<int16_t>(2 * game->moves);
    game->eco = ecoHeader(header);
    if (flags2Header(header)) game->flags |= GameFlags2;
    if (deletedHeader(header)) game->flags |= GameDeleted;
    if (markedHeader(header)) game->flags |= GameMarked;

    // The text buffer holds exactly both lengths after a successful read; never read past
    // what it holds.
    size_t held = record->text.size();
    playersLength = std::min(playersLength, held);
    // The players length is capped first, so this subtraction cannot wrap: lengths 20 and 30 with
    // 35 bytes held become 20 and 15.
    sourceLength = std::min(sourceLength, held - playersLength);
    copyText(game->players, record->text.data(), playersLength);
    copyText(game->source, record->text.data() + playersLength, sourceLength);

    if (initialPositionHeader(header)) {
        game->flags |= GameInitialPosition;
        return 1;
    }
    Board *board = newBoard();
    std::copy(record->board.begin(), record->board.end(), board->squares.begin());
    board->moveNumber = record->moveNumber;
    board->sideToMove = (header->flags1 & 0x02) ? 1 : 0;
    board->enPassant = header->flags2 & 0x0F;
    // Not a plain shift: within each pair the bits change places, so flags1 bits 2, 3, 4 and 5
    // become castling values 2, 1, 8 and 4. Bits 2 and 4 together give 10.
    board->castling =
        static_cast<int16_t>(((header->flags1 & 0x04) ? 2 : 0) | ((header->flags1 & 0x08) ? 1 : 0) |
                             ((header->flags1 & 0x10) ? 8 : 0) | ((header->flags1 & 0x20) ? 4 : 0));
    if (game->startBoard != nullptr) freeBoard(game->startBoard);
    game->startBoard = board;
    return 1;
}
