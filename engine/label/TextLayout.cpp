#include "engine/label/TextLayout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes UTF-8, replacing each byte that does not start a valid sequence (overlong forms,
// surrogates and values above U+10FFFF included) by U+FFFD.
std::u32string decodeUtf8(std::string_view text, size_t& invalid) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0, minimum = 0;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4, cp = b0 & 0x07, minimum = 0x10000;
        }
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(REPLACEMENT);
            ++invalid;
            ++i;
            continue;
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

// Scripts written without spaces between words: a line may break before or after any of these.
bool isCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) ||  // radicals, CJK punctuation, kana, ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||  // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
           (cp >= 0x20000 && cp <= 0x2FFFF);  // ideograph extensions
}

// Closing punctuation that must stay on the line of the character before it.
bool noBreakBefore(char32_t cp) {
    switch (cp) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1A:
        case 0xFF1B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0xFF09:
        case 0x30FC:
        case 0x3005:
        case U'!':
        case U'?':
        case U'.':
        case U',':
        case U':':
        case U';':
        case U')':
            return true;
        default:
            return false;
    }
}

// Scripts whose characters should all come from one font, so that a word does not mix shapes
// when the first font has a few of its letters (Greek capitals in Latin fonts are common).
enum class Script { Other, Greek, Cyrillic, Han, Kana, Hangul, Count };

Script scriptOf(char32_t cp) {
    if ((cp >= 0x0370 && cp <= 0x03FF) || (cp >= 0x1F00 && cp <= 0x1FFF)) return Script::Greek;
    if (cp >= 0x0400 && cp <= 0x052F) return Script::Cyrillic;
    if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF)) return Script::Kana;
    if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F))
        return Script::Hangul;
    if ((cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x2FFFF))
        return Script::Han;
    return Script::Other;
}

// Letters a font must all have to be chosen for a whole script.
std::u32string_view sampleOf(Script script) {
    switch (script) {
        case Script::Greek:
            return U"ΑΒΓΔΘΛΞΠΣΦΨΩαβγδεζηθικλμνξοπρστυφχψωάέήίόύώ";
        case Script::Cyrillic:
            return U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяё";
        case Script::Han:
            return U"恐龙化石的是一不了人我在有他这中大来上国个到说们为子和你地出道也时年";
        case Script::Kana:
            return U"あいうえおかきくけこさしすせそたちつてとアイウエオカキクケコサシスセソ";
        case Script::Hangul:
            return U"공룡가나다라마바사아자차카타파하";
        default:
            return {};
    }
}

class Measurer {
public:
    explicit Measurer(const std::vector<TTF_Font*>& chain) : chain_(chain) {
        for (size_t& font : scriptFont_) font = UNKNOWN;
    }

    size_t fontFor(char32_t cp) {
        if (cp < 0x20) return 0;
        const Script script = scriptOf(cp);
        if (script != Script::Other) {
            const size_t font = fontForScript(script);
            if (font < chain_.size() && TTF_GlyphIsProvided32(chain_[font], static_cast<Uint32>(cp))) return font;
        }
        for (size_t i = 0; i < chain_.size(); ++i)
            if (TTF_GlyphIsProvided32(chain_[i], static_cast<Uint32>(cp))) return i;
        return 0;
    }

    std::vector<TextRun> runs(const std::u32string& cps, const std::vector<size_t>& fonts, size_t begin,
                              size_t end) const {
        std::vector<TextRun> out;
        for (size_t i = begin; i < end; ++i) {
            if (out.empty() || out.back().fontIndex != fonts[i]) {
                TextRun run;
                run.fontIndex = fonts[i];
                run.font = chain_[fonts[i]];
                out.push_back(std::move(run));
            }
            appendUtf8(out.back().utf8, cps[i]);
        }
        int x = 0;
        for (TextRun& run : out) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) != 0) w = 0;
            run.x = x;
            run.width = w;
            x += w;
        }
        return out;
    }

    int width(const std::u32string& cps, const std::vector<size_t>& fonts, size_t begin, size_t end) const {
        int w = 0;
        for (const TextRun& run : runs(cps, fonts, begin, end)) w += run.width;
        return w;
    }

