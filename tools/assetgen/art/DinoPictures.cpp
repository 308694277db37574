#include "tools/assetgen/art/DinoPictures.h"

#include "tools/assetgen/art/DinoSkeleton.h"
#include "tools/assetgen/art/LineArt.h"
#include "tools/assetgen/art/PuzzleCutter.h"
#include "tools/assetgen/art/SvgKit.h"
#include "tools/assetgen/art/SvgRenderer.h"

#include <algorithm>

namespace assetgen {

namespace {

constexpr int kMargin = 12;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The content box of `c` grown by `margin`, kept inside the canvas.
bool marginBox(const Canvas& c, int margin, Box& box) {
    if (!c.contentBox(box.x, box.y, box.w, box.h, 8)) return false;
    const int x0 = std::max(0, box.x - margin), y0 = std::max(0, box.y - margin);
    const int x1 = std::min(c.width(), box.x + box.w + margin), y1 = std::min(c.height(), box.y + box.h + margin);
    box = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Draws the visible part of `src` scaled to fit the rectangle, centred in it.
void fitInto(Canvas& dst, const Canvas& src, double x, double y, double w, double h) {
    Box b;
    if (!src.contentBox(b.x, b.y, b.w, b.h, 8)) return;
    const Canvas part = src.crop(b.x, b.y, b.w, b.h);
    const double s = std::min(w / b.w, h / b.h);
    dst.draw(part, x + (w - b.w * s) / 2, y + (h - b.h * s) / 2, s);
}

Canvas svgCanvas(const std::string& svg, int w, int h, const std::string& name, std::string& error) {
    return SvgRenderer::render(svg, w, h, name, error);
}

std::string thumbBadge() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256">
<defs><radialGradient id="g" cx="0.45" cy="0.35" r="0.7"><stop offset="0" stop-color="#fffaf0"/><stop offset="1" stop-color="#f7dfb0"/></radialGradient></defs>
<circle cx="128" cy="132" r="118" fill="#9c6a3c" opacity="0.35"/>
<circle cx="128" cy="124" r="116" fill="url(#g)" stroke="#c8873f" stroke-width="10"/>
</svg>)svg";
}

std::string menuCard(const DinoPalette& p) {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 320 260">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fffbef"/><stop offset="1" stop-color=")svg" +
           p.belly + R"svg("/></linearGradient></defs>
<rect x="14" y="20" width="296" height="232" rx="36" fill="#7a4e2a" opacity="0.35"/>
<rect x="10" y="8" width="296" height="232" rx="36" fill="url(#g)" stroke=")svg" +
           DinoStyle::darker(p.accent, 0.8) + R"svg(" stroke-width="10"/>
<ellipse cx="158" cy="206" rx="110" ry="16" fill="#000" opacity="0.12"/>
</svg>)svg";
}

std::string bookmarkCard() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 700">
<circle cx="150" cy="170" r="120" fill="#fffaf0" stroke="#c8873f" stroke-width="8"/>
<rect x="24" y="340" width="252" height="300" rx="24" fill="#fffaf0" stroke="#c8873f" stroke-width="8"/>
<path d="M40 600 L260 600" stroke="#8a6a4a" stroke-width="6" stroke-linecap="round"/>
</svg>)svg";
}

// A child about 1.1 m tall, standing on y = 0 with height `h`, for the size comparison.
std::string childFigure(double x, double h) {
    const double s = h / 100.0;
    return "<g transform='translate(" + SvgKit::num(x) + " 600) scale(" + SvgKit::num(s) +
           ")' fill='#4a78b0' stroke='#2a3f5f' stroke-width='" + SvgKit::num(3 / s) + "'>" +
           "<circle cx='0' cy='-86' r='13'/><path d='M-14 -70 L14 -70 L18 -34 L10 -34 L10 0 L2 0 L2 -30 L-2 -30 L-2 0 "
           "L-10 0 "
           "L-10 -34 L-18 -34 Z'/></g>";
}

}  // namespace

Canvas DinoPictures::colourPicture(const DinoEntry& entry, const DinoSource& source, std::string& error) {
    return svgCanvas(source.colourSvg(entry.palette), kWidth, kHeight, source.name(), error);
}

