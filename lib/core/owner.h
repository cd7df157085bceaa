// Owning pointers for the records: each record made by its creation function is released by
// its release function on every way out of the scope that owns it.
#pragma once

#include <memory>

// The deleter that hands the object to release.
template <auto release> struct ReleaseWith {
    template <typename T> void operator()(T *object) const { release(object); }
};

// A std::unique_ptr that releases its T with release (freeGame, closeCBase, ...).
template <typename T, auto release> using Owner = std::unique_ptr<T, ReleaseWith<release>>;
