// Runs with the fault injector (tests/support/faultshim.cpp) preloaded: a program killed,
// failing or held at a chosen call on chosen files.
#pragma once

#include "support/runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace writers {

// One fault: the count-th call of the kind (write, sync or read) on the files (comma-separated
// names) gets the action (kill, fail, pause, count, or none when empty). Besides, hold (unlink
// or lock) holds the program at its first such call on the files, as pause does.
struct Fault {
    std::string files;
    std::string on = "write";
    long at = 1;
    std::string action = "kill";
    std::string report; // pause and hold: the marker the held program makes; count: the result
    std::string hold;
};

// The setup with the injector preloaded. The sanitizers' runtime wants to come first among
// the libraries; a preloaded one is let in ahead of it.
inline RunSetup withFault(RunSetup setup, const Fault &fault) {
    setup.env["LD_PRELOAD"] = std::string(ZK_FAULT_SHIM);
    const char *asan = std::getenv("ASAN_OPTIONS");
    setup.env["ASAN_OPTIONS"] =
        (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : std::string()) +
        "verify_asan_link_order=0";
    setup.env["ZK_FAULT_FILES"] = fault.files;
    setup.env["ZK_FAULT_ON"] = fault.on;
    setup.env["ZK_FAULT_AT"] = std::to_string(fault.at);
    if (!fault.action.empty()) setup.env["ZK_FAULT_DO"] = fault.action;
    setup.env["ZK_FAULT_REPORT"] = fault.report;
    if (!fault.hold.empty()) setup.env["ZK_FAULT_HOLD"] = fault.hold;
    return setup;
}

// How many calls of the kind the run makes on the files; the run itself must succeed.
inline long countCalls(const std::string &program, const std::vector<std::string> &args,
                       const RunSetup &setup, const std::string &files, const std::string &on,
                       const std::string &report) {
    RunResult r = runProgram(
        program, args,
        withFault(setup, {.files = files, .on = on, .at = 0, .action = "count", .report = report}));
    EXPECT_EQ(r.status, 0) << r.err;
    return std::atol(readFile(report).c_str());
}

} // namespace writers
