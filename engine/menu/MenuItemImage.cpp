/*
 * Loads up to three pictures by file or frame name and hands them to MenuItemSprite as the images
 * of the item's states. The create functions lead to initWithFiles(), whose `frames` flag picks
 * the source for the whole set. A single failed picture makes the whole item fail.
 */
#include "engine/menu/MenuItemImage.h"

#include "engine/sprite/Sprite.h"

namespace engine {
namespace {

// nullptr with `failed` set when a named picture cannot be made; nullptr alone for no name.
Sprite* picture(const std::string& name, bool frames, bool& failed) {
    // `failed` is left as it was, so an earlier failure is not lost.
    if (name.empty()) return nullptr;
    Sprite* sprite = frames ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    if (!sprite) failed = true;
    return sprite;
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithFiles(normalFile, selectedFile, disabledFile, callback, false)) {
        // The item is not in the autorelease pool yet, so it is deleted directly.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Selector& selector) {
    // The empty string means no disabled picture; the empty callback is replaced by the selector
    // once the item exists.
    MenuItemImage* item = create(normalFile, selectedFile, std::string(), Callback{});
    if (item) item->setSelector(selector);
    return item;
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalFrame,
                                                         const std::string& selectedFrame,
                                                         const std::string& disabledFrame, const Callback& callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithFiles(normalFrame, selectedFrame, disabledFrame, callback, true)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, const Callback& callback, bool frames) {
    // The normal picture is required, so its empty name counts as a failure, while the other two
    // names may be empty.
    bool failed = normalFile.empty();
    Sprite* normal = picture(normalFile, frames, failed);
    Sprite* selected = picture(selectedFile, frames, failed);
    Sprite* disabled = picture(disabledFile, frames, failed);
    if (failed) return false;
    return initWithImages(normal, selected, disabled, callback);
}

}  // namespace engine
