// assetgen: writes the game's asset pack (pictures, sounds, texts, data files).
//   assetgen [--out DIR] [--only art|sound|text|data] [--contact-sheet sheet.png]
// Every pack is written even when an earlier one fails; the exit status is 1 when any
// pack failed (each failure is one line on stderr), 2 for a bad command line. After a
// complete run, files in DIR that no pack wrote are removed.
#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/art/ContactSheet.h"
#include "tools/assetgen/data/DataPack.h"
#include "tools/assetgen/sound/SoundPack.h"
#include "tools/assetgen/text/TextPack.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: assetgen [--out DIR] [--only art|sound|text|data] [--contact-sheet sheet.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "assets";
    std::string only;
    std::filesystem::path sheet;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--only") == 0 && hasValue) {
            only = argv[++i];
            if (only != "art" && only != "sound" && only != "text" && only != "data") return usage();
        } else if (std::strcmp(argv[i], "--contact-sheet") == 0 && hasValue) {
            sheet = argv[++i];
        } else {
            return usage();
        }
    }

    using Pack = std::function<bool(std::vector<std::string>&, std::string&)>;
    const std::string outText = out.string();
    // Art first: the data files place pictures where the art drew them.
    const std::vector<std::pair<std::string, Pack>> packs = {
        {"art", [&](auto& w, auto& e) { return assetgen::writeArt(out, w, e); }},
        {"sound", [&](auto& w, auto& e) { return assetgen::writeSounds(out, w, e); }},
        {"text", [&](auto& w, auto& e) { return assetgen::writeTexts(outText, w, e); }},
        {"data", [&](auto& w, auto& e) { return assetgen::writeData(outText, w, e); }},
    };
    std::vector<std::string> written;
    bool ok = true;
    for (const auto& [name, write] : packs) {
        if (!only.empty() && only != name) continue;
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        const size_t before = written.size();
        if (!write(written, error)) {
            std::fprintf(stderr, "assetgen: %s: %s\n", name.c_str(), error.c_str());
            ok = false;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("assetgen: %s: %zu files in %.1f s\n", name.c_str(), written.size() - before, seconds);
    }
    // A file an earlier generator wrote but this one did not (a bone or piece no longer drawn)
    // would still be found by the pages: remove it once the whole pack is written.
    if (ok && only.empty()) {
        const std::set<std::filesystem::path> keep(written.begin(), written.end());
        std::vector<std::filesystem::path> stale;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(out, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && !keep.count(std::filesystem::relative(it->path(), out)))
                stale.push_back(it->path());
        for (const auto& file : stale) {
            std::filesystem::remove(file, ec);
            std::printf("assetgen: removed stale %s\n", file.string().c_str());
        }
    }
    if (!sheet.empty()) {
        std::string error;
        if (!assetgen::ContactSheet::write(out, written, sheet, error)) {
            std::fprintf(stderr, "assetgen: contact sheet: %s\n", error.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
