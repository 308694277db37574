/*
 * Turns a text and its styling into a picture, then a texture, then one quad, each step done only
 * when something asks for it. Setters that can change the text's measurements or the picture's
 * size go through relayout(), which refreshes the layout and content size at once and marks the
 * picture dirty; the others only mark it dirty. getRenderedImage() rebuilds a dirty picture
 * through rasterise(), which in turn marks the texture dirty for getTexture(), called by draw().
 * The layout holds raw font pointers, so the getters that rely on it first compare the font
 * library's generation with the one recorded at the last layout.
 */
#include "engine/label/Label.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/label/FontLibrary.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Larger pictures are refused: no GL driver we run on takes a wider texture.
constexpr int MAX_PICTURE_SIDE = 8192;
// Together with the shadow limit this bounds what decoration adds to a side: at most 2 * 64 + 256
// = 384 pixels. A box near MAX_PICTURE_SIDE can still exceed it that way, which is why rasterise()
// checks the final size again.
constexpr int MAX_OUTLINE = 64;
constexpr float MAX_SHADOW_OFFSET = 256.f;

// Values from data files may be anything: NaN and infinities become 0, the rest is bounded.
float bounded(float v, float limit) {
    return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.f;
}

// Rounds halves away from zero: 12.5 gives 13 and -2.5 gives -3. Bounding first keeps the result
// well within int.
int toPixels(float points) {
    return static_cast<int>(std::lround(bounded(points, MAX_PICTURE_SIDE)));
}

// Negative sides become 0, which callers read as "not fixed", so a width of -5 means no wrapping.
Size boxSize(const Size& s) {
    return {std::max(0.f, bounded(s.width, MAX_PICTURE_SIDE)), std::max(0.f, bounded(s.height, MAX_PICTURE_SIDE))};
}

bool isUsableFontSize(float size) {
    return std::isfinite(size) && size > 0.f;
}

// Draws `surface`'s alpha as coverage of `color` over `dst` (straight alpha "over").
void blitCoverage(Image& dst, SDL_Surface* surface, int left, int top, Color4B color) {
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return;
    }
    const int x0 = std::max(0, left), y0 = std::max(0, top);
    const int x1 = std::min(dst.width(), left + argb->w), y1 = std::min(dst.height(), top + argb->h);
    const float ca = color.a / 255.f;
    for (int y = y0; y < y1; ++y) {
        // Pitch is in bytes and may include padding, so rows are stepped on a byte pointer before
        // being read as 32-bit pixels with alpha in the top byte.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<ptrdiff_t>(y - top) * argb->pitch);
        uint8_t* out = dst.data() + (static_cast<size_t>(y) * dst.width() + x0) * 4;
        for (int x = x0; x < x1; ++x, out += 4) {
            const float sa = static_cast<float>(row[x - left] >> 24) / 255.f * ca;
            // Besides saving work, this keeps `oa` above zero for the division in `mix`.
            if (sa <= 0.f) continue;
            const float da = out[3] / 255.f;
            const float oa = sa + da * (1.f - sa);
            // Colours are weighted by their alpha and divided by the resulting one, because the
            // picture stores straight alpha. Red 255 at half coverage over opaque red 0 gives
            // (127.5 + 0) / 1, stored as 128; over a transparent pixel the source colour comes
            // through unchanged.
            auto mix = [&](uint8_t s, uint8_t d) {
                return static_cast<uint8_t>(std::lround((s * sa + d * da * (1.f - sa)) / oa));
            };
            out[0] = mix(color.r, out[0]);
            out[1] = mix(color.g, out[1]);
            out[2] = mix(color.b, out[2]);
            out[3] = static_cast<uint8_t>(std::lround(oa * 255.f));
        }
    }
    if (argb != surface) SDL_FreeSurface(argb);
}

bool onlySpaces(const std::string& utf8) {
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return c == ' '; });
}

