/*
 * Finds the pictures folder from the environment and the user's settings text. locate() works out
 * where the settings file is and reads it, fromUserDirs() picks the folder out of its text, and an
 * empty result leads to the default under the home folder. The folder is not checked to exist.
 */
#include "host/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace host {
namespace {

std::string environment(const char* name) {
    // getenv gives null for an unset name, which a string must not be built from; unset and empty
    // then look the same to the callers.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::string PicturesFolder::fromUserDirs(std::string_view text, const std::string& home) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    std::string found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.starts_with(key)) continue;
        std::string_view value = line.substr(key.size());
        // The size test matters for a lone quote, which would otherwise pass as both the opening
        // and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The last valid line wins, as when the shell reads the file.
        if (value.starts_with("$HOME/") && !home.empty()) {
            // Skips the 5 characters of "$HOME" and keeps the slash: "$HOME/Photos" with home
            // "/home/u" gives "/home/u/Photos".
            found = home + std::string(value.substr(5));
        } else if (value == "$HOME" && !home.empty()) {
            found = home;
        } else if (value.starts_with("/")) {
            found = std::string(value);
        }
    }
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    return found;
}

std::string PicturesFolder::locate() {
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') config = home.empty() ? std::string() : home + "/.config";
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs", std::ios::binary);
        // A file that cannot be opened reads as empty text, which names no folder, so the default
        // below is used.
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        std::string folder = fromUserDirs(text, home);
        if (!folder.empty()) return folder;
    }
    if (home.empty() || home.front() != '/') return {};
    return home + "/Pictures";
}

}  // namespace host
