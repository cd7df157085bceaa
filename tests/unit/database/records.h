// Shared helpers of the database tests: a database written by the fixture builder, opened.
#pragma once

#include "core/errors.h"
#include "database/cbase.h"
#include "database/gamerecord.h"
#include "fixture/builder.h"
#include "support/runner.h"

#include <memory>
#include <string>
#include <vector>

// A database pair in its own temporary directory, open for reading while the object lives.
class OpenDatabase {
  public:
    explicit OpenDatabase(const std::vector<fixture::GameDescription> &games,
                          const fixture::DatabaseOptions &options = {}) {
        fixture::writeDatabase(dir_.file("db"), games, options);
        base_ = openCBase(dir_.file("db").c_str(), "r");
    }
    ~OpenDatabase() {
        if (base_) closeCBase(base_);
    }
    OpenDatabase(const OpenDatabase &) = delete;
    OpenDatabase &operator=(const OpenDatabase &) = delete;
    CBase *base() const { return base_; }
    std::string file(const std::string &name) const { return dir_.file(name); }

  private:
    TempDir dir_;
    CBase *base_ = nullptr;
};

inline OwnedGameRecord makeRecord() {
    return OwnedGameRecord(newGameRecord());
}

// Clears any error a previous test left pending.
inline void startClean() {
    clearError();
}
