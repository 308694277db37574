/*
 * Builds one autoreleased record of a placed piece, whose object id also becomes the base's
 * IdObject; keeping it requires a retain.
 */
#include "game/bones/modelCharacterObject.h"

modelCharacterObject* modelCharacterObject::create(int zOrder, int categoryId, int objectId, float x, float y) {
    auto* object = new modelCharacterObject();
    object->zOrder = zOrder;
    object->categoryId = categoryId;
    object->objectId = objectId;
    object->x = x;
    object->y = y;
    object->IdObject = objectId;
    object->autorelease();
    return object;
}
