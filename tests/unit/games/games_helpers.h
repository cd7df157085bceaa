// Shared set-up of the game tests: symbol texts, the place table, directory and environment.
#pragma once

#include "core/errors.h"
#include "core/symbols.h"
#include "games/places.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace gamestest {

// Texts for the stored bytes the tests use; 0x81 and 0x82 map to slots 55 and 69.
inline void useTestSymbols() {
    symbolTable.texts[Umlaut_u] = "ue";
    symbolTable.texts[Acute_e] = "e";
}

// Forgets a loaded place table, so that the next lookup that needs it loads it afresh.
inline void forgetPlaceTable() {
    delete placeTable;
    placeTable = nullptr;
}

// Runs the scope in another working directory.
class WorkIn {
  public:
    explicit WorkIn(const std::string &path) {
        char *old = getcwd(nullptr, 0);
        old_ = old;
        std::free(old);
        if (chdir(path.c_str()) != 0) std::abort();
    }
    ~WorkIn() {
        if (chdir(old_.c_str()) != 0) std::abort();
    }
    WorkIn(const WorkIn &) = delete;
    WorkIn &operator=(const WorkIn &) = delete;

  private:
    std::string old_;
};

// Sets (or, with nullopt, unsets) ZEMLOKDIR for the scope.
class SupportDir {
  public:
    explicit SupportDir(const std::optional<std::string> &value) {
        if (const char *old = std::getenv("ZEMLOKDIR")) old_ = old;
        if (value)
            setenv("ZEMLOKDIR", value->c_str(), 1);
        else
            unsetenv("ZEMLOKDIR");
    }
    ~SupportDir() {
        if (old_)
            setenv("ZEMLOKDIR", old_->c_str(), 1);
        else
            unsetenv("ZEMLOKDIR");
    }
    SupportDir(const SupportDir &) = delete;
    SupportDir &operator=(const SupportDir &) = delete;

  private:
    std::optional<std::string> old_;
};

} // namespace gamestest
