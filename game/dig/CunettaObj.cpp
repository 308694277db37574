/*
 * Builds one pit as a picture with a child picture of earth over it, and prepares the list of taps
 * that the page consumes while digging.
 */
#include "game/dig/CunettaObj.h"

#include "engine/base/Random.h"

CunettaObj* CunettaObj::create(const std::vector<engine::SpriteFrame*>& sequence, const std::string& fileName) {
    return engine::initAutoreleasedWith(new CunettaObj(),
                                        [&](CunettaObj* pit) { return pit->init(sequence, fileName); });
}

bool CunettaObj::init(const std::vector<engine::SpriteFrame*>& sequence, const std::string& fileName) {
    if (sequence.empty() || !sequence.front()) return false;
    if (!initTouchWithFile(fileName)) return false;
    setFileNameOggetto(fileName);
    setSequence(sequence);
    tapCount = 1;
    stepIndex = 0;

    KORVO_TouchObject* terra = KORVO_TouchObject::createWithSpriteFrame(sequence.front());
    if (!terra) return false;
    terra->setDisableDispatcher(true);
    const engine::Size pit = getContentSize();
    const engine::Size earth = terra->getContentSize();
    terra->setPosition(pit.width / 2, pit.height / 2);
    // The longer side of the pit decides the scale: earth 100 wide on a pit of 200 by 100 gets 200
    // / 100 * 1.45 = 2.9, so it spans 290.
    const double scale = pit.width > pit.height ? static_cast<double>(pit.width) / earth.width * 1.45
                                                : static_cast<double>(pit.height) / earth.height * 1.45;
    terra->setScale(static_cast<float>(scale));
    addChild(terra, 0);
    setTerra(terra);

    engine::Random& random = engine::Random::shared();
    // One entry per frame, so six frames give six steps and 6 to 11 taps in all. The sixth step
    // finds no frame left and uncovers the pit.
    for (size_t i = 1; i < sequence.size(); ++i) tapsPerStep.push_back(random.rangeInt(1, 2));
    tapsPerStep.push_back(1);
    return true;
}

std::vector<engine::SpriteFrame*> CunettaObj::getSequence() const {
    std::vector<engine::SpriteFrame*> frames;
    for (const auto& frame : Sequence) frames.push_back(frame.get());
    return frames;
}

void CunettaObj::setSequence(const std::vector<engine::SpriteFrame*>& value) {
    Sequence.assign(value.begin(), value.end());
}
