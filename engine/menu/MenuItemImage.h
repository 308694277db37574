#pragma once
// MenuItemImage: a MenuItemSprite made from picture files (or sprite frame names), one per state.
// An empty name means "no picture for that state" (the normal one is shown instead).
// Errors: a picture that cannot be loaded makes create() return nullptr after the sprite's log line.
#include <string>

#include "engine/menu/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const Callback& callback = {});
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const Callback& callback = {}) {
        return create(normalFile, selectedFile, std::string(), callback);
    }
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const Selector& selector);
    // The same, with names of frames in the sprite frame cache.
    static MenuItemImage* createWithSpriteFrameNames(const std::string& normalFrame, const std::string& selectedFrame,
                                                     const std::string& disabledFrame, const Callback& callback = {});

    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile, const std::string& disabledFile,
                       const Callback& callback, bool frames);

    std::string getDescription() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
};

}  // namespace engine