std::string shortForLog(const std::string& text) {
    return text.size() <= 40 ? text : text.substr(0, 40) + "...";
}

}  // namespace

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createAutoreleased<Label>(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    const std::string name = family.empty() ? std::string(FontLibrary::SYSTEM_FONT) : family;
    return createAutoreleased<Label>(text, name, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                 TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    if (!isUsableFontSize(fontSize)) {
        Log::error("label '", shortForLog(text), "': font size ", fontSize, " is not a positive number");
        return false;
    }
    // Looked up before any member is set, so an unavailable font fails creation here; relayout()
    // fetches the chain again for its own use.
    if (!FontLibrary::getInstance().getChain(fontName, toPixels(fontSize))) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = boxSize(dimensions);
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

// --- Changes ------------------------------------------------------------------------------------------

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

bool Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return true;
    // The new font is tried first, so on failure the old name and layout stay in place.
    if (!FontLibrary::getInstance().getChain(fontName, toPixels(fontSize_))) return false;
    fontName_ = fontName;
    relayout();
    return true;
}

void Label::setFontSize(float size) {
    // Unusable sizes are ignored without a log line, unlike in init().
    if (!isUsableFontSize(size) || size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(const Size& requested) {
    // Bounded before the comparison, so repeating an out-of-range request does not lay the text
    // out again.
    const Size dimensions = boxSize(requested);
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

// Alignment is applied in rasterise() and affects neither line breaks nor content size, so the
// layout is kept.
void Label::setHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    imageDirty_ = true;
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    imageDirty_ = true;
}

void Label::setLineSpacing(float requested) {
    const float spacing = bounded(requested, MAX_PICTURE_SIDE);
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    imageDirty_ = true;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int /*blurRadius*/) {
    shadowEnabled_ = true;
    shadowColor_ = color;
    shadowOffset_ = {bounded(offset.width, MAX_SHADOW_OFFSET), bounded(offset.height, MAX_SHADOW_OFFSET)};
    // A shadow enlarges the content size, so a new picture alone would not be enough.
    relayout();
}

void Label::disableShadow() {
    if (!shadowEnabled_) return;
    shadowEnabled_ = false;
    relayout();
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    // A width of 0 or less is the same as no outline, as `outlineWidth_` doubles as the enabled
    // flag.
    outlineWidth_ = std::clamp(width, 0, MAX_OUTLINE);
    relayout();
}

void Label::disableOutline() {
    if (outlineWidth_ == 0) return;
    outlineWidth_ = 0;
    relayout();
}

// --- Layout and picture ---------------------------------------------------------------------------------

void Label::relayout() {
    FontLibrary& fonts = FontLibrary::getInstance();
    const auto* chain = fonts.getChain(fontName_, toPixels(fontSize_));
    fontGeneration_ = fonts.getGeneration();
    // Without a chain the layout is empty: sides that are not fixed no longer take their size from
    // the text, and no lines are drawn.
    layout_ =
        chain ? TextLayout::make(text_, *chain, toPixels(dimensions_.width), toPixels(lineSpacing_)) : TextLayout{};
    if (layout_.invalidBytes() > 0)
        Log::warning("label '", shortForLog(text_), "': ", layout_.invalidBytes(),
                     " bytes of invalid UTF-8 shown as U+FFFD");

    // Rounding up keeps the box in whole pixels and never narrower than the wrapping width: 100.4
    // wraps at 100 in a box of 101.
    box_.width = dimensions_.width > 0.f ? std::ceil(dimensions_.width) : static_cast<float>(layout_.width());
    box_.height = dimensions_.height > 0.f ? std::ceil(dimensions_.height) : static_cast<float>(layout_.height());
    outlinePad_ = outlineWidth_;
    Size content = box_;
    if (!content.empty()) {
        content.width += 2.f * outlinePad_;
        content.height += 2.f * outlinePad_;
        if (shadowEnabled_) {
            // Must round as toPixels() does in rasterise(), or the shadow would not fit its
            // margin. A 50x20 box with outline 2 and shadow (-3, -2) gives 50 + 4 + 3 = 57 by 20 +
            // 4 + 2 = 26.
            content.width += std::fabs(std::round(shadowOffset_.width));
            content.height += std::fabs(std::round(shadowOffset_.height));
        }
    }
    Node::setContentSize(content);
    imageDirty_ = true;
}

void Label::refreshIfFontsChanged() {
    // Runs point into fonts the library may have closed since the last layout.
    if (fontGeneration_ != FontLibrary::getInstance().getGeneration()) relayout();
}

// The reference is to the label's own member, which the next relayout() overwrites; the font
// pointers in its runs last no longer than the library keeps those fonts open.
const TextLayout& Label::getLayout() {
    refreshIfFontsChanged();
    return layout_;
}

size_t Label::getLineCount() {
    return getLayout().lineCount();
}

float Label::getLineWidth(size_t line) {
    const auto& lines = getLayout().lines();
    return line < lines.size() ? static_cast<float>(lines[line].width) : 0.f;
}

void Label::rasterise() {
    // Cleared up front so that an empty or refused picture is not retried, or logged again, until
    // something changes.
    imageDirty_ = false;
    textureDirty_ = true;
    const int width = static_cast<int>(contentSize_.width), height = static_cast<int>(contentSize_.height);
    if (width <= 0 || height <= 0) {
        // An empty image rather than null, since getRenderedImage() dereferences `image_`.
        image_ = std::make_unique<Image>();
        return;
    }
    if (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) {
        Log::error("label '", shortForLog(text_), "': its picture would be ", width, "x", height, " pixels, more than ",
                   MAX_PICTURE_SIDE, " a side; not drawn");
        image_ = std::make_unique<Image>();
        return;
    }
    image_ = std::make_unique<Image>(width, height);

    FontLibrary& fonts = FontLibrary::getInstance();
    // The same fonts opened with an outline, indexed like the layout's chain. If they are
    // unavailable the outline pass is skipped and the shadow falls back to plain glyphs.
    const std::vector<TTF_Font*>* outlineChain =
        outlineWidth_ > 0 ? fonts.getChain(fontName_, toPixels(fontSize_), outlineWidth_) : nullptr;

    const int sdx = shadowEnabled_ ? toPixels(shadowOffset_.width) : 0;
    const int sdy = shadowEnabled_ ? -toPixels(shadowOffset_.height) : 0;  // picture rows grow downwards
    // The text moves aside only when the shadow falls to its left or above it. Offset (-3, -2)
    // gives sdx -3 and sdy 2, so the text starts 3 pixels further right and no lower.
    const int textLeft = outlinePad_ + std::max(0, -sdx);
    const int textTop = outlinePad_ + std::max(0, -sdy);

    int blockTop = 0;
    const int boxW = static_cast<int>(box_.width), boxH = static_cast<int>(box_.height);
    // Negative when the text is taller than the box: (40 - 60) / 2 = -10, and blitCoverage() clips
    // what leaves the picture.
    if (vAlignment_ == TextVAlignment::Center) blockTop = (boxH - layout_.height()) / 2;
    if (vAlignment_ == TextVAlignment::Bottom) blockTop = boxH - layout_.height();

    // One pass per layer, back to front: shadow, outline, glyphs.
    auto pass = [&](int dx, int dy, const std::vector<TTF_Font*>* chain, int grow, Color4B color) {
        for (size_t li = 0; li < layout_.lines().size(); ++li) {
            const TextLine& line = layout_.lines()[li];
            int lineLeft = 0;
            if (hAlignment_ == TextHAlignment::Center) lineLeft = (boxW - line.width) / 2;
            if (hAlignment_ == TextHAlignment::Right) lineLeft = boxW - line.width;
            const int lineTop = blockTop + static_cast<int>(li) * layout_.lineAdvance();
            for (const TextRun& run : line.runs) {
                // Blank runs need no drawing; the following runs already have their positions from
                // the layout.
                if (run.utf8.empty() || onlySpaces(run.utf8)) continue;
                TTF_Font* font = chain ? (run.fontIndex < chain->size() ? (*chain)[run.fontIndex] : nullptr) : run.font;
                if (!font) continue;
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
                if (!glyphs) continue;
                // Puts fonts of different heights on one baseline: with a layout ascent of 20, a
                // font of ascent 16 moves down 4. The run's plain font is measured in every pass
                // so that the layers line up.
                const int baselineShift = layout_.ascent() - TTF_FontAscent(run.font);
                // Subtracting `grow` lets the outline's border reach into the padding: with
                // outline 2, the first glyph surface starts at 2 - 2 = 0 and its body at 2.
                const int left = textLeft + dx + lineLeft + run.x - grow;
                const int top = textTop + dy + lineTop + baselineShift - grow;
                blitCoverage(*image_, glyphs, left, top, color);
                SDL_FreeSurface(glyphs);
            }
        }
    };
    // With an outline the shadow takes the outlined shape, so it matches the full silhouette.
    if (shadowEnabled_) pass(sdx, sdy, outlineChain, outlineChain ? outlineWidth_ : 0, shadowColor_);
    if (outlineChain) pass(0, 0, outlineChain, outlineWidth_, outlineColor_);
    pass(0, 0, nullptr, 0, textColor_);
}

const Image& Label::getRenderedImage() {
    // Comes before the dirty test because a relayout here sets `imageDirty_`.
    refreshIfFontsChanged();
    if (imageDirty_ || !image_) rasterise();
    return *image_;
}

Texture2D* Label::getTexture() {
    const Image& image = getRenderedImage();
    if (textureDirty_) {
        textureDirty_ = false;
        if (image.empty()) {
            texture_.reset();
        } else if (texture_ && texture_->getPixelsWide() == image.width() &&
                   texture_->getPixelsHigh() == image.height()) {
            texture_->update(image);
        } else {
            texture_ = Texture2D::create(image);
        }
    }
    return texture_.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, uint32_t /*flags*/) {
    Texture2D* texture = getTexture();
    if (!texture) return;
    // Read after getTexture(), which may lay the text out again and change the content size.
    const float w = contentSize_.width, h = contentSize_.height;
    const uint8_t a = displayedOpacity_;
    // Adding 127 rounds to nearest: 201 at alpha 128 gives (25728 + 127) / 255 = 101, where plain
    // division would give 100.
    auto premul = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    const Color4B color{premul(displayedColor_.r), premul(displayedColor_.g), premul(displayedColor_.b), a};
    const Vec2 bl = transform.apply(Vec2{0.f, 0.f}), br = transform.apply(Vec2{w, 0.f});
    const Vec2 tl = transform.apply(Vec2{0.f, h}), tr = transform.apply(Vec2{w, h});
    // The picture's first row is its top while node y grows upwards, so the bottom corners take v
    // = 1.
    const Vertex quad[4] = {
        {bl.x, bl.y, color, 0.f, 1.f},
        {br.x, br.y, color, 1.f, 1.f},
        {tl.x, tl.y, color, 0.f, 0.f},
        {tr.x, tr.y, color, 1.f, 0.f},
    };
    renderer.drawQuads(texture, nullptr, blend_, quad, 1);
}

}  // namespace engine
