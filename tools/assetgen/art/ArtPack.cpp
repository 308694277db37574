/*
 * Runs the art stages in order: for each catalogue entry a dinosaur's SVG source is loaded and its
 * pictures are made, and the layouts collected on the way then feed the scene art. Both public
 * entry points for art share the dinosaur stage, so layouts asked for alone come from the same
 * code as the written pictures. The first failing step ends the run and leaves its message in
 * `error`.
 */
#include "tools/assetgen/art/ArtPack.h"

#include "tools/assetgen/art/DinoCatalog.h"
#include "tools/assetgen/art/DinoPictures.h"
#include "tools/assetgen/art/DinoSource.h"
#include "tools/assetgen/art/PictureSink.h"
#include "tools/assetgen/art/SceneArt.h"

#include <cstdlib>

namespace assetgen {

std::filesystem::path artSourceDir() {
    if (const char* dir = std::getenv("OSSAVALE_ASSETGEN_DIR")) return dir;
    return OSSAVALE_ASSETGEN_DIR;
}

namespace {

bool writeDinosaurs(PictureSink& sink, std::vector<DinoLayout>& layouts, std::string& error) {
    DinoCatalog catalog;
    if (!catalog.load(artSourceDir() / "dinosaurs.json", error)) return false;
    for (const DinoEntry& entry : catalog.entries()) {
        DinoSource source;
        if (!source.load(artSourceDir() / "svg" / "dino" / (std::to_string(entry.key) + ".svg"), error)) return false;
        DinoLayout layout;
        if (!DinoPictures::write(entry, source, sink, layout, error)) return false;
        layouts.push_back(std::move(layout));
    }
    return true;
}

}  // namespace

bool writeArt(const std::filesystem::path& outDir, std::vector<std::string>& written, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        error = outDir.string() + ": cannot create the art folder: " + ec.message();
        return false;
    }
    PictureSink sink(outDir, written);
    std::vector<DinoLayout> layouts;
    if (!writeDinosaurs(sink, layouts, error)) return false;
    return SceneArt::write(sink, layouts, error);
}

bool dinoLayouts(std::vector<DinoLayout>& layouts, std::string& error) {
    std::vector<std::string> names;
    PictureSink sink = PictureSink::dryRun(names);
    // Cleared first because writeDinosaurs only appends; after a failure the dinosaurs finished
    // before it are still in the list.
    layouts.clear();
    return writeDinosaurs(sink, layouts, error);
}

}  // namespace assetgen
