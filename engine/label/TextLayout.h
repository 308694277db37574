#pragma once
// TextLayout: breaks a UTF-8 text into lines of glyph runs for a label.
//
// Each character takes the first font of the chain that has a glyph for it (the first font when
// none has), and consecutive characters of one font form a run. Lines break at '\n' and, when a
// maximum width is given, greedily at the last opportunity that still fits: after spaces, and
// around CJK characters (which are written without spaces), never before closing CJK punctuation.
// A word wider than the whole line is broken between characters. Trailing spaces of a wrapped
// line do not count towards its width.
//
// Widths and heights are in pixels of the chain's fonts. The layout does not own the fonts.
// Invalid UTF-8 bytes become U+FFFD and are counted in invalidBytes(); never an error.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextRun {
    TTF_Font* font = nullptr;
    size_t fontIndex = 0;  // position of `font` in the chain
    std::string utf8;
    int x = 0;  // from the line's left edge
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;
};

class TextLayout {
public:
    // `maxWidth` <= 0: no wrapping. `lineSpacing` is added between consecutive lines (may be negative).
    static TextLayout make(std::string_view text, const std::vector<TTF_Font*>& chain, int maxWidth,
                           int lineSpacing = 0);

    const std::vector<TextLine>& lines() const { return lines_; }
    size_t lineCount() const { return lines_.size(); }
    // Distance from one line's top to the next one's, spacing included.
    int lineAdvance() const { return lineHeight_ + lineSpacing_; }
    int lineHeight() const { return lineHeight_; }
    // The tallest ascent of the fonts used: every run sits on this baseline.
    int ascent() const { return ascent_; }
    int width() const { return width_; }
    int height() const { return height_; }
    size_t invalidBytes() const { return invalidBytes_; }

private:
    std::vector<TextLine> lines_;
    int lineHeight_ = 0;
    int lineSpacing_ = 0;
    int ascent_ = 0;
    int width_ = 0;
    int height_ = 0;
    size_t invalidBytes_ = 0;
};

}  // namespace engine
