#include "chess/move.h"

#include "core/errors.h"
#include "core/memory.h"
#include "core/run.h"

#include <cstring>
#include <new>

namespace {

// Released nodes, chained by next, for the next trees: decoding a database makes and releases
// a node per move, and taking them from here spares the heap that churn. The list is bounded,
// so it never holds more than a large tree needs.
constexpr size_t MaxSpareMoves = 65536;
Move *spareMoves = nullptr;
size_t spareCount = 0;

void releaseNode(Move *move) {
    if (spareCount == MaxSpareMoves) {
        delete move;
        return;
    }
    move->next = spareMoves;
    spareMoves = move;
    ++spareCount;
}

} // namespace

Move *newMove() {
    if (spareMoves != nullptr) {
        Move *move = spareMoves;
        spareMoves = move->next;
        --spareCount;
        *move = Move{};
        return move;
    }
    Move *move = new (std::nothrow) Move;
    if (move == nullptr) fatalOutOfMemory();
    return move;
}

void freeMove(Move *move) {
    // No recursion at all: an alternative is rotated up in front of the move it replaces
    // (it takes the move as its next, the move takes the alternative's old next as its
    // alternative), so every node is reached along next and the work stays linear, however
    // long the lines or the chains of alternatives are.
    while (move != nullptr) {
        Move *alternative = move->variation;
        if (alternative != nullptr) {
            move->variation = alternative->next;
            alternative->next = move;
            move = alternative;
            continue;
        }
        Move *following = move->next;
        freeMemory(move->comment);
        releaseNode(move);
        move = following;
    }
}

int16_t hasDiagramMove(const Move *move) {
    if (move->commentLength == 0 || move->comment == nullptr) return 0;
    for (int i = 0; i < move->commentLength && move->comment[i] != '\0'; i++)
        if (static_cast<uint8_t>(move->comment[i]) == DiagramMarker) return 1;
    return 0;
}

int16_t hasCommentMove(const Move *move) {
    if (move->commentLength == 0 || move->comment == nullptr) return 0;
    for (const char *p = move->comment; *p != '\0'; p++) {
        const auto byte = static_cast<uint8_t>(*p);
        if (byte >= 0x20 && byte != DiagramMarker) return 1;
    }
    return 0;
}

int16_t hasVariationMove(const Move *move) {
    return move->variation != nullptr ? 1 : 0;
}

int16_t isDecodedMove(const Move *move) {
    return move->from != move->to ? 1 : 0;
}

const uint8_t *readAnnotationMove(Move *move, const uint8_t *position, const uint8_t *end) {
    constexpr uint8_t Mark = 0xFF;
    const uint8_t *p = position;
    if (p >= end || *p != Mark) {
        setError(ErrorAnnotations);
        return position;
    }
    p++;
    // The move evaluation belongs to every record; without it the record is no record.
    if (p == end) {
        setError(ErrorAnnotations);
        return position;
    }
    // The optional fields may be cut off by the end of the bytes, as the last record of a
    // game may be: the record then ends there with the evaluations read so far.
    move->moveEvaluation = *p++;
    if (p == end || *p == Mark) return p;
    move->positionEvaluation = *p++;
    if (p == end || *p == Mark) return p;
    move->additionalEvaluation = *p++;
    if (p == end || *p == Mark) return p;
    const int maximum = *p == 0 ? 256 : *p;
    p++;

    const uint8_t *start = p;
    const uint8_t *limit = end - start > maximum ? start + maximum + 1 : end;
    const uint8_t *close = static_cast<const uint8_t *>(std::memchr(start, Mark, limit - start));
    if (close == nullptr) {
        setError(ErrorCommentEnd);
        return end - start > maximum ? start + maximum : end;
    }
    const auto length = static_cast<int>(close - start);
    freeMemory(move->comment);
    // A NUL among the bytes ends the text early; the length stays that of the record.
    const auto *nul = static_cast<const uint8_t *>(std::memchr(start, 0, length));
    const size_t textLength = nul != nullptr ? static_cast<size_t>(nul - start) : length;
    char *text = static_cast<char *>(allocMemory(static_cast<uint32_t>(textLength + 1)));
    if (text == nullptr) fatalOutOfMemory();
    std::memcpy(text, start, textLength);
    text[textLength] = '\0';
    move->comment = text;
    move->commentLength = static_cast<int16_t>(length);
    return close;
}
