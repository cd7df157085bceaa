// The standard descriptors of a process that may have been started with some of them closed.
#pragma once

// Makes sure descriptors 0, 1 and 2 are open, so that no file the run opens can be given one
// of them and receive what is meant for a standard stream. A closed one gets a bare path to a
// directory, so that every use of its stream, through its number or a name that leads to it,
// still fails as on a closed descriptor. False when one of them cannot be had; the run must
// then open no file.
bool reserveStandardDescriptors();
