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

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG's width and height, read from its header; (0, 0) when the file is shorter than one.
inline std::pair<int, int> pngSize(const std::string& path) {
    const std::string b = readFile(path);
    if (b.size() < 24) return {0, 0};
    auto be = [&](size_t at) {
        return int(uint8_t(b[at])) << 24 | int(uint8_t(b[at + 1])) << 16 | int(uint8_t(b[at + 2])) << 8 |
               int(uint8_t(b[at + 3]));
    };
    return {be(16), be(20)};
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
