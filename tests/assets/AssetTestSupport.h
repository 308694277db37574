// Helpers shared by the asset pack tests: a scratch folder removed at the end of the test,
// whole-file reading, the game's reading of a Localized_xx file (line rules of the text
// lookup, so a test sees exactly what a page would), and the generated pack's folder.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace assettest {

class ScratchDir {
public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("ossavale-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline std::vector<unsigned char> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The text table a page builds from one Localized_xx file.
inline std::map<std::string, std::string> readLocalized(const std::string& text) {
    std::map<std::string, std::string> table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() >= 2 && (line.find("/*") != std::string::npos || line.find("//") != std::string::npos ||
                                 line.find("*/") != std::string::npos))
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq == 0 ? 0 : eq - 1));
        std::string value = trim(line.substr(eq + 1));
        while (!key.empty() && key.front() == '"') key.erase(0, 1);
        while (!key.empty() && key.back() == '"') key.pop_back();
        while (!value.empty() && value.front() == '"') value.erase(0, 1);
        while (!value.empty() && value.back() == ';') value.pop_back();
        while (!value.empty() && value.back() == '"') value.pop_back();
        for (std::size_t at = value.find("\\n"); at != std::string::npos; at = value.find("\\n", at + 1))
            value.replace(at, 2, "\n");
        table.emplace(key, value);
    }
    return table;
}

// The pack the build generated, when there is one.
inline std::filesystem::path generatedPack() {
    return std::filesystem::path(OSSAVALE_BINARY_DIR) / "assets";
}

}  // namespace assettest
