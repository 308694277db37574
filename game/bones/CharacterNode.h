#pragma once
// CharacterNode: the assembled character, a node whose children are the placed pieces
// (DressObject) of one configured character; here a dinosaur skeleton and its bones. A piece sits
// at its final position minus half the window size, so the node's origin stands for the window's
// centre; the page scales and places the node.
//
// Pieces are drawn and asked for touches by layer: a piece's z-order is its FinalLayer and its
// fixed touch priority 90 - FinalLayer. The body picture of a body category blocks touches to the
// pieces under it without firing anything. Pieces under 50 points on a side are hit anywhere in
// their rectangle; larger ones ignore their transparent pixels.
//
// The node does not own the configuration, which must outlive it. Callers pass ids taken from the
// configuration; unknown ids build nothing.
#include <memory>

#include "engine/base/Selector.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/bones/DressObject.h"

class modelCharacter;
class modelPackConfig;

class CharacterNode : public engine::Node {
public:
    static constexpr int TOUCH_PRIORITY_BASE = 90;
    // The fixed touch priority of a piece on that layer: TOUCH_PRIORITY_BASE - layer, held to an int.
    static int touchPriority(int layer);
    // Below this many points on a side a piece is hit by its whole rectangle.
    static constexpr float SMALL_PIECE = 50.f;
    // The snap tolerance: this fraction of the window height, on screen.
    static constexpr float SNAP_TOLERANCE = 3.f / 100.f;
    static constexpr int IMAGE_SIZE = 290;
    static constexpr float IMAGE_SCALE = 0.4f;

    static CharacterNode* create(modelPackConfig* config);
    static CharacterNode* create(modelPackConfig* config, modelCharacter* model);

    void loadDefaultObject();
    // The default objects, then every object of the snapshot.
    void loadFromModel(modelCharacter* model);
    // Places both parts of an object (what of them could be built).
    void loadObject(int objectId, int categoryId);
    // One part as a new, unplaced piece; null for unknown ids, a missing back part or a picture
    // that cannot be loaded.
    DressObject* getObjectPart(int objectId, int categoryId, DressObject::enObjectPart part);
    // A loose copy to drag, outside the touch dispatcher, at the node's scale: the front part, or
    // the back part carrying the front part. Null without a front part.
    DressObject* getObject(int objectId, int categoryId);
    // Whether `piece`, standing at the world point `point`, has its top-left corner within 3 % of
    // the window height (on screen) of its final place. The object's radius plays no part.
    bool isInFinalPosition(DressObject* piece, const engine::Vec2& point) const;
    // Whether some piece shows that object id, whatever its category.
    bool isVisible(int objectId) const;

    void visibleObject(int objectId, int categoryId, bool visible);
    void makeZombie(int objectId, int categoryId);
    void deleteZombie();
    void removeObject(int objectId, int categoryId);
    // The category's pieces and every piece that depends on one of them.
    void removeAllObjectFromCategory(int categoryId);

    void disableAllAnimation();
    void enableAllAnimation();
    void disableAllTouchDetection();

    // A 290 x 290 picture of the character at 0.4 of its size; null when it cannot be drawn.
    std::unique_ptr<engine::Image> createImage();
    modelCharacter* createModel() const;

    void pressedDress(engine::Ref* sender);
    void releaseDress(engine::Ref* sender);

    template <class T>
    void setSelectorPressed(T* target, void (T::*method)(engine::Ref*)) {
        selectorPressed = engine::Selector(target, method);
    }
    template <class T>
    void setSelectorHold(T* target, void (T::*method)(engine::Ref*)) {
        selectorHold = engine::Selector(target, method);
    }
    template <class T>
    void setSelectorRelease(T* target, void (T::*method)(engine::Ref*)) {
        selectorRelease = engine::Selector(target, method);
    }

    virtual int getCharacterId() const { return CharacterId; }
    virtual void setCharacterId(int value) { CharacterId = value; }
    virtual bool getEnableCharacterTouch() const { return EnableCharacterTouch; }
    virtual void setEnableCharacterTouch(bool value) { EnableCharacterTouch = value; }
    virtual modelPackConfig* getConfig() const { return Config; }
    virtual void setConfig(modelPackConfig* value) { Config = value; }
    virtual DressObject* getCurrentObject() const { return CurrentObject; }
    virtual void setCurrentObject(DressObject* value) { CurrentObject = value; }

    bool getAnimationEnabled() const { return animationEnabled; }
    const engine::Size& getSize() const { return size; }
    // The placed pieces, in drawing order.
    std::vector<DressObject*> pieces() const;

    std::string getDescription() const override { return "CharacterNode"; }

protected:
    CharacterNode() = default;
    bool init(modelPackConfig* config);

private:
    void placePart(DressObject* part);
    // Every piece with these ids, and the other part of each.
    std::vector<DressObject*> piecesOf(int objectId, int categoryId) const;

    bool animationEnabled = false;
    engine::Size size;
    engine::Selector selectorPressed;
    engine::Selector selectorHold;
    engine::Selector selectorRelease;
    int CharacterId = 0;
    bool EnableCharacterTouch = false;
    modelPackConfig* Config = nullptr;     // not owned
    DressObject* CurrentObject = nullptr;  // not owned
};
