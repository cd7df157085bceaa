#include "database/decode.h"

#include "chess/board.h"
#include "chess/move.h"
#include "chess/movegen.h"
#include "core/errors.h"
#include "database/gamerecord.h"
#include "games/game.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint8_t VariationStart = 0xFF;
constexpr uint8_t VariationEnd = 0x80;
constexpr uint8_t AnnotationBit = 0x80;
constexpr int MaxLevels = 50;

// The decoders stop at the first error they raise themselves. An error that was pending
// before they began (an unknown result code, an unknown text byte) must neither stop them
// nor be lost: it is set aside while they run and pending again afterwards, unless the
// decoding raised one of its own, which replaces it.
class PendingErrorAside {
  public:
    PendingErrorAside() : saved_(errorState.code) { clearError(); }
    ~PendingErrorAside() {
        if (!isError() && saved_ != 0) setError(saved_);
    }
    PendingErrorAside(const PendingErrorAside &) = delete;
    PendingErrorAside &operator=(const PendingErrorAside &) = delete;

  private:
    int16_t saved_;
};

// The position decoding starts from: the stored set-up position, else the initial one.
void startPosition(Board *into, const Game *game) {
    if (game->startBoard != nullptr) {
        copyBoard(into, game->startBoard);
        return;
    }
    // One initial position serves every game.
    static const Board initial = [] {
        Board *made = newBoard();
        Board copy = *made;
        freeBoard(made);
        return copy;
    }();
    copyBoard(into, &initial);
}

// Hangs a new tree on the game; a tree decoded before is released first.
void clearMainLine(Game *game) {
    if (game->mainLine != nullptr) {
        freeMove(game->mainLine);
        game->mainLine = nullptr;
    }
}

// Picks the move of byte c on board into node and plays it, reading its annotation record
// when c asks for one. False when the ordinal selects no move (ErrorMoves raised).
bool playByte(Board *board, uint8_t c, Move *node, const uint8_t *&reading, const uint8_t *end) {
    if (!selectMoveBoard(board, static_cast<int16_t>(c & 0x7F), node)) {
        setError(ErrorMoves);
        return false;
    }
    makeMoveBoard(board, node);
    if (c & AnnotationBit) reading = readAnnotationMove(node, reading, end);
    return true;
}

// The move bytes to decode: moveLength, never more than the buffer holds.
size_t heldMoveBytes(const GameRecord *record) {
    return std::min<size_t>(record->moveLength, record->moveData.size());
}

int16_t decodeMainLine(GameRecord *record, Game *game) {
    Board board;
    startPosition(&board, game);
    const uint8_t *reading = record->comments.data();
    const uint8_t *end = reading + record->comments.size();
    Move *last = nullptr;
    const uint8_t *data = record->moveData.data();
    size_t length = heldMoveBytes(record);
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = data[i];
        if (c == VariationStart || c == VariationEnd) {
            setError(ErrorVariation);
            return 0;
        }
        Move *node = newMove();
        if (last == nullptr)
            game->mainLine = node;
        else
            last->next = node;
        last = node;
        if (!playByte(&board, c, node, reading, end) || isError()) return 0;
    }
    game->plies = static_cast<int16_t>(record->moveLength);
    if ((record->moveLength + 1) / 2 != game->moves) {
        setError(ErrorMoveCount);
        return 0;
    }
    return 1;
}

struct Level {
    Board board;          // current position of the line
    Board saved;          // position before the latest move directly followed by 0xFF
    Move *last = nullptr; // latest node of the line
};

// Appends node to the alternatives chain that starts at move.
void appendAlternative(Move *move, Move *node) {
    while (move->variation != nullptr) move = move->variation;
    move->variation = node;
}

int16_t decodeTree(GameRecord *record, Game *game) {
    std::array<Level, MaxLevels> levels;
    int level = 0;
    startPosition(&levels[0].board, game);
    const uint8_t *reading = record->comments.data();
    const uint8_t *end = reading + record->comments.size();
    const uint8_t *data = record->moveData.data();
    size_t length = heldMoveBytes(record);
    int plies = 0;
    int whiteMoves = 0;
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = data[i];
        bool startFollows = i + 1 < length && data[i + 1] == VariationStart;
        if (c == VariationStart) {
            if (levels[level].last == nullptr) {
                setError(ErrorVariation);
                return 0;
            }
            if (level == MaxLevels - 1) {
                setError(ErrorMoves);
                return 0;
            }
            ++level;
            copyBoard(&levels[level].board, &levels[level - 1].saved);
            levels[level].last = nullptr;
        } else if (c == VariationEnd && startFollows) {
            if (level == 0) {
                setError(ErrorVariation);
                return 0;
            }
            copyBoard(&levels[level].board, &levels[level - 1].saved);
            levels[level].last = nullptr;
            ++i;
        } else if (c == VariationEnd) {
            if (level == 0) {
                setError(ErrorVariation);
                return 0;
            }
            --level;
        } else {
            Level &line = levels[level];
            if (startFollows) copyBoard(&line.saved, &line.board);
            Move *node = newMove();
            if (line.last != nullptr)
                line.last->next = node;
            else if (level == 0)
                game->mainLine = node;
            else
                appendAlternative(levels[level - 1].last, node);
            line.last = node;
            if (level == 0 && line.board.sideToMove == 0) ++whiteMoves;
            if (!playByte(&line.board, c, node, reading, end)) return 0;
            if (level == 0) ++plies;
            if (isError()) return 0;
        }
    }
    game->plies = static_cast<int16_t>(plies);
    if (whiteMoves != game->moves) {
        setError(ErrorMoveCount);
        return 0;
    }
    return 1;
}

} // namespace

int16_t decodeMovesGameRecord(GameRecord *record, Game *game) {
    if (static_cast<uint16_t>(game->plies) < record->moveLength)
        return decodeVariationsGameRecord(record, game);
    PendingErrorAside aside;
    clearMainLine(game);
    return decodeMainLine(record, game);
}

int16_t decodeVariationsGameRecord(GameRecord *record, Game *game) {
    PendingErrorAside aside;
    clearMainLine(game);
    return decodeTree(record, game);
}
