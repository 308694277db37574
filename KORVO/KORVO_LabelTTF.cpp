/*
 * Builds a label in one of two branches, system font or font file, chosen from the device
 * language. The shorter overloads fill in defaults and lead to the last create(), which
 * initialises the label first and then adds the offset, line spacing and shadow.
 */
#include "KORVO/KORVO_LabelTTF.h"

#include "KORVO/KORVO_LocalizedString.h"
#include "engine/base/Color.h"
#include "engine/platform/Device.h"

KORVO_LabelTTF* KORVO_LabelTTF::create(const std::string& text, const _csFont& font, float size, bool shadow) {
    return create(text, font, size, shadow, {}, engine::TextHAlignment::Center, engine::TextVAlignment::Top, false);
}

KORVO_LabelTTF* KORVO_LabelTTF::create(const std::string& text, const _csFont& font, float size, bool shadow,
                                       const engine::Size& dimensions, engine::TextHAlignment hAlignment) {
    return create(text, font, size, shadow, dimensions, hAlignment, engine::TextVAlignment::Top, false);
}

KORVO_LabelTTF* KORVO_LabelTTF::create(const std::string& text, const _csFont& font, float size, bool shadow,
                                       const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                                       engine::TextVAlignment vAlignment, bool systemFontForArabic) {
    const bool oriental = isOrientalLanguage();
    const bool arabic = engine::Device::getCurrentLanguage() == engine::LanguageType::Arabic;
    // The caller's flag matters only for Arabic; the oriental languages take the system font
    // whatever is passed.
    const bool systemFont = oriental || (systemFontForArabic && arabic);

    // The oriental font of the record can only be reached here once the oriental languages stop
    // using the system font; it is kept so that the record means the same everywhere.
    const std::string& fontFile = oriental ? font.orientalFontName : font.fontName;
    auto* label = new KORVO_LabelTTF();
    if (!label->init(text, systemFont ? std::string(SYSTEM_FONT) : fontFile, size, dimensions, hAlignment,
                     vAlignment)) {
        // The label has not been autoreleased yet, so a failed init() has to delete it here.
        delete label;
        return nullptr;
    }
    label->autorelease();
    if (!systemFont) {
        // The offset scales with the size: a factor of -0.1 at size 120 gives -12, which the
        // caller has to add to the label's position itself.
        label->labelVOffset = size * (oriental ? font.orientalVOffset : font.vOffset);
        if (fontFile == CHALKBOARD_FONT) label->setLineSpacing(size * CHALKBOARD_LINE_SPACING);
    }
    if (shadow) label->enableShadow({0, 0, 0, 100}, {-2.f, -2.f}, 0);
    return label;
}
