#pragma once
// Running the program `ossavale` from a test and reading back what it wrote: its output, its
// trace (JSON lines) and the events of one kind in it.
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PngHeader.h"

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<nlohmann::json> readTrace(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

inline std::vector<nlohmann::json> eventsOf(const std::vector<nlohmann::json>& trace, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& line : trace) {
        if (line["event"] == event) out.push_back(line);
    }
    return out;
}

// Runs the built program with `arguments`, its output and errors to `outputFile`; the exit code.
// With `workingDirectory`, the program starts there (so relative paths are taken from it); with
// `environment` ("NAME=value ..." or "-u NAME ..." for env(1)), it runs under those changes.
inline int runProgram(const std::string& arguments, const std::string& outputFile,
                      const std::string& workingDirectory = {}, const std::string& environment = {}) {
    const std::string command = (workingDirectory.empty() ? std::string() : "cd '" + workingDirectory + "' && ") +
                                (environment.empty() ? std::string() : "env " + environment + " ") +
                                std::string(OSSAVALE_BINARY_DIR) + "/host/ossavale " + arguments + " > " + outputFile +
                                " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
