#pragma once
// KORVO_LabelTTF: the game's text label. It picks its font by the child's language: the platform's
// system font for Chinese, Russian, Korean and Japanese (and for Arabic when asked), otherwise the
// font file of the record. Fonts sit differently on the line, so the label tells its caller how
// far to move it (labelVOffset, the font size times the record's factor; 0 with the system font).
//
// Errors: create() returns none, after the engine's log line naming the font, when the label
// cannot be built in the branch the language chose; it never falls back to the other branch.
#include <string>

#include "engine/base/Size.h"
#include "engine/label/Label.h"

// A font and its line offset, with the pair used for the oriental languages.
struct _csFont {
    std::string fontName;
    float vOffset = 0.f;
    std::string orientalFontName;
    float orientalVOffset = 0.f;
};

class KORVO_LabelTTF : public engine::Label {
public:
    static constexpr const char* SYSTEM_FONT = "dummy";
    static constexpr const char* CHALKBOARD_FONT = "ChalkboardSE.ttf";
    // That font's lines are set this much of the font size closer together.
    static constexpr float CHALKBOARD_LINE_SPACING = -0.3f;

    // No box, centred, top.
    static KORVO_LabelTTF* create(const std::string& text, const _csFont& font, float size, bool shadow);
    // Top.
    static KORVO_LabelTTF* create(const std::string& text, const _csFont& font, float size, bool shadow,
                                  const engine::Size& dimensions, engine::TextHAlignment hAlignment);
    static KORVO_LabelTTF* create(const std::string& text, const _csFont& font, float size, bool shadow,
                                  const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                                  engine::TextVAlignment vAlignment, bool systemFontForArabic);

    float getlabelVOffset() const { return labelVOffset; }
    std::string getDescription() const override { return "KORVO_LabelTTF"; }

protected:
    KORVO_LabelTTF() = default;

private:
    float labelVOffset = 0.f;
};
