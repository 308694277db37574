// End-to-end runs of the paint page: from the home page through the puzzle menu and the puzzle to
// the paint page, then pens, magic, the eraser, saving, the background and the way back. Strokes
// are painted in the margins around the drawing, where nothing but the background lies under them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "host/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Home page, puzzle menu, the first dinosaur's puzzle, its paint button; the pens have fallen in.
constexpr const char* kToPaint =
    "{\"wait\": 10}\n"
    "{\"tap\": {\"node\": \"main_btn_puzzle.png\"}}\n{\"wait\": 3}\n"
    "{\"tap\": {\"node\": \"btn1.png\"}}\n{\"wait\": 3}\n"
    "{\"tap\": {\"node\": \"btn_paint.png\"}}\n{\"wait\": 4}\n";

class PaintPageRunTest : public GameRunFixture {
protected:
    // The road to the paint page, `script` on it, then the end of the run.
    int play(const std::string& script, const std::string& extra = "") {
        return GameRunFixture::play(kToPaint + script + "{\"quit\": true}\n", extra);
    }
    size_t played(const std::string& file) const {
        size_t n = 0;
        for (const json& sound : events("sound")) n += sound["action"] == "play" && sound["file"] == file;
        return n;
    }
    std::unique_ptr<engine::Image> picture(const fs::path& path) const {
        auto image = engine::Image::load(path.string());
        EXPECT_NE(image, nullptr) << path;
        return image;
    }
    std::unique_ptr<engine::Image> shot(const std::string& name) const { return picture(dir_ / "shots" / name); }
    std::vector<fs::path> photos() const {
        std::vector<fs::path> found;
        if (fs::exists(dir_ / "shots" / "photos"))
            for (const auto& entry : fs::directory_iterator(dir_ / "shots" / "photos")) found.push_back(entry.path());
        return found;
    }
    std::string dump(const std::string& name) const { return readFile((dir_ / "shots" / name).string()); }
    // A pixel at (x, y) in points from the bottom-left of a 1024 x 768 shot.
    static engine::Color4B at(const engine::Image& image, int x, int y) {
        return image.pixel(x, image.height() - 1 - y);
    }
    static bool near(engine::Color4B a, engine::Color4B b, int tolerance = 30) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
};

constexpr engine::Color4B kOrange{255, 180, 0, 255};
constexpr engine::Color4B kRed{255, 12, 0, 255};

TEST_F(PaintPageRunTest, PensMagicEraserAndTheWayBack) {
    ASSERT_EQ(play("{\"shot\": \"blank.png\"}\n"
                   // Pen 9 at start, then pen 10: two strokes in the bottom margin.
                   "{\"drag\": [[150, 40], [330, 40]], \"seconds\": 0.5}\n"
                   "{\"tap\": {\"node\": \"pen10\"}}\n{\"wait\": 0.6}\n"
                   "{\"drag\": [[380, 40], [560, 40]], \"seconds\": 0.5}\n"
                   "{\"shot\": \"pens.png\"}\n"
                   // Magic on; a stroke begun beside the drawing paints there too.
                   "{\"tap\": {\"node\": \"magicButton\"}}\n{\"wait\": 0.3}\n"
                   "{\"drag\": [[50, 250], [50, 500]], \"seconds\": 0.5}\n"
                   "{\"shot\": \"magic.png\"}\n{\"dump\": \"magic.json\"}\n"
                   // The eraser, confirmed.
                   "{\"tap\": {\"node\": \"eraserButton\"}}\n{\"wait\": 1}\n"
                   "{\"tap\": {\"node\": \"btnok.png\"}}\n{\"wait\": 1}\n"
                   "{\"shot\": \"erased.png\"}\n"
                   // Back key: the pause panel, whose back button leads to the puzzle menu.
                   "{\"key\": \"back\"}\n{\"wait\": 1}\n"
                   "{\"tap\": {\"node\": \"pause_btnBack.png\"}}\n{\"wait\": 3}\n"),
              0)
        << output();
    std::vector<std::string> shown;
    for (const json& scene : events("scene"))
        if (scene["type"] == "Scene") shown.push_back(scene["content"].at(0));
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown[shown.size() - 2], "PaintPageLayer");
    EXPECT_EQ(shown.back(), "mainPageLayer");

    auto blank = shot("blank.png"), pens = shot("pens.png"), magic = shot("magic.png"), erased = shot("erased.png");
    ASSERT_TRUE(blank && pens && magic && erased);
    EXPECT_TRUE(near(at(*pens, 240, 40), kOrange)) << "pen 9 paints orange";
    EXPECT_TRUE(near(at(*pens, 470, 40), kRed)) << "pen 10 paints red";
    EXPECT_TRUE(near(at(*magic, 50, 380), kRed));
    EXPECT_EQ(played("sole.mp3"), 1u);
    EXPECT_NE(
        readFile((dir_ / "data" / "settings.xml").string()).find("<bool key=\"MAGIC_BORDER_DISABLED\">false</bool>"),
        std::string::npos);
    EXPECT_NE(dump("magic.json").find("\"magicButton\""), std::string::npos);
    for (auto [x, y] : {std::pair{240, 40}, std::pair{470, 40}, std::pair{50, 380}})
        EXPECT_TRUE(near(at(*erased, x, y), at(*blank, x, y), 6)) << "erased at " << x << ", " << y;
    ASSERT_FALSE(events("overlay").empty());
    EXPECT_EQ(events("overlay").back()["class"], "KORVO_PauseBox");
}