private:
    static constexpr size_t UNKNOWN = static_cast<size_t>(-1);
    static constexpr size_t NONE = static_cast<size_t>(-2);

    // The first font of the chain with every sample letter of the script; NONE when no font has all.
    size_t fontForScript(Script script) {
        size_t& cached = scriptFont_[static_cast<size_t>(script)];
        if (cached != UNKNOWN) return cached;
        cached = NONE;
        for (size_t i = 0; i < chain_.size() && cached == NONE; ++i) {
            bool all = true;
            for (char32_t cp : sampleOf(script)) all = all && TTF_GlyphIsProvided32(chain_[i], static_cast<Uint32>(cp));
            if (all) cached = i;
        }
        return cached;
    }

    const std::vector<TTF_Font*>& chain_;
    size_t scriptFont_[static_cast<size_t>(Script::Count)];
};

}  // namespace

TextLayout TextLayout::make(std::string_view text, const std::vector<TTF_Font*>& chain, int maxWidth, int lineSpacing) {
    assert(!chain.empty() && "a text layout needs at least one font");
    TextLayout layout;
    layout.lineSpacing_ = lineSpacing;
    if (chain.empty()) return layout;

    std::u32string cps = decodeUtf8(text, layout.invalidBytes_);
    for (char32_t& cp : cps) {
        if (cp == U'\r') cp = U' ';
        if (cp == U'\t') cp = U' ';
    }
    Measurer measure(chain);
    std::vector<size_t> fonts(cps.size());
    std::vector<bool> used(chain.size(), false);
    for (size_t i = 0; i < cps.size(); ++i) {
        fonts[i] = measure.fontFor(cps[i]);
        if (cps[i] != U'\n') used[fonts[i]] = true;
    }
    used[0] = true;

    int ascent = 0, descent = 0, skip = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (!used[i]) continue;
        ascent = std::max(ascent, TTF_FontAscent(chain[i]));
        descent = std::max(descent, TTF_FontHeight(chain[i]) - TTF_FontAscent(chain[i]));
        skip = std::max(skip, TTF_FontLineSkip(chain[i]));
    }
    layout.ascent_ = ascent;
    layout.lineHeight_ = std::max(skip, ascent + descent);

    // A line is the range [begin, end) of `cps`; trailing spaces are left out of it.
    auto emit = [&](size_t begin, size_t end) {
        while (end > begin && isSpace(cps[end - 1])) --end;
        TextLine line;
        line.runs = measure.runs(cps, fonts, begin, end);
        for (const TextRun& run : line.runs) line.width += run.width;
        layout.width_ = std::max(layout.width_, line.width);
        layout.lines_.push_back(std::move(line));
    };

    size_t lineBegin = 0;
    size_t i = 0;
    // The last place the current line may end (exclusive), and where the next line then starts.
    size_t breakEnd = 0, breakNext = 0;
    bool haveBreak = false;
    while (i < cps.size()) {
        const char32_t cp = cps[i];
        if (cp == U'\n') {
            emit(lineBegin, i);
            lineBegin = i + 1;
            haveBreak = false;
            ++i;
            continue;
        }
        if (maxWidth > 0 && !isSpace(cp)) {
            // Everything before this character may end the line here?
            if (i > lineBegin) {
                const char32_t prev = cps[i - 1];
                if ((isSpace(prev) || isCjk(prev) || isCjk(cp)) && !noBreakBefore(cp)) {
                    breakEnd = i;
                    breakNext = i;
                    haveBreak = true;
                }
            }
            if (measure.width(cps, fonts, lineBegin, i + 1) > maxWidth && i > lineBegin) {
                size_t end = haveBreak && breakEnd > lineBegin ? breakEnd : i;
                size_t next = haveBreak && breakEnd > lineBegin ? breakNext : i;
                // Only spaces before the break: the word alone is too wide, so break inside it.
                bool onlySpaces = true;
                for (size_t k = lineBegin; k < end; ++k) onlySpaces = onlySpaces && isSpace(cps[k]);
                if (onlySpaces) end = next = i;
                emit(lineBegin, end);
                lineBegin = next;
                while (lineBegin < cps.size() && isSpace(cps[lineBegin]) && lineBegin < i) ++lineBegin;
                haveBreak = false;
                i = lineBegin;  // scan the new line from its start for its own break opportunities
                continue;
            }
        }
        ++i;
    }
    if (lineBegin < cps.size() || (!cps.empty() && cps.back() == U'\n')) emit(lineBegin, cps.size());

    const int n = static_cast<int>(layout.lines_.size());
    layout.height_ = n == 0 ? 0 : std::max(1, n * layout.lineHeight_ + (n - 1) * lineSpacing);
    return layout;
}

}  // namespace engine
