#pragma once
// KORVO_FactoryAnimation: the framework's canned node animations. Each effect builds engine
// actions, runs them on the node it is given and returns the running action; the factory keeps no
// state about them. One instance, made on first use and kept for the life of the process.
//
// - runRotationLeftRight: the hint wobble, absolute turns (8, -8, 0 degrees) after a delay, so the
//   node ends upright whatever its tilt at the start; delay + 1.6 s a cycle.
// - runLittleRotationAnimation: a hover, a bob up and down with a sway, both relative, so the node
//   comes back to where it started; tagged HOVER_TAG so that stopping that tag stops it.
// - funcPlayEffect: a sound effect, for binding into an action sequence.
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Action;
class Node;
}  // namespace engine

class KORVO_FactoryAnimation : public engine::Ref {
public:
    static constexpr int HOVER_TAG = 556;
    static constexpr float WOBBLE_DEGREES = 8.f;
    static constexpr float WOBBLE_SECONDS = 1.6f;

    static KORVO_FactoryAnimation* sharedInstance();

    engine::Action* runRotationLeftRight(engine::Node* node, float delay, bool repeat);
    engine::Action* runRotationLeftRight(engine::Node* node, float delay) {
        return runRotationLeftRight(node, delay, false);
    }

    engine::Action* runLittleRotationAnimation(engine::Node* node, float angle, float dy, float duration, bool repeat);
    // With a duration drawn from the shared random source: 4.60 to 4.90 s in steps of 0.01 s.
    engine::Action* runLittleRotationAnimation(engine::Node* node, float angle, float dy, bool repeat);
    static float randomHoverDuration();

    void funcPlayEffect(const std::string& file);

private:
    KORVO_FactoryAnimation() = default;
    static KORVO_FactoryAnimation* m_pointerFactoryAnimation;
};
