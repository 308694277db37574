#pragma once
// ArchMapPositionObj: one dig site of the expedition map. Where it lies on the map picture (pixels,
// y from the picture's top edge), the dinosaur dug there, its place along the path (the pawn
// position is such a place) and whether that dinosaur has been found.
#include "engine/base/Vec2.h"

class ArchMapPositionObj {
public:
    ArchMapPositionObj(int key, int order, int x, int y)
        : position(static_cast<float>(x), static_cast<float>(y)), key(key), order(order) {}
    virtual ~ArchMapPositionObj() = default;

    virtual engine::Vec2 getPosition() const { return position; }
    virtual void setPosition(const engine::Vec2& value) { position = value; }
    virtual bool getFound() const { return found; }
    virtual void setFound(bool value) { found = value; }
    virtual int getKey() const { return key; }
    virtual void setKey(int value) { key = value; }
    virtual int getOrder() const { return order; }
    virtual void setOrder(int value) { order = value; }

private:
    engine::Vec2 position;
    bool found = false;
    int key = 0;
    int order = 0;
};
