#pragma once
// configCategory: one group of objects of a character's configuration, as read from its `category`
// element of "imageData.xml". Plain record, owned by the configuration; it owns its objects.
#include <map>
#include <memory>
#include <string>

#include "game/bones/configObject.h"

struct configCategory {
    enum Type { Background = 0, Dress = 1, Body = 2 };

    // By ascending object id.
    std::map<int, std::unique_ptr<configObject>> objects;
    int id = 0;
    int level = 1;
    std::string fileicon;
    float x = 0.f;  // left edge of the place, from the window's left edge
    float y = 0.f;  // top edge of the place, from the window's top edge, downwards
    bool onlyone = true;
    int difflevel = 1;
    // The `default` of the last object read for this category (document order), not whether any
    // object is a default one: every piece of the category carries it.
    bool deleteNotAllow = false;
    int type = Background;

    // The object with that id, or null.
    const configObject* object(int objectId) const {
        const auto found = objects.find(objectId);
        return found == objects.end() ? nullptr : found->second.get();
    }
};
