#pragma once
// CunettaObj: one dig pit. Its own picture is what lies in the pit (a bone, or the empty hole
// "bone_empty.png"); a child picture of earth covers it with a margin and is dug away in steps, one
// frame of the earth sequence per step. Each step needs one or two taps (drawn at creation from the
// game's random source), the first step taken from the back of the list needs exactly one.
// The pit never takes touches itself: the page tests touches against the earth.
#include <string>
#include <vector>

#include "KORVO/KORVO_TouchObject.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"

class CunettaObj : public KORVO_TouchObject {
public:
    // Null (nothing kept) when the sequence is empty or the pit's picture cannot be loaded.
    static CunettaObj* create(const std::vector<engine::SpriteFrame*>& sequence, const std::string& fileName);

    virtual KORVO_TouchObject* getTerra() const { return Terra; }
    virtual void setTerra(KORVO_TouchObject* value) { Terra = value; }
    virtual const std::string& getFileNameOggetto() const { return FileNameOggetto; }
    virtual void setFileNameOggetto(const std::string& value) { FileNameOggetto = value; }
    virtual std::vector<engine::SpriteFrame*> getSequence() const;
    virtual void setSequence(const std::vector<engine::SpriteFrame*>& value);
    virtual bool getEmpty() const { return Empty; }
    virtual void setEmpty(bool value) { Empty = value; }

    // Taps each dig step needs, consumed from the back.
    std::vector<int> tapsPerStep;
    // Taps made in the current step (starts at 1) and steps completed.
    int tapCount = 1;
    int stepIndex = 0;

    std::string getDescription() const override { return "CunettaObj"; }

protected:
    CunettaObj() = default;
    bool init(const std::vector<engine::SpriteFrame*>& sequence, const std::string& fileName);

private:
    KORVO_TouchObject* Terra = nullptr;  // a child
    std::string FileNameOggetto;
    std::vector<engine::RefPtr<engine::SpriteFrame>> Sequence;
    bool Empty = false;
};
