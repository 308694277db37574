/*
 * Renders the pack's shared pictures from SVG text and hands each to the sink. Pictures from three
 * art families are gathered into one list, and each is rendered, given its overlays while still in
 * memory, and then stored once. Overlays and the two resized copies read dinosaur pictures back
 * from the sink's output folder, so those must be there before a run that is not dry. The first
 * failure ends the run with its reason in `error`.
 */
#include "tools/assetgen/art/SceneArt.h"

#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/art/CharacterSkeletons.h"
#include "tools/assetgen/art/DinoPictures.h"
#include "tools/assetgen/art/LandscapeArt.h"
#include "tools/assetgen/art/PropArt.h"
#include "tools/assetgen/art/SceneLayout.h"
#include "tools/assetgen/art/SvgRenderer.h"
#include "tools/assetgen/art/UiArt.h"

#include <algorithm>

namespace assetgen {

namespace {

// A copy of an already written dinosaur picture fitted into w x h, for scenery that shows one.
bool reuse(PictureSink& sink, const std::string& from, const std::string& name, int w, int h, std::string& error) {
    const Canvas source = Canvas::readPng(sink.outDir() / from);
    if (!source.valid()) {
        error = from + ": needed for " + name + " but not readable";
        return false;
    }
    const double s = std::min(static_cast<double>(w) / source.width(), static_cast<double>(h) / source.height());
    // Truncating could turn a very thin picture's short side into 0, hence the minimum of 1. The
    // result keeps the source's proportions without padding: 1000 x 500 fitted into 360 x 260
    // gives s = 0.36 and a 360 x 180 picture.
    Canvas out(std::max(1, static_cast<int>(source.width() * s)), std::max(1, static_cast<int>(source.height() * s)));
    out.draw(source, 0, 0, s);
    if (sink.put(name, out)) return true;
    error = sink.error();
    return false;
}

// A dinosaur picture laid into a rectangle of a picture already written (a sign's face, the splash).
struct Overlay {
    // Compared exactly with the picture's name; a row that matches none is passed over without an
    // error.
    const char* target;
    // A file in the output folder, or "skeleton:" followed by a dinosaur's layout key, which must
    // be a number because std::stoi throws otherwise.
    const char* source;
    double x, y, w, h;  // fractions of the target's size
};

constexpr Overlay kOverlays[] = {
    {"main_btn_puzzle.png", "1.png", 0.15, 0.17, 0.6, 0.56},
    {"main_btn_ossa.png", "skeleton:1", 0.15, 0.17, 0.62, 0.56},
    {"splash_4_3.jpg", "2.png", 0.05, 0.52, 0.42, 0.42},
    {"splash_4_3.jpg", "1.png", 0.52, 0.5, 0.44, 0.46},
    {"splash_16_10.jpg", "2.png", 0.06, 0.52, 0.4, 0.42},
    {"splash_16_10.jpg", "1.png", 0.54, 0.5, 0.4, 0.46},
    {"splash_16_9.jpg", "2.png", 0.06, 0.52, 0.38, 0.42},
    {"splash_16_9.jpg", "1.png", 0.56, 0.5, 0.38, 0.46},
    {"splash_18_9.jpg", "2.png", 0.08, 0.52, 0.34, 0.42},
    {"splash_18_9.jpg", "1.png", 0.58, 0.5, 0.34, 0.46},
};

// The frame and every bone of one dinosaur put together, as the finished bones page shows it.
Canvas assembledSkeleton(const PictureSink& sink, const std::vector<DinoLayout>& dinosaurs, int key) {
    for (const DinoLayout& l : dinosaurs) {
        if (l.key != key) continue;
        Canvas whole(DinoPictures::kWidth, DinoPictures::kHeight);
        auto put = [&](const PlacedPicture& p) {
            if (!p.file.empty()) whole.draw(Canvas::readPng(sink.outDir() / p.file), p.x, p.y);
        };
        // Later draws cover earlier ones, so this order sets the depth: back bones, frame, fixed
        // pieces, then the front bones.
        for (const PlacedPicture& b : l.boneBacks) put(b);
        put(l.skeletonFrame);
        for (const PlacedPicture& p : l.fixedPieces) put(p);
        for (const PlacedPicture& b : l.bones) put(b);
        int x, y, w, h;
        if (!whole.contentBox(x, y, w, h)) return {};
        // Cropping away the empty margin lets layOver scale by the skeleton itself rather than by
        // the whole page.
        return whole.crop(x, y, w, h);
    }
    return {};
}

void layOver(Canvas& target, const Canvas& source, const Overlay& o) {
    const double w = o.w * target.width(), h = o.h * target.height();
    const double s = std::min(w / source.width(), h / source.height());
    // Half the unused space goes on each side. On a 320 x 230 sign, a box of 0.6 by 0.56 at x 0.15
    // is 192 x 128.8 from x = 48; a 400 x 400 source gets s = 0.322 and starts at x = 79.6.
    target.draw(source, o.x * target.width() + (w - source.width() * s) / 2,
                o.y * target.height() + (h - source.height() * s) / 2, s);
}

}  // namespace

bool SceneArt::write(PictureSink& sink, const std::vector<DinoLayout>& dinosaurs, std::string& error) {
    SceneLayout layout;
    if (!layout.load(artSourceDir() / "data" / "layout.json", error)) return false;
    SvgPictures all = UiArt::pictures();
    const SvgPictures land = LandscapeArt::pictures(layout);
    all.insert(all.end(), land.begin(), land.end());
    if (!PropArt::pictures(all, error)) return false;
    for (const SvgPicture& p : all) {
        Canvas c = SvgRenderer::render(p.svg, p.width, p.height, p.name, error);
        if (!c.valid()) return false;
        for (const Overlay& o : kOverlays) {
            if (p.name != o.target || sink.dry()) continue;
            const std::string from = o.source;
            const Canvas source = from.rfind("skeleton:", 0) == 0
                                      ? assembledSkeleton(sink, dinosaurs, std::stoi(from.substr(9)))
                                      : Canvas::readPng(sink.outDir() / from);
            if (!source.valid()) {
                error = std::string(o.source) + ": needed on " + p.name + " but not readable";
                return false;
            }
            layOver(c, source, o);
        }
        if (!sink.put(p.name, c)) {
            error = sink.error();
            return false;
        }
    }
    // A dry run stops here, as the remaining steps start by reading finished pictures from disk.
    if (sink.dry()) return true;
    return reuse(sink, "13.png", "anim_ptero.png", 360, 260, error) &&
           reuse(sink, "11.png", "iguanodonte.png", 600, 450, error) && CharacterSkeletons::write(sink, error);
}

}  // namespace assetgen
