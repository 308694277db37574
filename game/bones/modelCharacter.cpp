/*
 * Collects the placed pieces of a character and compares two such collections by object id.
 * Entries are kept in the order added, a null one is ignored, and duplicates are not filtered out.
 */
#include "game/bones/modelCharacter.h"

#include <algorithm>

modelCharacter* modelCharacter::create() {
    auto* character = new modelCharacter();
    character->autorelease();
    return character;
}

void modelCharacter::addObject(modelCharacterObject* object) {
    if (object) objects.emplace_back(object);
}

bool modelCharacter::containObject(int objectId, int categoryId) const {
    return std::any_of(objects.begin(), objects.end(),
                       [&](const auto& o) { return o->objectId == objectId && o->categoryId == categoryId; });
}

bool modelCharacter::containObject(int objectId) const {
    return std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o->objectId == objectId; });
}

// Depends on which side asks: {1, 2} against {1, 3} gives 1, while {1} against {1, 2, 3} misses
// nothing and gives 1 - 3 = -2.
int modelCharacter::isEqual(const modelCharacter& other) const {
    const int missing = static_cast<int>(std::count_if(
        objects.begin(), objects.end(), [&](const auto& o) { return !other.containObject(o->objectId); }));
    if (missing > 0) return missing;
    return static_cast<int>(objects.size()) - static_cast<int>(other.objects.size());
}
