// The dinosaur's name on its board, in every screen shape and language: the longest name sits on
// the board's face with room on every side, and the notebook's bookmark leaves the board in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "KORVO/KORVO_LabelTTF.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "engine/label/FontLibrary.h"
#include "engine/platform/Device.h"
#include "engine/render/Image.h"
#include "game/DrawnBox.h"
#include "game/bones/BonesPageFixture.h"

namespace {

using engine::LanguageType;
using engine::Rect;
using engine::Vec2;

// One window shape with one language. The two texts name the case; the numbers and the type drive
// it.
struct PlateCase {
    const char* shape;
    float width, height;
    const char* language;
    LanguageType type;
};
// GoogleTest finds this by argument lookup and prints "4_3 en" in reports; without it the struct
// would appear as raw bytes.
void PrintTo(const PlateCase& c, std::ostream* out) {
    *out << c.shape << " " << c.language;
}

// Counts the characters of a UTF-8 text, not its bytes.
size_t characters(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a character and are skipped. "é" is C3 A9: C3 counts, A9
    // & C0 is 80 and doesn't, so the result is 1.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The page fixture is already a test class, so only the parameter interface is added.
class BonesNamePlate : public BonesPageFixture, public ::testing::WithParamInterface<PlateCase> {
protected:
    void SetUp() override {
        BonesPageFixture::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this line the setup
        // would go on with no pack.
        if (IsSkipped()) return;
        // The fonts the game really draws with, not the stage's stand-ins.
        engine::FontLibrary::getInstance().loadAliasFile("FontAliases.xml");
        // The language comes first, then the loaded texts are dropped, so the next lookup reads
        // the new language.
        engine::Device::setCurrentLanguage(GetParam().type);
        clearLocalizedString();
    }
    void TearDown() override {
        // The language is global and would otherwise carry over into later tests.
        engine::Device::setCurrentLanguage(LanguageType::English);
        BonesPageFixture::TearDown();
    }
    // The key whose name is longest in this language.
    static int longestName() {
        // Reads texts in the current language, so it has to run after SetUp has set it. The strict
        // comparison keeps the lowest key on a tie, and key 1 stands if no name is found.
        int key = 1;
        size_t longest = 0;
        for (int k = 1; k <= 18; ++k) {
            const size_t n = characters(KORVO_LocalizedString("dino_" + std::to_string(k), ""));
            if (n > longest) longest = n, key = k;
        }
        return key;
    }
    // The board's face in world space: the run of board-coloured background around the name's point.
    Rect plateFace() const {
        const auto* background = dynamic_cast<const engine::Sprite*>(page_->getChildByName("background"));
        EXPECT_NE(background, nullptr);
        if (!background) return {};
        const std::unique_ptr<engine::Image> image = engine::Image::load(background->getTexture()->getPath());
        EXPECT_NE(image, nullptr);
        if (!image) return {};
        // The sample point, in image pixels with y counted down from the top, gives the colour
        // that the rest of the face is compared with.
        const engine::Color4B face = image->pixel(512, 700);
        auto onFace = [&](int x, int y) {
            // The image edge counts as off the face, which also ends the walks below.
            if (x < 0 || y < 0 || x >= image->width() || y >= image->height()) return false;
            const engine::Color4B p = image->pixel(x, y);
            // The three channel differences are summed: 20, 20 and 19 make 59 and still match, 20
            // each make 60 and don't.
            return std::abs(p.r - face.r) + std::abs(p.g - face.g) + std::abs(p.b - face.b) < 60;
        };
        // Four walks leave the sample point along row 700 and column 512 and stop at the first
        // pixel of another colour. The box is therefore as wide and as tall as the face along
        // those two lines.
        int left = 512, right = 512, top = 700, bottom = 700;
        while (onFace(left - 1, 700)) --left;
        while (onFace(right + 1, 700)) ++right;
        while (onFace(512, top - 1)) --top;
        while (onFace(512, bottom + 1)) ++bottom;
        // Image rows count down but node space counts up, so the lower edge is the height minus
        // (bottom + 1). In an image 768 high, a last row of 740 gives 768 - 741 = 27. The + 1 in
        // the sizes counts both end pixels.
        const float h = static_cast<float>(image->height());
        return worldBox(*background, {static_cast<float>(left), h - static_cast<float>(bottom + 1),
                                      static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1)});
    }
};

// The name and the board are measured first, before the notebook opens; the bookmark is then
// compared with that same board box.
TEST_P(BonesNamePlate, TheLongestNameHasRoomOnItsBoardAndTheBookmarkLeavesTheBoardInView) {
    const PlateCase c = GetParam();
    ASSERT_NE(open(longestName(), {c.width, c.height}), nullptr);
    KORVO_LabelTTF* name = page_->getNameLabel();
    ASSERT_NE(name, nullptr);
    ASSERT_FALSE(name->getString().empty());
    const Rect plate = plateFace();
    const Rect text = worldBox(*name, drawnTextRect(*name));
    // Room around the tilted text: a fifth of the letter size at the ends, a tenth above and below.
    const float size = name->getFontSize();
    // With letters of size 40 the text has to stay 8 inside each end and 4 inside the top and
    // bottom, so the room is 16 narrower and 8 lower than the board.
    const Rect room{plate.getMinX() + 0.2f * size, plate.getMinY() + 0.1f * size, plate.size.width - 0.4f * size,
                    plate.size.height - 0.2f * size};
    EXPECT_TRUE(room.getMinX() <= text.getMinX() && text.getMaxX() <= room.getMaxX() &&
                room.getMinY() <= text.getMinY() && text.getMaxY() <= room.getMaxY())
        << "\"" << name->getString() << "\" " << ::testing::PrintToString(text) << " on the board "
        << ::testing::PrintToString(plate);
    EXPECT_GE(plate.getMinY(), 0.f) << "the board stands on the screen";

    page_->openTaccuino();
    frames(1.f);
    engine::Sprite* bookmark = page_->getBookmark();
    ASSERT_NE(bookmark, nullptr);
    // The exact 0 means the rise has finished within the second, so the box below is that of the
    // bookmark at rest.
    EXPECT_FLOAT_EQ(bookmark->getPositionY(), 0.f) << "risen";
    Rect drawn = drawnBox(*bookmark);
    // Sprites attached to the bookmark can reach beyond it, so their boxes are joined to its own.
    // Only direct children are looked at.
    for (const engine::Node* child : bookmark->getChildren())
        if (const auto* card = dynamic_cast<const engine::Sprite*>(child)) drawn = drawn.unionWithRect(drawnBox(*card));
    EXPECT_FALSE(drawn.intersectsRect(plate)) << "the bookmark " << ::testing::PrintToString(drawn)
                                              << " covers the board " << ::testing::PrintToString(plate);
}

// Four shapes times ten languages give 40 cases, each with a page of its own.
std::vector<PlateCase> plateCases() {
    static const std::pair<const char*, LanguageType> languages[] = {
        {"en", LanguageType::English}, {"fr", LanguageType::French},  {"it", LanguageType::Italian},
        {"de", LanguageType::German},  {"es", LanguageType::Spanish}, {"pt", LanguageType::Portuguese},
        {"ru", LanguageType::Russian}, {"zh", LanguageType::Chinese}, {"ja", LanguageType::Japanese},
        {"ko", LanguageType::Korean}};
    std::vector<PlateCase> cases;
    for (const auto& [shape, w, h] : {std::tuple{"4_3", 1024.f, 768.f}, std::tuple{"16_10", 1280.f, 800.f},
                                      std::tuple{"16_9", 1920.f, 1080.f}, std::tuple{"18_9", 2160.f, 1080.f}})
        for (const auto& [code, type] : languages) cases.push_back({shape, w, h, code, type});
    return cases;
}

// The suffix has to be unique and made of letters, digits and underscores, which is why the shapes
// are written "4_3" and not "4:3". A case ends in a name such as "16_9_de".
INSTANTIATE_TEST_SUITE_P(ShapesAndLanguages, BonesNamePlate, ::testing::ValuesIn(plateCases()),
                         [](const ::testing::TestParamInfo<PlateCase>& c) {
                             return std::string(c.param.shape) + "_" + c.param.language;
                         });

}  // namespace