TEST_F(PaintPageRunTest, ThePaintingOutlivesTheBackgroundAndIsSavedWithoutTheTools) {
    // The picture is saved after the background: it holds the painting only if the painting came back.
    ASSERT_EQ(play("{\"drag\": [[150, 40], [560, 40]], \"seconds\": 0.5}\n"
                   "{\"background\": true}\n{\"wait\": 0.5}\n{\"foreground\": true}\n{\"wait\": 0.3}\n"
                   "{\"tap\": {\"node\": \"saveButton\"}}\n{\"wait\": 5}\n"),
              0)
        << output();
    EXPECT_TRUE(fs::exists(dir_ / "data" / "DrawingTexture.png"));
    const auto saved = photos();
    ASSERT_EQ(saved.size(), 1u);
    auto photo = picture(saved[0]);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), 1024);
    EXPECT_EQ(photo->height(), 768);
    EXPECT_TRUE(near(at(*photo, 300, 40), kOrange)) << "the painting came back from the background";
    // The back button (top left, orange) and the save button (bottom right, blue) are on screen only:
    // the picture shows the page's light background there.
    for (auto [x, y] : {std::pair{70, 700}, std::pair{990, 40}}) {
        const engine::Color4B c = at(*photo, x, y);
        EXPECT_TRUE(c.r > 200 && c.g > 200 && c.b > 170) << "background at " << x << ", " << y;
    }
    bool grabbed = false;
    for (const json& call : events("bridge"))
        if (call["op"] == "takeScreenshot") grabbed = call["args"] == json{1024 * 768 * 4, 1024, 768};
    EXPECT_TRUE(grabbed);
}

TEST_F(PaintPageRunTest, ASaveWaitsForThePermissionAndGoesOnWhenItIsGranted) {
    ASSERT_EQ(play("{\"answer\": {\"photos\": \"ask\"}}\n"
                   "{\"tap\": {\"node\": \"saveButton\"}}\n{\"wait\": 1}\n"
                   "{\"shot\": \"asked.png\"}\n"
                   "{\"answer\": {\"photos\": \"granted\"}}\n{\"answer\": {\"request\": 6, \"result\": 600}}\n"
                   "{\"wait\": 1.5}\n"),
              0)
        << output();
    EXPECT_EQ(photos().size(), 1u);
    size_t asked = 0;
    for (const json& call : events("bridge"))
        asked += call["op"] == "isPhotoLibraryPermissionStatusDetermined" && call["args"] == json{true};
    EXPECT_EQ(asked, 2u) << "the tap, then the grant";
}

TEST_F(PaintPageRunTest, WithoutAStencilThePageHasNoMagicAndPaintsFreely) {
    ASSERT_EQ(play("{\"drag\": [[150, 40], [560, 40]], \"seconds\": 0.5}\n"
                   "{\"shot\": \"free.png\"}\n{\"dump\": \"free.json\"}\n",
                   "--stencil-bits 0"),
              0)
        << output();
    EXPECT_EQ(events("host").at(0)["stencil bits"], 0);
    const std::string scene = dump("free.json");
    EXPECT_EQ(scene.find("\"magicButton\""), std::string::npos);
    EXPECT_NE(scene.find("barra_dx1.png"), std::string::npos);
    EXPECT_NE(scene.find("\"eraserButton\""), std::string::npos);
    auto free = shot("free.png");
    ASSERT_TRUE(free);
    EXPECT_TRUE(near(at(*free, 300, 40), kOrange));
}

}  // namespace
