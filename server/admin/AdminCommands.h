#pragma once
#include <string>
#include <vector>

namespace zelvan::server::admin {

// Runs `zelvan-admin` with its arguments (without the program name): "--db FILE" and one command.
// Returns the exit code for a finished command; throws UsageError for bad usage and other
// exceptions for failures.
int runCommand(const std::vector<std::string>& arguments);
// Every command with its arguments, one per line.
std::string usage();

} // namespace zelvan::server::admin
