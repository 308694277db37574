/*
 * Composes short moves and turns into one action per effect and hands it to the node, which runs
 * it from then on. A null node gets no action and a null result. Sounds take a separate path,
 * straight to the audio engine.
 */
#include "KORVO/KORVO_FactoryAnimation.h"

#include "KORVO/KORVO_AudioEngine.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/EaseSine.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"

KORVO_FactoryAnimation* KORVO_FactoryAnimation::m_pointerFactoryAnimation = nullptr;

KORVO_FactoryAnimation* KORVO_FactoryAnimation::sharedInstance() {
    if (!m_pointerFactoryAnimation) m_pointerFactoryAnimation = new KORVO_FactoryAnimation();
    return m_pointerFactoryAnimation;
}

engine::Action* KORVO_FactoryAnimation::runRotationLeftRight(engine::Node* node, float delay, bool repeat) {
    if (!node) return nullptr;
    constexpr float rate = 2.f;
    // The middle swing covers 16 degrees in 0.8 s, the outer ones 8 in 0.4 s, so the average speed
    // stays the same. The delay is part of the sequence and so recurs in each repeat: a delay of 2
    // s gives a 3.6 s cycle.
    engine::ActionInterval* wobble = engine::Sequence::create(
        engine::DelayTime::create(delay), engine::EaseIn::create(engine::RotateTo::create(0.4f, WOBBLE_DEGREES), rate),
        engine::EaseOut::create(engine::RotateTo::create(0.8f, -WOBBLE_DEGREES), rate),
        engine::EaseIn::create(engine::RotateTo::create(0.4f, 0.f), rate));
    if (repeat) return node->runAction(engine::RepeatForever::create(wobble));
    return node->runAction(wobble);
}

engine::Action* KORVO_FactoryAnimation::runLittleRotationAnimation(engine::Node* node, float angle, float dy,
                                                                   float duration, bool repeat) {
    if (!node) return nullptr;
    const float half = duration / 2.f;
    const float quarter = duration / 4.f;
    auto sway = [quarter](float degrees) {
        return engine::EaseSineInOut::create(engine::RotateBy::create(quarter, degrees));
    };
    // Two halves of bob and four quarters of sway end together: for 4.6 s, 2 x 2.3 and 4 x 1.15.
    // Because the steps are relative, stopping partway leaves the node shifted and tilted.
    engine::ActionInterval* bob =
        engine::Sequence::create(engine::EaseSineInOut::create(engine::MoveBy::create(half, {0.f, dy})),
                                 engine::EaseSineInOut::create(engine::MoveBy::create(half, {0.f, -dy})));
    engine::ActionInterval* turn = engine::Sequence::create(sway(angle), sway(-angle), sway(angle), sway(-angle));
    engine::ActionInterval* hover = engine::Spawn::create(bob, turn);
    engine::Action* action = repeat ? static_cast<engine::Action*>(engine::RepeatForever::create(hover)) : hover;
    // The tag goes on the outermost action, the one the node runs, whether or not it repeats.
    action->setTag(HOVER_TAG);
    return node->runAction(action);
}

engine::Action* KORVO_FactoryAnimation::runLittleRotationAnimation(engine::Node* node, float angle, float dy,
                                                                   bool repeat) {
    return runLittleRotationAnimation(node, angle, dy, randomHoverDuration(), repeat);
}

float KORVO_FactoryAnimation::randomHoverDuration() {
    // The remainder is 0 to 30: a draw of 45 leaves 14, giving 474 / 100 = 4.74 s.
    return static_cast<float>(engine::Random::shared().nextUInt32() % 31u + 460u) / 100.f;
}

void KORVO_FactoryAnimation::funcPlayEffect(const std::string& file) {
    // The effect's id is dropped, so a caller cannot stop this one sound by id.
    KORVO_AudioEngine::sharedInstance()->playEffect(file);
}
