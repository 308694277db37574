#pragma once
// The stage of the bones tests: the framework's stage at 1024 x 768 points, with a way to write
// the game's configuration file and pictures into its folder.
#include <fstream>
#include <string>

#include "KORVO/KORVO_StageFixture.h"
#include "engine/scene/Director.h"

class BonesStage : public KorvoStage {
protected:
    void SetUp() override {
        KorvoStage::SetUp();
        engine::Director::getInstance()->setWinSize({1024.f, 768.f});
        engine::FontLibrary::getInstance().setAlias("ChalkboardSE.ttf", "DejaVu Sans");
        engine::FontLibrary::getInstance().setAlias("Trebuchet MS.ttf", "DejaVu Sans");
        engine::FontLibrary::getInstance().setAlias("Trebuchet MS Bold.ttf", "DejaVu Sans");
    }
    void writeFile(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    // A picture opaque on its left half and transparent on its right half.
    std::string halfPicture(const std::string& name, int width, int height) {
        engine::Image image(width, height);
        image.fill({0, 0, 0, 0});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x) image.setPixel(x, y, {200, 180, 150, 255});
        EXPECT_TRUE(image.saveToPng((dir_ / name).string()));
        return name;
    }
};
