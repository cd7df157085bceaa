// Copying games, unchanged, from one database into another.
#pragma once

#include <cstdint>

struct CBase;

// Appends games from..to of source (opened for reading; both clamped to its games) to the
// end of destination (created or opened for appending). Each game is first read in full as a
// test; a game that fails is reported on standard error with "; Game not written to
// database" and left out, and games whose in-memory index entry carries the deleted mark are
// skipped. The stored bytes of every other game are copied unchanged and indexed; the
// destination's .cbi is complete when the call returns. Progress goes to standard error. A
// handle of the wrong mode, a failed read of the source's .cbf or a failed write to the
// destination ends the run with a fatal message naming the file (status 1).
void writeGamesCBase(CBase *destination, CBase *source, int32_t from, int32_t to);
// Writes the end slot and the count slot of destination (created or opened for appending)
// without copying anything, so that its .cbi is complete; a write failure ends the run as
// above. For a caller that has no game to hand to writeGamesCBase.
void completeIndexCBase(CBase *destination);
