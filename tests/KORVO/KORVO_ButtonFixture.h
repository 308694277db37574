#pragma once
// A stage for button tests (see KorvoStage) with the sounds the buttons play.
#include <fstream>
#include <string>
#include <vector>

#include "KORVO_StageFixture.h"

class ButtonFixture : public KorvoStage {
protected:
    void SetUp() override {
        KorvoStage::SetUp();
        for (const char* name : {"tap2_fase1.mp3", "tap2_fase2.mp3", "click.mp3", "boing.mp3"}) sound(name);
    }
    void writeText(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    std::vector<nlohmann::json> analytics() const { return trace_.events("analytics"); }
};
