#pragma once
// MenuItemSprite: a menu item showing one picture (any node, usually a sprite) per state: normal,
// selected (while pressed) and disabled. A missing selected or disabled picture falls back to the
// normal one. The item's content size is the normal picture's; the pictures are its children,
// placed at its bottom-left corner.
#include "engine/menu/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  const Callback& callback = {});
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback) {
        return create(normal, selected, nullptr, callback);
    }

    bool init() override { return false; }
    // False when `normal` is null.
    bool initWithImages(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    std::string getDescription() const override { return "MenuItemSprite"; }

protected:
    MenuItemSprite() = default;
    // Shows the picture of the current state and hides the others.
    void updateImagesVisibility();

private:
    void replaceImage(Node*& slot, Node* image);

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