bool DinoPictures::write(const DinoEntry& entry, const DinoSource& source, PictureSink& sink, DinoLayout& layout,
                         std::string& error) {
    const std::string key = std::to_string(entry.key);
    layout = DinoLayout{};
    layout.key = entry.key;

    const Canvas full = colourPicture(entry, source, error);
    if (!full.valid()) return false;
    Box box;
    if (!marginBox(full, kMargin, box)) {
        error = source.name() + ": the drawing is empty";
        return false;
    }
    const Canvas picture = full.crop(box.x, box.y, box.w, box.h);
    auto put = [&](const std::string& name, const Canvas& c) {
        if (sink.put(name, c)) return true;
        error = sink.error();
        return false;
    };
    if (!put(key + ".png", picture)) return false;
    layout.picture = {key + ".png", 0, 0, box.w, box.h};

    const std::vector<PuzzlePiece> pieces = PuzzleCutter(3, 3).cut(picture);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string name = key + "_" + std::to_string(i + 1) + ".png";
        if (!put(name, pieces[i].image)) return false;
        layout.puzzlePieces.push_back(
            {name, pieces[i].x, pieces[i].y, pieces[i].image.width(), pieces[i].image.height()});
    }

    const Canvas outline = svgCanvas(source.lineSvg(), kWidth, kHeight, source.name(), error);
    if (!outline.valid()) return false;
    if (!put(key + "_dc.png", LineArt::fromOutlineRender(outline.crop(box.x, box.y, box.w, box.h)))) return false;

    // As wide as the map's heap it replaces, so neighbouring sites' badges never touch.
    Canvas thumb = svgCanvas(thumbBadge(), 200, 200, "thumbnail badge", error);
    if (!thumb.valid()) return false;
    fitInto(thumb, full, 31, 34, 138, 125);
    if (!put("thumb" + key + ".png", thumb)) return false;

    Canvas card = svgCanvas(menuCard(entry.palette), 320, 260, "menu card", error);
    if (!card.valid()) return false;
    fitInto(card, full, 30, 22, 256, 196);
    if (!put("btn" + key + ".png", card)) return false;

    // The notebook's bookmark: the animal, and below it how long it was next to a child.
    const double metres = std::max(entry.lengthMetres, 1.0);
    const double perMetre = std::min(190.0 / metres, 150.0 / 1.1);
    const double childH = 1.1 * perMetre;
    std::string bookmarkSvg = bookmarkCard();
    bookmarkSvg.insert(bookmarkSvg.rfind("</svg>"), childFigure(52, childH));
    Canvas bookmark = svgCanvas(bookmarkSvg, 300, 700, "bookmark card", error);
    if (!bookmark.valid()) return false;
    fitInto(bookmark, full, 50, 80, 200, 180);
    {
        // Drawn to scale: the picture's width stands for the animal's length.
        const double w = metres * perMetre;
        const double s = w / picture.width();
        bookmark.draw(picture, 80 + (190 - w) / 2, 600 - picture.height() * s + 4 * s, s);
    }
    if (!put("segnalibro_info_" + key + ".png", bookmark)) return false;

    const Canvas frame = svgCanvas(source.skeletonFrameSvg(), kWidth, kHeight, source.name(), error);
    if (!frame.valid()) return false;
    Box fb;
    if (!marginBox(frame, 2, fb)) {
        error = source.name() + ": the skeleton frame is empty";
        return false;
    }
    if (!put("skeleton" + key + ".png", frame.crop(fb.x, fb.y, fb.w, fb.h))) return false;
    layout.skeletonFrame = {"skeleton" + key + ".png", fb.x, fb.y, fb.w, fb.h};

    for (int n = 1; n <= source.boneCount(); ++n) {
        const Canvas bone = svgCanvas(source.boneSvg(n), kWidth, kHeight, source.name(), error);
        if (!bone.valid()) return false;
        Box bb;
        if (!marginBox(bone, 2, bb)) {
            error = source.name() + ": bone " + std::to_string(n) + " (" +
                    source.boneParts()[static_cast<size_t>(n - 1)] + ") is empty";
            return false;
        }
        const std::string name = "bone" + key + "_" + std::to_string(n) + ".png";
        if (!put(name, bone.crop(bb.x, bb.y, bb.w, bb.h))) return false;
        layout.bones.push_back({name, bb.x, bb.y, bb.w, bb.h});
    }
    if (sink.dry()) return true;
    return DinoSkeleton::write(entry, source, box.x, box.y, box.w, box.h, sink, error);
}

}  // namespace assetgen
