#pragma once
// CommandLine: turns the program's arguments into HostOptions. Every option takes its value either
// as the next argument ("--size 800x600") or after '=' ("--size=800x600").
// Errors: parse() returns nothing and fills `error` with one line naming the option and the fault;
// the program prints it with the usage and exits with code 2.
#include <optional>
#include <string>
#include <vector>

#include "host/HostOptions.h"

namespace host {

class CommandLine {
public:
    // The program's exit code for a bad command line or script.
    static constexpr int EXIT_USAGE = 2;

    static std::optional<HostOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    static std::optional<HostOptions> parse(int argc, char** argv, std::string& error);
    static std::string helpText(const std::string& programName);
};

}  // namespace host
