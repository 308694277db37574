/*
 * Gives the creature's states their shared machinery: looping and one-shot animations on track 0,
 * and the path by which a one-shot's end becomes the next input. playOnce stores the end input and
 * clears the finished flag, then arranges for finishOnce to run from the track entry's completion
 * callback or, without an entry, from a timer on the creature. finishOnce feeds the input to the
 * creature's handleInput, at most once per playOnce and only while this state is current.
 */
#include "game/puzzle/creature/ConiglioState.h"

#include <algorithm>

#include "KORVO/KORVO_AudioEngine.h"
#include "engine/base/Random.h"
#include "game/puzzle/creature/ConiglioObject.h"
#include "skeleton/SkeletonNode.h"

namespace {

// The creature's timer standing in for a missing animation's end.
constexpr const char* kStandInEnd = "ConiglioState stand-in end";

}  // namespace

float ConiglioState::chance() {
    return engine::Random::shared().nextFloat();
}

void ConiglioState::updateState(float, ConiglioObject*) {}

void ConiglioState::exit(ConiglioObject* creature) {
    creature->unschedule(kStandInEnd);
}

void ConiglioState::playOnce(ConiglioObject* creature, const std::string& animation, int endInput, Chewing chewing) {
    playOnce(
        creature, animation, [endInput](const ConiglioObject&) { return endInput; }, chewing);
}

void ConiglioState::playOnce(ConiglioObject* creature, const std::string& animation, EndInput endInput,
                             Chewing chewing) {
    endInput_ = std::move(endInput);
    finished_ = false;
    skeleton::SkeletonNode* node = creature->getSkeleton();
    skeleton::TrackEntry* entry = node ? node->setAnimation(0, animation, false) : nullptr;
    if (!entry) {
        creature->reportFault("no animation '" + animation + "'");
        chewAtEnd_ = chewing == Chewing::Yes;
        // At the next frame, never from inside this entry.
        engine::RefPtr<ConiglioState> self(this);
        creature->scheduleOnce([self, creature](float) { self->finishOnce(creature); }, 0.f, kStandInEnd);
        return;
    }
    if (chewing == Chewing::Yes) {
        const auto& events = entry->animation().events();
        // Chewing normally comes from the event inside the animation. Only when no event has that
        // name does finishOnce have to chew, so one meal isn't chewed twice.
        chewAtEnd_ = std::none_of(events.begin(), events.end(), [](const skeleton::Event& e) {
            return e.data && e.data->name == ConiglioObject::CHEW_EVENT;
        });
        if (chewAtEnd_)
            creature->reportFault("no '" + std::string(ConiglioObject::CHEW_EVENT) + "' event in '" + animation + "'");
    }
    // The callback holds a reference, so this state outlives a transition that replaces it and
    // finishOnce can still compare itself with the creature's current state.
    engine::RefPtr<ConiglioState> self(this);
    entry->onComplete = [self, creature](skeleton::TrackEntry&) { self->finishOnce(creature); };
}

void ConiglioState::finishOnce(ConiglioObject* creature) {
    if (finished_ || creature->getState() != this) return;
    // Set before the calls below, which may lead back into the creature, so that a repeated
    // completion can neither chew nor feed the input again.
    finished_ = true;
    if (chewAtEnd_) creature->eventChew();
    // The chew may have changed what the creature holds; the end input is asked afterwards.
    if (creature->getState() == this) creature->handleInput(endInput_(*creature));
}

void ConiglioState::playLooping(ConiglioObject* creature, const std::string& animation) {
    skeleton::SkeletonNode* node = creature->getSkeleton();
    if (!node || !node->setAnimation(0, animation, true)) creature->reportFault("no animation '" + animation + "'");
}

void ConiglioState::stopLooping(ConiglioObject* creature) {
    skeleton::SkeletonNode* node = creature->getSkeleton();
    if (skeleton::TrackEntry* entry = node ? node->getCurrent(0) : nullptr) entry->setLoop(false);
}

void ConiglioState::playSound(const std::string& file) {
    KORVO_AudioEngine::sharedInstance()->playEffect(file);
}
