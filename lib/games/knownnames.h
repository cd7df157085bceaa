// The built-in list of hyphenated player names that resolve players texts with more than
// one hyphen.
#pragma once

#include <cstddef>

// Number of entries in knownNames.
constexpr size_t KnownNameCount = 146;

// The known names, back to back, each NUL-terminated, in strictly ascending byte order; an
// empty text follows the last. Each has one hyphen (one entry has two), 5 to 23 characters.
extern const char knownNames[];
