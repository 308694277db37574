#pragma once
// DressObject: one piece of an assembled character (here one bone, or one part of a two-part
// bone), a shadowed touch object that carries the ids and layout of the configured object it
// shows. The object id lives in IdObject, the target point in FinalPosition, the picture in
// filename.
//
// Touch: when the touch it took ends or is cancelled, the piece fires its released selector with
// itself as the sender, wherever the finger is. It keeps the touch's id, so it takes no further
// touch during its life.
//
// The two parts of one object point at each other through ObjectPart (not owned); a part that is
// destroyed first unlinks itself from the other.
// Errors: create() returns null when the picture cannot be loaded.
#include <string>

#include "KORVO/KORVO_TouchObjectShadow.h"

class DressObject : public KORVO_TouchObjectShadow {
public:
    enum enObjectPart { FrontPart = 0, BackPart = 1 };

    static constexpr int IDLE_ANIMATION_TAG = 245;
    static constexpr const char* ANIMATION_FRAMES_FILE = "pirates_animazioni.plist";
    static constexpr const char* ANIMATIONS_FILE = "animazioni.plist";

    static DressObject* create(const std::string& path);
    static DressObject* createWithSpriteFrame(engine::SpriteFrame* frame);
    ~DressObject() override;

    // The idle animation: the picture's name without its extension + "_anim", played at random
    // pauses of 3 to 5 s, forever; nothing when the animation cache has no such animation.
    void loadAnimation();
    void unloadAnimation();

    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    virtual bool getIsBackObject() const { return IsBackObject; }
    virtual void setIsBackObject(bool value) { IsBackObject = value; }
    virtual int getFinalLayer() const { return FinalLayer; }
    virtual void setFinalLayer(int value) { FinalLayer = value; }
    virtual int getRadius() const { return Radius; }
    virtual void setRadius(int value) { Radius = value; }
    virtual bool getDeleteNotAllow() const { return DeleteNotAllow; }
    virtual void setDeleteNotAllow(bool value) { DeleteNotAllow = value; }
    virtual int getIdCategory() const { return IdCategory; }
    virtual void setIdCategory(int value) { IdCategory = value; }
    virtual int getDep_idOwner() const { return Dep_idOwner; }
    virtual void setDep_idOwner(int value) { Dep_idOwner = value; }
    virtual DressObject* getObjectPart() const { return ObjectPart; }
    virtual void setObjectPart(DressObject* value) { ObjectPart = value; }
    virtual bool getToDelete() const { return ToDelete; }
    virtual void setToDelete(bool value) { ToDelete = value; }

    std::string getDescription() const override { return "DressObject"; }

protected:
    DressObject() = default;

private:
    void endTrackedTouch(engine::Touch* touch);

    bool IsBackObject = false;
    int FinalLayer = 0;
    int Radius = 0;
    bool DeleteNotAllow = false;
    int IdCategory = 0;
    int Dep_idOwner = 0;
    DressObject* ObjectPart = nullptr;  // not owned
    bool ToDelete = false;
};
