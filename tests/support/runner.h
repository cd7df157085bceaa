// Runs a real program of the suite and captures what it prints.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// What a finished program printed, and how it ended.
struct RunResult {
    std::string out; // standard output
    std::string err; // standard error
    int status = -1; // exit status, or 128 + signal number when killed
};

// How a program is started.
struct RunSetup {
    std::string cwd;                                       // working directory; empty: inherit
    std::map<std::string, std::optional<std::string>> env; // set (value) or unset (nullopt)
    std::string input;                                     // standard input
    std::string stdoutPath;                                // when set, stdout goes to this file
    std::string stderrPath;                                // when set, stderr goes to this file
    std::vector<int> closed; // descriptors the program starts with closed (0, 1, 2)
};

// Path of a program built in the bin directory, e.g. binPath("zkstats").
std::string binPath(const std::string &program);
// Path below the source tree, e.g. sourcePath("examples/classics").
std::string sourcePath(const std::string &relative);
// Runs program (a path) with args; ZEMLOKDIR is unset unless setup.env names it.
RunResult runProgram(const std::string &program, const std::vector<std::string> &args,
                     const RunSetup &setup = {});

// A fresh temporary directory, removed with its contents when the object dies.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string &name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Whole contents of a file ("" when it cannot be read).
std::string readFile(const std::string &path);
// Writes text to a file, replacing it; throws std::runtime_error when that fails.
void writeFile(const std::string &path, const std::string &text);
