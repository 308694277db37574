#pragma once
// Label: a node showing a UTF-8 text drawn with a TTF font file or a system font.
//
// The text is laid out by TextLayout (line breaks at '\n', wrapping to the dimensions' width when it
// is set, line spacing), rasterised with SDL2_ttf into one picture (text colour, optional outline
// and drop shadow baked in) and drawn as one textured quad. The node's own colour and opacity tint
// that picture like a sprite's. Characters the font lacks come from the fallback fonts of the
// FontLibrary, so Latin, Cyrillic, Greek and CJK text all show.
//
// Size: one point per font pixel. The content size is the dimensions when both are set; a zero
// width takes the widest line and a zero height the text's height. Outline and shadow add their
// width around that box. Alignment places each line and the block inside the box; text taller
// than a fixed box is cut at the box.
//
// Ownership: the label owns its picture and retains its texture; fonts belong to the FontLibrary.
// The layout (and so the content size) follows every change at once; the picture is remade when
// next needed and the texture on the next draw (needs GL).
// Errors: a font that cannot be found or opened, or a font size that is not a positive number,
// makes create...() return nullptr with one log line naming the font; invalid UTF-8 shows U+FFFD
// and logs one line naming the label's text. Sizes from data are bounded (NaN counts as 0), and a
// picture wider or taller than 8192 pixels is logged and not drawn.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/label/TextLayout.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Texture2D;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // `fontFile`: a .ttf/.otf/.ttc found through the search paths, or an alias of the FontLibrary.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    // `family`: a fontconfig pattern; "" or FontLibrary::SYSTEM_FONT ("dummy") is the system font.
    static Label* createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                       const Size& dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
              TextHAlignment hAlignment, TextVAlignment vAlignment);
    ~Label() override;

    // --- Text and font -------------------------------------------------------------------------------
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // False (and the label unchanged) when the font cannot be found or opened.
    bool setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // --- Box and alignment ----------------------------------------------------------------------------
    // Zero width: no wrapping; zero height: as tall as the text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions({width, dimensions_.height}); }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // Extra points between consecutive lines; negative values pull lines together.
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }

    // --- Look ------------------------------------------------------------------------------------------
    // The colour the glyphs are drawn in (baked into the picture); the node colour tints on top.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // `offset` in points, y up: (-2, -2) drops the shadow left and down. Blur is not supported: a
    // non-zero radius is drawn as a hard shadow.
    void enableShadow(const Color4B& color, const Size& offset, int blurRadius = 0);
    void disableShadow();
    bool isShadowEnabled() const { return shadowEnabled_; }
    // An outline of `width` points around every glyph, drawn behind it.
    void enableOutline(const Color4B& color, int width);
    void disableOutline();
    bool isOutlineEnabled() const { return outlineWidth_ > 0; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // --- Results ----------------------------------------------------------------------------------------
    // Lay-out results of the current text (the layout is brought up to date first).
    size_t getLineCount();
    float getLineWidth(size_t line);
    const TextLayout& getLayout();
    // The rasterised picture (straight alpha, top row first); empty for an empty text.
    const Image& getRenderedImage();
    // The texture of the picture, made on first use; needs a current GL context. Null for an empty text.
    Texture2D* getTexture();

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;
    std::string getDescription() const override { return "Label"; }

protected:
    Label();

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    // Lays the text out again and sets the content size; the picture is remade when next needed.
    void relayout();
    void refreshIfFontsChanged();
    void rasterise();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    float lineSpacing_ = 0.f;
    Color4B textColor_{255, 255, 255, 255};
    bool shadowEnabled_ = false;
    Color4B shadowColor_{0, 0, 0, 100};
    Size shadowOffset_;
    int outlineWidth_ = 0;
    Color4B outlineColor_{0, 0, 0, 255};
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();

    unsigned fontGeneration_ = 0;
    TextLayout layout_;
    Size box_;  // the text box inside the picture, before outline and shadow
    int outlinePad_ = 0;
    std::unique_ptr<Image> image_;
    bool imageDirty_ = true;
    RefPtr<Texture2D> texture_;
    bool textureDirty_ = true;
};

}  // namespace engine
