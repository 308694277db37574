#pragma once
// modelCharacter: a snapshot of a built character (CharacterNode::createModel): which objects are
// placed where. It retains its objects.
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/bones/modelBase.h"
#include "game/bones/modelCharacterObject.h"

class modelCharacter : public modelBase {
public:
    static modelCharacter* create();

    virtual std::vector<engine::RefPtr<modelCharacterObject>> getObjects() const { return objects; }
    virtual const std::string& getCharacterName() const { return characterName; }
    virtual void setCharacterName(const std::string& value) { characterName = value; }
    virtual int getCharacterTypeId() const { return characterTypeId; }
    virtual void setCharacterTypeId(int value) { characterTypeId = value; }

    void addObject(modelCharacterObject* object);
    bool containObject(int objectId, int categoryId) const;
    bool containObject(int objectId) const;
    // 0 when both hold the same object ids; otherwise the number of own entries whose object id the
    // other lacks or, when there is none, own size minus other size.
    int isEqual(const modelCharacter& other) const;
    // Kept for the dress-up machinery's callers; a skeleton is never made at random.
    void createRandomCharacter(int) {}
    void print() const {}

protected:
    modelCharacter() { IdObject = -1; }

private:
    std::vector<engine::RefPtr<modelCharacterObject>> objects;
    std::string characterName;
    int characterTypeId = 0;
};
