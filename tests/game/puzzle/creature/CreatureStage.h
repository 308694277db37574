#pragma once
// A stage with the fixture creature: its files and six state sounds in the game's folder, and a
// creature that records every input it is fed and can be put straight into any state.
#include <map>
#include <string>
#include <vector>

#include "KORVO/KORVO_StageFixture.h"
#include "engine/base/Random.h"
#include "game/puzzle/creature/ConiglioObject.h"
#include "game/puzzle/creature/CreatureFixture.h"
#include "skeleton/SkeletonNode.h"

class RecordingCreature : public ConiglioObject {
public:
    static RecordingCreature* create(const std::string& json, const std::string& atlas) {
        return engine::initAutoreleasedWith(new RecordingCreature(),
                                            [&](RecordingCreature* c) { return c->initWithJson(json, atlas); });
    }
    void handleInput(ConiglioInput input) override {
        inputs.push_back(input);
        ConiglioObject::handleInput(input);
    }
    void put(engine::RefPtr<ConiglioState> next) { changeState(std::move(next)); }
    void chewed(engine::Ref*) { ++chews; }

    std::vector<int> inputs;
    int chews = 0;
};

class CreatureStage : public KorvoStage {
protected:
    void SetUp() override {
        KorvoStage::SetUp();
        engine::Director::getInstance()->setWinSize({1024.f, 768.f});
        for (const char* file :
             {"s_breath2.wav", "s_breath3.wav", "s_good1.wav", "s_good2.wav", "s_bad1.wav", "s_bad2.wav"})
            sound(file);
    }
    void TearDown() override {
        engine::Random::seedAll(engine::Random::DEFAULT_SEED);
        skeleton::SkeletonNode::purgeCache();
        KorvoStage::TearDown();
    }

    // A creature of the fixture (written under `name`), on the stage at `at`, sounds set, chews counted.
    RecordingCreature* creature(const creature_test::CreatureOptions& options = {}, const std::string& name = "dino",
                                engine::Vec2 at = {512.f, 384.f}) {
        creature_test::writeCreature(dir_, name, options);
        RecordingCreature* c = RecordingCreature::create(name + ".json", name + ".atlas");
        EXPECT_NE(c, nullptr);
        if (!c) return nullptr;
        c->setPosition(at);
        c->setAudioFile_breath2("s_breath2.wav");
        c->setAudioFile_breath3("s_breath3.wav");
        c->setAudioFile_good1("s_good1.wav");
        c->setAudioFile_good2("s_good2.wav");
        c->setAudioFile_bad1("s_bad1.wav");
        c->setAudioFile_bad2("s_bad2.wav");
        c->setSelectorEventChew(c, &RecordingCreature::chewed);
        scene_->addChild(c);
        // One frame so the bones have their world transforms.
        frames(1.f / 60.f);
        return c;
    }

    static std::string stateName(const ConiglioObject* c) {
        return c->getState() ? c->getState()->getDescription() : std::string("none");
    }
    // "name loop" of each animation set on the creature since the last clear.
    std::vector<std::string> animationsSet() const {
        std::vector<std::string> set;
        for (const auto& event : trace_.events("skeleton animation"))
            set.push_back(event.value("name", "") + (event.value("loop", false) ? " loop" : ""));
        return set;
    }
    // The "Error" analytics events since the last clear, by label.
    std::vector<std::string> errors() const {
        std::vector<std::string> labels;
        for (const auto& event : trace_.events("analytics"))
            if (event.value("category", "") == "Error") labels.push_back(event.value("label", ""));
        return labels;
    }
};
