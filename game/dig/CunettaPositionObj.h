#pragma once
// CunettaPositionObj: where one dig pit lies on the screen, from its design coordinates on the
// background the pit file was drawn for (origin bottom-left), stretched like the background.
// A design size of zero places nothing sensibly: the page refuses such a file before it gets here.
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

class CunettaPositionObj {
public:
    CunettaPositionObj(int x, int y, const engine::Size& designSize, const engine::Size& screenSize)
        : position(static_cast<float>(x) * screenSize.width / designSize.width,
                   static_cast<float>(y) * screenSize.height / designSize.height) {}
    virtual ~CunettaPositionObj() = default;

    virtual engine::Vec2 getPosition() const { return position; }
    virtual void setPosition(const engine::Vec2& value) { position = value; }

private:
    engine::Vec2 position;
};
