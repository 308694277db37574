#include "tools/assetgen/art/DinoPictures.h"

#include "tools/assetgen/art/DinoSkeleton.h"
#include "tools/assetgen/art/LineArt.h"
#include "tools/assetgen/art/PuzzleCutter.h"
#include "tools/assetgen/art/SvgKit.h"
#include "tools/assetgen/art/SvgRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assetgen {

namespace {

constexpr int kMargin = 12;
// Transparent room under a skeleton's body picture, in percent of its height.
constexpr int kBoardRoomPercent = 14;
// Where the animal and the child stand on the bookmark's card (of 700).
constexpr double kBookmarkGround = 420;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The content box of `c` grown by `margin`, kept inside the canvas.
bool marginBox(const Canvas& c, int margin, Box& box) {
    if (!c.contentBox(box.x, box.y, box.w, box.h, 8)) return false;
    // Edges are clamped, not sizes, so a box near the border loses margin on that side only: x 5
    // and width 100 with a margin of 12 give 0 to 117.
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
    // The smaller ratio keeps the proportions. Content of 800 by 400 in a space of 176 by 160
    // takes 0.22, becomes 176 by 88 and is moved down 36 to sit in the middle.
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

// The palette strings are pasted straight into attributes, so they must be colours that SVG
// accepts.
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

// The bookmark's card, on a ribbon that ends a quarter of its height above its bottom edge: the
// bones page stands it on the window's bottom edge, and the name plate below must stay in view.
std::string bookmarkCard() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 700">
<circle cx="150" cy="120" r="95" fill="#fffaf0" stroke="#c8873f" stroke-width="8"/>
<rect x="24" y="235" width="252" height="220" rx="24" fill="#fffaf0" stroke="#c8873f" stroke-width="8"/>
<path d="M40 420 L260 420" stroke="#8a6a4a" stroke-width="6" stroke-linecap="round"/>
</svg>)svg";
}

// A child about 1.1 m tall, standing on y = 0 with height `h`, for the size comparison.
std::string childFigure(double x, double h) {
    const double s = h / 100.0;
    return "<g transform='translate(" + SvgKit::num(x) + " " + SvgKit::num(kBookmarkGround) + ") scale(" +
           SvgKit::num(s) + ")' fill='#4a78b0' stroke='#2a3f5f' stroke-width='" + SvgKit::num(3 / s) + "'>" +
           "<circle cx='0' cy='-86' r='13'/><path d='M-14 -70 L14 -70 L18 -34 L10 -34 L10 0 L2 0 L2 -30 L-2 -30 L-2 0 "
           "L-10 0 "
           "L-10 -34 L-18 -34 Z'/></g>";
}

// The puzzle's board picture: the figure as a pale print, so the loose pieces stand out over it and
// the child sees where each belongs, not a picture that looks solved already. Same shape and size.
Canvas boardGuide(const Canvas& picture) {
    Canvas guide = picture.copy();
    guide.flush();
    for (int y = 0; y < guide.height(); ++y) {
        std::uint32_t* row = guide.row(y);
        for (int x = 0; x < guide.width(); ++x) {
            const std::uint32_t p = row[x];
            const double a = (p >> 24) / 255.0;
            if (a <= 0) continue;
            auto pale = [&](int shift) {
                const double straight = ((p >> shift) & 0xFFu) / 255.0 / a;
                return 0.25 * straight + 0.75 * 0.97;
            };
            const double alpha = a * 0.9;
            auto channel = [&](double v) { return static_cast<std::uint32_t>(std::lround(v * alpha * 255.0)) & 0xFFu; };
            row[x] = static_cast<std::uint32_t>(std::lround(alpha * 255.0)) << 24 | channel(pale(16)) << 16 |
                     channel(pale(8)) << 8 | channel(pale(0));
        }
    }
    guide.markDirty();
    return guide;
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
    if (!put(key + ".png", boardGuide(picture))) return false;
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
    fitInto(bookmark, full, 71, 49, 158, 142);
    {
        // Drawn to scale: the picture's width stands for the animal's length.
        const double w = metres * perMetre;
        const double s = w / picture.width();
        bookmark.draw(picture, 80 + (190 - w) / 2, kBookmarkGround - picture.height() * s + 4 * s, s);
    }
    if (!put("segnalibro_info_" + key + ".png", bookmark)) return false;

    // Every piece is rendered in the drawing space first: the frame's picture must span them all.
    auto skeletonPart = [&](const std::string& svg, const std::string& what, Canvas& canvas, Box& content) {
        canvas = svgCanvas(svg, kWidth, kHeight, source.name(), error);
        if (!canvas.valid()) return false;
        if (marginBox(canvas, 2, content)) return true;
        error = source.name() + ": " + what + " is empty";
        return false;
    };
    auto join = [](const Box& a, const Box& b) {
        const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return Box{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
    };
    Canvas frame;
    Box whole;
    if (!skeletonPart(source.skeletonFrameSvg(), "the skeleton frame", frame, whole)) return false;

    for (int n = 1; n <= source.boneCount(); ++n) {
        const std::string part = source.boneParts()[static_cast<size_t>(n - 1)];
        Canvas bone;
        Box bb;
        if (!skeletonPart(source.boneSvg(n), "bone " + std::to_string(n) + " (" + part + ")", bone, bb)) return false;
        const std::string name = "bone" + key + "_" + std::to_string(n);
        PlacedPicture back;
        if (source.boneHasBack(n)) {
            // Both parts share one box, so they share the top-left corner the game places them by.
            Canvas far;
            Box fb;
            if (!skeletonPart(source.boneBackSvg(n), "the back of bone " + std::to_string(n), far, fb)) return false;
            bb = join(bb, fb);
            if (!put(name + "_back.png", far.crop(bb.x, bb.y, bb.w, bb.h))) return false;
            back = {name + "_back.png", bb.x, bb.y, bb.w, bb.h};
        }
        if (!put(name + ".png", bone.crop(bb.x, bb.y, bb.w, bb.h))) return false;
        layout.bones.push_back({name + ".png", bb.x, bb.y, bb.w, bb.h});
        layout.boneBacks.push_back(back);
        layout.boneOwners.push_back(source.boneOwner(n));
        whole = join(whole, bb);
    }
    for (int m = 1; m <= source.fixedPieceCount(); ++m) {
        Canvas piece;
        Box pb;
        if (!skeletonPart(source.fixedPieceSvg(m), "fixed piece " + std::to_string(m), piece, pb)) return false;
        const std::string name = "skeleton" + key + "_" + std::to_string(m) + ".png";
        if (!put(name, piece.crop(pb.x, pb.y, pb.w, pb.h))) return false;
        layout.fixedPieces.push_back({name, pb.x, pb.y, pb.w, pb.h});
        whole = join(whole, pb);
    }
    // Room under the skeleton: the bones page centres this box, and its name board sits below.
    whole.h += whole.h * kBoardRoomPercent / 100;
    Canvas body(whole.w, whole.h);
    body.draw(frame, -whole.x, -whole.y);
    if (!put("skeleton" + key + ".png", body)) return false;
    layout.skeletonFrame = {"skeleton" + key + ".png", whole.x, whole.y, whole.w, whole.h};
    if (sink.dry()) return true;
    return DinoSkeleton::write(entry, source, box.x, box.y, box.w, box.h, sink, error);
}

}  // namespace assetgen
