#pragma once
// ConiglioState: one state of the feeding creature's machine. Entering a state plays its
// animation on track 0 (and maybe a sound); each input is answered with the state that follows,
// or none when the state ignores it. A transition always makes a fresh state, so what a state
// holds (Idle's rest) belongs to one visit.
//
// The end of a one-shot animation belongs to the track entry that played it and counts only
// while the state that started it is still the creature's current state: an entry replaced by a
// tap, or one mixing out, never feeds a later state. When the skeleton lacks the animation, its
// end input comes at the next frame instead (after one "Error" event), so the creature never
// sticks; leaving the state first cancels it.
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class ConiglioObject;

class ConiglioState : public engine::Ref {
public:
    ~ConiglioState() override = default;

    // The state that follows `input`, or none when this state ignores it.
    virtual engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) = 0;
    // Every frame while this is the creature's state.
    virtual void updateState(float dt, ConiglioObject* creature);
    virtual void enter(ConiglioObject* creature) = 0;
    virtual void exit(ConiglioObject* creature);
    // The animation the state plays; the page reads it to know where the creature is.
    virtual std::string getKeyword() const = 0;
    virtual std::string getDescription() const = 0;

    // rand() / 2^31 of the game's seeded source: uniform in [0, 1).
    static float chance();

protected:
    ConiglioState() = default;

    using EndInput = std::function<int(const ConiglioObject&)>;
    enum class Chewing { No, Yes };

    // Plays the animation once; `endInput`, asked when it ends, gives the input to feed. A chewing
    // animation without its "closing_mouth" event (or missing) still chews once, just before its end.
    void playOnce(ConiglioObject* creature, const std::string& animation, EndInput endInput,
                  Chewing chewing = Chewing::No);
    void playOnce(ConiglioObject* creature, const std::string& animation, int endInput, Chewing chewing = Chewing::No);
    void playLooping(ConiglioObject* creature, const std::string& animation);
    // Lets the lap in progress of the current track-0 entry finish, and no other.
    void stopLooping(ConiglioObject* creature);
    static void playSound(const std::string& file);

private:
    void finishOnce(ConiglioObject* creature);

    EndInput endInput_;
    bool chewAtEnd_ = false;
    bool finished_ = false;
};
