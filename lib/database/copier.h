// Copying games, unchanged, from one database into another.
#pragma once

#include <cstdint>

struct CBase;

// Appends games from..to of source (opened for reading; both clamped to its games) to the
// end of destination (created or opened for appending). Each game is first read in full as a
// test; a game that fails is reported on standard error with "; Game not written to
// database" and left out, and games whose in-memory index entry carries the deleted mark are
// skipped. The stored bytes of every other game are copied unchanged and synced to the disk,
// and only then indexed (the entries wait in memory); the destination's .cbi is complete and
// synced when the call returns, and a run stopped at any moment leaves it listing only games
// whose bytes are there. Progress goes to standard error. A handle of the wrong mode, a failed
// read of the source's .cbf or a failed write or sync of the destination ends the run with a
// fatal message naming the file (status 1); a failure of the .cbf leaves the .cbi as it was.
// A destination that cannot take the next game (its game file or its count is full) gets the
// games before it and then ends the run with "is full".
void writeGamesCBase(CBase *destination, CBase *source, int32_t from, int32_t to);
// Writes the end slot and the count slot of destination (created or opened for appending)
// without copying anything, so that its .cbi is complete; a write failure ends the run as
// above. For a caller that has no game to hand to writeGamesCBase.
void completeIndexCBase(CBase *destination);
