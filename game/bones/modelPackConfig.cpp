/*
 * Reads one character's categories and objects from an XML file into maps keyed by id, and answers
 * lookups from them. loadCharacter empties the maps, parses the file and fills them again;
 * category, object and getDefaultObjects then hand out pointers to the stored records. An
 * unreadable file or malformed XML leaves the maps empty, so lookups give null.
 */
#include "game/bones/modelPackConfig.h"

#include <pugixml.hpp>

#include <cstring>
#include <string>

#include "engine/platform/FileUtils.h"

namespace {

// Package 2, configuration 1, character 5 give
// configuration[@id='1']/pack[@id='2']/character[@id='5']: the configuration is the outer element
// although the package is the first parameter.
std::string characterPath(int packageId, int configurationId, int characterId) {
    return "configuration[@id='" + std::to_string(configurationId) + "']/pack[@id='" + std::to_string(packageId) +
           "']/character[@id='" + std::to_string(characterId) + "']";
}

int categoryType(const char* text) {
    // Exact and case sensitive: "Body" is a background.
    if (std::strcmp(text, "dress") == 0) return configCategory::Dress;
    if (std::strcmp(text, "body") == 0) return configCategory::Body;
    return configCategory::Background;
}

std::unique_ptr<configCategory> readCategory(const pugi::xml_node& node) {
    auto category = std::make_unique<configCategory>();
    category->id = node.attribute("id").as_int(0);
    category->level = node.attribute("level").as_int(1);
    category->x = node.attribute("x").as_float(0.f);
    category->y = node.attribute("y").as_float(0.f);
    category->fileicon = node.attribute("fileicon").as_string("");
    category->difflevel = node.attribute("difflevel").as_int(1);
    category->onlyone = node.attribute("onlyone").as_bool(true);
    category->type = categoryType(node.attribute("type").as_string(""));
    return category;
}

std::unique_ptr<configObject> readObject(const pugi::xml_node& node, const configCategory& category) {
    auto object = std::make_unique<configObject>();
    object->id = node.attribute("id").as_int(-1);
    object->idCategory = category.id;
    object->default_ = node.attribute("default").as_bool(false);
    object->idowner = node.attribute("idowner").as_int(-1);
    object->file1 = node.attribute("file1").as_string("");
    object->file2 = node.attribute("file2").as_string("");
    // The levels fall back in a chain, so level1 must be read first: in a category of level 4, an
    // object with neither attribute gets 4 and 4, and one with only level1 = 6 gets 6 and 6.
    object->level1 = node.attribute("level1").as_int(category.level);
    object->level2 = node.attribute("level2").as_int(object->level1);
    object->radius = node.attribute("radius").as_int(3);
    object->difflevel = node.attribute("difflevel").as_int(1);
    // Whole points: "12.7" reads as 12.
    object->offsetx = static_cast<float>(node.attribute("offsetx").as_int(0));
    object->offsety = static_cast<float>(node.attribute("offsety").as_int(0));
    object->free = node.attribute("free").as_bool(false);
    return object;
}

}  // namespace

void modelPackConfig::loadCharacter(int packageId, int configurationId, int characterId) {
    unloadCharacter();
    const std::vector<uint8_t> bytes = engine::FileUtils::getInstance().getDataFromFile(FILE_NAME);
    // Recorded before the file is checked, so these ids name the requested character even when
    // nothing could be loaded.
    currentPackageId = packageId;
    currentConfigurationId = configurationId;
    currentCharacterId = characterId;
    if (bytes.empty()) return;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) return;

    const std::string character = characterPath(packageId, configurationId, characterId);
    for (const pugi::xpath_node& categoryNode : doc.select_nodes((character + "/category").c_str())) {
        // A category without an id reads as 0, while the path below looks for a written id of '0',
        // so its own objects are not found through it.
        std::unique_ptr<configCategory> category = readCategory(categoryNode.node());
        // By id, so two elements sharing an id both give their objects to the one that stays.
        const std::string objects = character + "/category[@id='" + std::to_string(category->id) + "']/object";
        for (const pugi::xpath_node& objectNode : doc.select_nodes(objects.c_str())) {
            std::unique_ptr<configObject> object = readObject(objectNode.node(), *category);
            // Read before the move below, which leaves object null. In the map a later object with
            // the same id replaces the earlier one, and objects without an id share the key -1.
            category->deleteNotAllow = object->default_;
            category->objects[object->id] = std::move(object);
        }
        const int id = category->id;
        categories[id] = std::move(category);
    }
}

// Adds to the list without clearing it. A body category with objects 3 and 7, of which 7 is a
// default one, gives 3 for being the lowest id and then 7.
void modelPackConfig::getDefaultObjects(std::vector<const configObject*>& list) const {
    for (const auto& [id, category] : categories) {
        // An empty body category has no first object to give.
        if (category->type == configCategory::Body && !category->objects.empty())
            list.push_back(category->objects.begin()->second.get());
        for (const auto& [objectId, object] : category->objects)
            if (object->default_) list.push_back(object.get());
    }
}

// Frees the records, so pointers obtained earlier must not be used after an unload or a new load.
void modelPackConfig::unloadCharacter() {
    categories.clear();
}

const configCategory* modelPackConfig::category(int categoryId) const {
    const auto found = categories.find(categoryId);
    return found == categories.end() ? nullptr : found->second.get();
}

const configObject* modelPackConfig::object(int objectId, int categoryId) const {
    const configCategory* owner = category(categoryId);
    return owner ? owner->object(objectId) : nullptr;
}
