#include "host/AssetPack.h"

#include <SDL2/SDL.h>

#include <filesystem>

namespace host {

std::string AssetPack::folderFor(const HostOptions& options) {
    if (!options.assets.empty()) return options.assets;
    std::string base;
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
    }
    // The program is built into <build>/host/; the asset generator writes <build>/assets.
    return base.empty() ? std::string("assets") : base + "../assets";
}

bool AssetPack::check(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored)) {
        error = "the asset folder '" + folder + "' " +
                (fs::exists(folder, ignored) ? "is not a folder" : "does not exist") +
                "; name the asset pack with --assets DIR";
        return false;
    }
    // Two files every pack has: the map's data and the plainest background.
    if (!fs::is_regular_file(fs::path(folder) / "ArchMap.xml", ignored) &&
        !fs::is_regular_file(fs::path(folder) / "bg_white.png", ignored)) {
        error = "the folder '" + folder +
                "' holds no asset pack (neither ArchMap.xml nor bg_white.png); name the pack with --assets DIR";
        return false;
    }
    return true;
}

}  // namespace host
