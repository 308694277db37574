#pragma once
// modelPackConfig: the configuration of one character, read from the asset "imageData.xml":
//
//   <configuration id="1"><pack id="10"><character id="3">
//     <category id="1" level="2" x="0" y="0" onlyone="false" type="dress">
//       <object id="1" file1="bone3_1.png" offsetx="34" offsety="292"/> ...
//
// Missing attributes take their defaults (configCategory, configObject). A missing, empty or
// malformed file, or a character the file lacks, leaves the configuration empty, and the page then
// shows a character without pieces; nothing is reported. The configuration owns its categories and
// their objects; the character node and the bone tray only point at it.
#include <map>
#include <memory>
#include <vector>

#include "game/bones/configCategory.h"

class modelPackConfig {
public:
    static constexpr const char* FILE_NAME = "imageData.xml";

    modelPackConfig() = default;
    virtual ~modelPackConfig() = default;
    modelPackConfig(const modelPackConfig&) = delete;
    modelPackConfig& operator=(const modelPackConfig&) = delete;

    // Replaces the whole configuration by the categories and objects of that character.
    void loadCharacter(int packageId, int configurationId, int characterId);
    // Appends the objects to place when the character is first built: per category by ascending
    // id, a body category's lowest object first, then every default object (so a body category's
    // first object that is also a default one comes twice).
    void getDefaultObjects(std::vector<const configObject*>& list) const;
    void unloadCharacter();

    // By ascending category id.
    const std::map<int, std::unique_ptr<configCategory>>& getCategories() const { return categories; }
    // The category with that id, or null.
    const configCategory* category(int categoryId) const;
    // The object of that category, or null when either is missing.
    const configObject* object(int objectId, int categoryId) const;

    virtual int getCurrentPackageId() const { return currentPackageId; }
    virtual void setCurrentPackageId(int value) { currentPackageId = value; }
    virtual int getCurrentConfigurationId() const { return currentConfigurationId; }
    virtual void setCurrentConfigurationId(int value) { currentConfigurationId = value; }
    virtual int getCurrentCharacterId() const { return currentCharacterId; }
    virtual void setCurrentCharacterId(int value) { currentCharacterId = value; }

private:
    std::map<int, std::unique_ptr<configCategory>> categories;
    int currentPackageId = 0;
    int currentConfigurationId = 0;
    int currentCharacterId = 0;
};
