// libFuzzer target: a dinosaur's bones ("imageData.xml"), read the way the bones page reads them, then
// the pieces it places first and the touch priorities of their layers. Aborts when an object or
// category cannot be found again by the ids it carries (the skeleton and the bone tray look every
// piece up that way), or when a lower layer would not take touches before a higher one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "game/bones/BonesPageLayer.h"
#include "game/bones/CharacterNode.h"
#include "game/bones/modelPackConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzScratch& scratch = FuzzScratch::get();
    scratch.write(modelPackConfig::FILE_NAME, data, size);
    modelPackConfig config;
    config.loadCharacter(BonesPageLayer::PACKAGE_ID, BonesPageLayer::CONFIGURATION_ID, 1);
    for (const auto& [categoryId, category] : config.getCategories()) {
        if (category->id != categoryId) std::abort();
        for (const auto& [objectId, object] : category->objects) {
            if (object->id != objectId || config.object(object->id, object->idCategory) != object.get()) std::abort();
            const int front = CharacterNode::touchPriority(object->level1);
            const int back = CharacterNode::touchPriority(object->level2);
            if ((object->level1 < object->level2 && front < back) || (object->level1 > object->level2 && front > back))
                std::abort();
        }
    }
    std::vector<const configObject*> defaults;
    config.getDefaultObjects(defaults);
    for (const configObject* object : defaults) {
        if (!object || config.object(object->id, object->idCategory) != object) std::abort();
    }
    return 0;
}
