#pragma once
// ConiglioObject: the animated dinosaur of the feeding game, a skeleton character driven by a
// small state machine (the Coniglio*State classes). Each state plays one animation and maybe a
// sound and decides which state follows each input; inputs come from the ends of animations, a
// tap or the end of a rest (a random idle action), and the feeding page (food offered, held at
// the mouth, good or bad). The chewing animation's "closing_mouth" event reaches the page through
// the chew selector.
//
// The machine is dormant (no state: taps and inputs do nothing) until startFSM().
//
// Geometry for the page, in the parent's space: the mouth, and the pupil that follows a food.
// A skeleton without "mouth" uses the creature's position; without "eye" or "pupil" the eye does
// not follow. Every fault of the creature's data (a missing bone, animation or event) is
// reported once, as an "Error" event and a log line, and the creature lives on.
#include <set>
#include <string>

#include "KORVO/KORVO_SkeletonNode.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "game/puzzle/creature/ConiglioState.h"

namespace skeleton {
class Bone;
}

class ConiglioObject : public KORVO_SkeletonNode {
public:
    using ConiglioInput = int;
    static constexpr ConiglioInput InputDone = 0;
    static constexpr ConiglioInput InputSniff = 1;
    static constexpr ConiglioInput InputLook = 2;
    static constexpr ConiglioInput InputFood = 3;
    static constexpr ConiglioInput InputCloseMouth = 4;
    static constexpr ConiglioInput InputKeepOpen = 5;
    static constexpr ConiglioInput InputGoodFood = 6;
    static constexpr ConiglioInput InputBadFood = 7;
    static constexpr ConiglioInput InputChewedGood = 8;
    static constexpr ConiglioInput InputChewedBad = 9;
    static constexpr ConiglioInput InputSniffOrLook = 10;
    static constexpr ConiglioInput InputUp = 11;
    static constexpr ConiglioInput InputDown = 12;

    static constexpr const char* CHEW_EVENT = "closing_mouth";
    static constexpr const char* MOUTH_BONE = "mouth";
    static constexpr const char* EYE_BONE = "eye";
    static constexpr const char* PUPIL_BONE = "pupil";

    // None when the skeleton or its atlas cannot be loaded.
    static ConiglioObject* create(const std::string& jsonFile, const std::string& atlasFile);
    ~ConiglioObject() override;

    // Starts the machine in Idle and listens for the chewing event; meant to be called once.
    void startFSM();
    template <class T>
    void setSelectorEventChew(T* target, void (T::*function)(engine::Ref*)) {
        selectorEventChew = engine::Selector(target, function);
    }
    // Calls the chew selector, when set, with the creature as the sender.
    void eventChew();

    // One of the idle actions (sniff, look, good food, up, down), each with the same chance.
    static ConiglioInput randomIdleAction();

    // --- Feeding geometry, in the parent's space --------------------------------------------------------
    // The "mouth" bone through the creature's transform (so mirrored when flipped).
    engine::Vec2 getMouthPoint();
    // The "pupil" bone's position in the "eye" bone's space; (0, 0) without one.
    engine::Vec2 getPupilPosition();
    void setPupilPosition(const engine::Vec2& position);
    // Turns the pupil toward `target`: off its rest position `pupilRest` (as getPupilPosition gives)
    // by at most 0.2 x K on each axis of the parent's space, K being 0.02 of the screen height.
    void lookToward(const engine::Vec2& target, const engine::Size& screen, const engine::Vec2& pupilRest);
    // Where a pupil position of the eye's space lies in the parent's space (the eye's current pose).
    engine::Vec2 pupilPointInParent(const engine::Vec2& pupilPosition);

    // A fault of the creature's data, reported the first time only.
    void reportFault(const std::string& what);

    void update(float dt) override;
    void eventPressedInternal(engine::Touch* touch) override;
    void eventReleasedInternal(engine::Touch* touch) override;
    void eventCancelledInternal(engine::Touch* touch) override;

    virtual void handleInput(ConiglioInput input);
    virtual ConiglioState* getState() const { return state.get(); }
    virtual ConiglioState* getOldState() const { return oldState.get(); }
    virtual bool getIsGood() const { return IsGood; }
    virtual void setIsGood(bool value) { IsGood = value; }
    virtual bool getHasFood() const { return HasFood; }
    virtual void setHasFood(bool value) { HasFood = value; }
    virtual bool getFoodOnMouth() const { return FoodOnMouth; }
    virtual void setFoodOnMouth(bool value) { FoodOnMouth = value; }
    virtual int getAlimentationType() const { return AlimentationType; }
    virtual void setAlimentationType(int value) { AlimentationType = value; }
    virtual const std::string& getAudioFile_breath2() const { return AudioFile_breath2; }
    virtual void setAudioFile_breath2(const std::string& value) { AudioFile_breath2 = value; }
    virtual const std::string& getAudioFile_breath3() const { return AudioFile_breath3; }
    virtual void setAudioFile_breath3(const std::string& value) { AudioFile_breath3 = value; }
    virtual const std::string& getAudioFile_good1() const { return AudioFile_good1; }
    virtual void setAudioFile_good1(const std::string& value) { AudioFile_good1 = value; }
    virtual const std::string& getAudioFile_good2() const { return AudioFile_good2; }
    virtual void setAudioFile_good2(const std::string& value) { AudioFile_good2 = value; }
    virtual const std::string& getAudioFile_bad1() const { return AudioFile_bad1; }
    virtual void setAudioFile_bad1(const std::string& value) { AudioFile_bad1 = value; }
    virtual const std::string& getAudioFile_bad2() const { return AudioFile_bad2; }
    virtual void setAudioFile_bad2(const std::string& value) { AudioFile_bad2 = value; }

    std::string getDescription() const override { return "ConiglioObject"; }

protected:
    ConiglioObject() = default;
    // Leaves the current state for `next`: the left state stays alive until the next change, and
    // exits before `next` enters.
    void changeState(engine::RefPtr<ConiglioState> next);
    // A point of the skeleton's space in the parent's space.
    engine::Vec2 skeletonToParent(const engine::Vec2& point) const;
    engine::Vec2 parentToSkeleton(const engine::Vec2& point) const;

    engine::Selector selectorEventChew;
    engine::RefPtr<ConiglioState> state;
    engine::RefPtr<ConiglioState> oldState;
    bool IsGood = true;
    bool HasFood = false;
    bool FoodOnMouth = false;
    int AlimentationType = 0;
    std::string AudioFile_breath2;
    std::string AudioFile_breath3;
    std::string AudioFile_good1;
    std::string AudioFile_good2;
    std::string AudioFile_bad1;
    std::string AudioFile_bad2;

private:
    skeleton::Bone* bone(const char* name);

    std::set<std::string> reportedFaults;
};
