#pragma once
// modelCharacterObject: one placed piece of a character snapshot (modelCharacter).
#include "game/bones/modelBase.h"

class modelCharacterObject : public modelBase {
public:
    static modelCharacterObject* create(int zOrder, int categoryId, int objectId, float x, float y);

    int zOrder = 0;
    int categoryId = 0;
    int objectId = 0;
    float x = 0.f;  // the piece's position in the character node
    float y = 0.f;

protected:
    modelCharacterObject() = default;
};
