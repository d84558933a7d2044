#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct ProgramResult {
    int exitCode = -1; // -1 when it did not end normally in time
    std::string out;
    std::string err;
};

// Variables to set (a value) or to remove (none) for the program, on top of this environment.
using Environment = std::map<std::string, std::optional<std::string>>;

// Runs the built program with `arguments`, killing it after 30 seconds.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const Environment& changes = {});

} // namespace test
